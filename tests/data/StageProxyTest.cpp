// Stage progress: the selected stage's row and unlocking the current stage when a level is won.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/DataTestFixture.h"
#include "data/StageProxy.h"

namespace {

// Runs the stage proxy against a table of three stages, of which the first is unlocked by default.
// The constructor just writes the table, so a test can put a save file in place before Start loads
// both. StageProxy holds the selected stage, while the unlocks live in the player record that
// Users() owns and writes to the save file.
class Stages : public data_tests::DataTest {
protected:
    Stages() { WriteStages({1, 0, 0}); }
};

TEST_F(Stages, TheCurrentStageIsOneAndSelectsItsRow) {
    Start();
    StageProxy& stages = StageProxy::Instance();
    EXPECT_EQ(stages.Stage(), 1);
    ASSERT_NE(stages.GetStageData(), nullptr);
    EXPECT_EQ(stages.GetStageData()->id, 1);
    stages.SetStage(3);
    EXPECT_EQ(stages.GetStageData()->id, 3);
    // Selecting a stage that has no row is accepted; the lookup then gives null, which callers
    // have to check.
    stages.SetStage(4);
    EXPECT_EQ(stages.GetStageData(), nullptr);
}

TEST_F(Stages, AStageUnlockedInTheSaveStaysUnlockedThoughItsRowIsNotUnlockedByDefault) {
    WriteSave(R"({"StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 2, "IsUnlock": true},
                                {"Id": 3, "IsUnlock": false}], "MaxStage": 2})");
    Start();
    // The saved unlock wins over the table's 0 for stage 2: loading adds unlocks and takes none
    // away.
    EXPECT_EQ(Users().Owner().StageList, (std::vector<UStage>{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(Save()["StageList"][1]["IsUnlock"], true);
}

TEST_F(Stages, WinningAStageUnlocksTheNextOneAndSaves) {
    Start();
    StageProxy::Instance().SetStage(2);
    StageProxy::Instance().UnLockNextStage();
    const auto& p = Users().Owner();
    EXPECT_EQ(p.MaxStage, 3);
    // Stage 2 was locked at the start, so the call opens the stage just won as well as the one
    // after it.
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(Save()["MaxStage"], 3);
    EXPECT_EQ(Save()["StageList"][2]["IsUnlock"], true);
}

TEST_F(Stages, TheLastStageOrAnEarlierOneNeverLowersMaxStage) {
    Start();
    StageProxy::Instance().SetStage(3);  // the table's last stage: nothing after it
    StageProxy::Instance().UnLockNextStage();
    EXPECT_EQ(Users().Owner().MaxStage, 3);
    StageProxy::Instance().SetStage(1);  // played again
    StageProxy::Instance().UnLockNextStage();
    // Stage 1 plus one is 2, below the 3 already reached, so the higher value stays.
    EXPECT_EQ(Users().Owner().MaxStage, 3);
    // Stage 2 is open although it was not won here: it is the stage after stage 1.
    EXPECT_EQ(Users().Owner().StageList, (std::vector<UStage>{{1, true}, {2, true}, {3, true}}));
}

TEST_F(Stages, UnLockNextStageWithoutOneEntryForTheStageChangesAndSavesNothing) {
    Start();
    const std::string before = SaveText();
    StageProxy::Instance().SetStage(7);
    EXPECT_THROW(StageProxy::Instance().UnLockNextStage(), std::runtime_error);
    // A second entry for stage 2 makes the target ambiguous, which is refused just like stage 7,
    // which has no entry.
    Users().Owner().StageList.push_back({2, false});
    StageProxy::Instance().SetStage(2);
    EXPECT_THROW(StageProxy::Instance().UnLockNextStage(), std::runtime_error);
    EXPECT_EQ(Users().Owner().MaxStage, 1);
    // Index 1 is the original entry for stage 2. That it is still locked shows the check runs
    // before the first change.
    EXPECT_FALSE(Users().Owner().StageList[1].IsUnlock);
    EXPECT_EQ(SaveText(), before);
}

// Such a record used to stop every start: now it is damage, salvaged like any other.
TEST_F(Stages, TwoSavedEntriesForOneStageAreDamageTheDuplicateDroppedTheUnlockKept) {
    WriteSave(R"({"Level": 5, "StageList": [{"Id": 2, "IsUnlock": false}, {"Id": 2, "IsUnlock": true}]})");
    // Loading the tables stands outside the check, so ASSERT_NO_THROW covers Startup alone.
    LoadTables();
    ASSERT_NO_THROW(Users().Startup());
    const auto& p = Users().Owner();
    EXPECT_EQ(p.Level, 5);
    // The surviving entry keeps the first one's place and takes the second one's unlock. Stages 1
    // and 3 are then appended in table order with their default state.
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{2, true}, {1, true}, {3, false}}));  // one entry per stage
    EXPECT_EQ(Save()["StageList"].size(), 3u);
    EXPECT_TRUE(engine::log::Contains("StageList[1] is a second entry for stage 2"));
    EXPECT_TRUE(engine::log::Contains("holds no valid record"));
}

}  // namespace
