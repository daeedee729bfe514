// The workshop controller's boards: which boards a level has and in what order, how a board comes
// in and goes out, the markers it leaves, and how the level ends.
#include <set>

#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "data/SaveExcelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "press/Punch.h"
#include "support/WorkshopFixture.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace {

using Id = CLIENT_NOTIFI_ID;

class Boards : public testing_support::WorkshopTest {
protected:
    // Plays like a careful player: holds GO while the board slides, lets go before the right
    // hand comes under the press, holds again when the game takes it.
    void PlayUntilOver(double limit = 60.0) {
        bool holding = false;
        ASSERT_TRUE(Until([&] {
            CommonData& shared = CommonData::Instance();
            bool handNear = game().Hand_R && game().Hand_R->transform().position().x < 0.6f;
            if (!holding && !handNear && shared.is_click && shared.is_click_go) {
                HoldGo();
                holding = true;
            } else if (holding && handNear) {
                ReleaseGo();
                holding = false;
            }
            if (!shared.is_click) holding = false;
            return Sent(Id::WORKSHOP_GAME_OVER) > 0;
        }, limit));
    }
    std::string BoardName() { return game().goOriginPanel ? game().goOriginPanel->name() : ""; }
};

TEST_F(Boards, AListedLevelShowsItsBoardsInOrderAndEndsAfterTheLast) {
    testing_support::WorkshopTest::Boards("5,5,7");
    Start();
    EnterLevel();
    Begin();
    std::vector<std::string> seen{BoardName()};
    engine::GameObject* current = game().goOriginPanel.get();
    bool holding = false;
    ASSERT_TRUE(Until([&] {
        if (game().goOriginPanel.get() != current) {
            current = game().goOriginPanel.get();
            seen.push_back(BoardName());
        }
        CommonData& shared = CommonData::Instance();
        bool handNear = game().Hand_R->transform().position().x < 0.6f;
        if (!holding && !handNear && shared.is_click && shared.is_click_go) { HoldGo(); holding = true; }
        else if (holding && handNear) { ReleaseGo(); holding = false; }
        return Sent(Id::WORKSHOP_GAME_OVER) > 0;
    }, 60.0));
    EXPECT_EQ(seen, (std::vector<std::string>{"Stage5(Clone)", "Stage5(Clone)", "Stage7(Clone)"}));
    EXPECT_EQ(game().currentCubeNum, 3);
    // The game-over came when the third board's right anchor passed the press.
    EXPECT_LE(game().pMouseCube->transform().Find("RightHand")->position().x, 0.0f);
    EXPECT_EQ(Sent(Id::WORKSHOP_GAME_OVER), 1);
    Seconds(2.0);
    EXPECT_EQ(Sent(Id::WORKSHOP_GAME_OVER), 1);
}

TEST_F(Boards, ADrawnLevelHasFromMinToMaxMinusOneBoards) {
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ResetEngine();
        engine::EngineConfig config;
        config.seed = seed;
        MakeEngine(config);
        testing_support::WorkshopTest::Boards("");  // no stage row for the level
        Start();
        EnterLevel();
        counts.insert(game().cubeCount);
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4}));  // "MinCubeCount" 3, "MaxCubeCount" 5: never 5
}

TEST_F(Boards, ADrawnLevelEndsWithTheRewardBoardUnlessItHadOne) {
    // Weights that never draw board 2: the last board is forced to it.
    CubeWeights({{1, 1}, {2, 0}, {3, 1}});
    testing_support::WorkshopTest::Boards("");
    Start();
    EnterLevel();
    Begin();
    PlayUntilOver();
    const std::string& drawn = Quillon::Core::SaveExcelManager::Instance().CubeNum;
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), '2');
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '2'), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ','), game().cubeCount - 1);
}

TEST_F(Boards, ADrawnLevelInABandHasItsBoardCountAndOnlyTheKindsItWeighs) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        ResetEngine();
        engine::EngineConfig config;
        config.seed = seed;
        MakeEngine(config);
        ClearSent();
        Setting("CubeBands", "2:6-6,90:3-3");  // the drawn level 2 is in the first band
        for (int id : {1, 2, 5, 6, 7}) BandWeights(id, "0,5");
        BandWeights(3, "1,0");
        BandWeights(4, "1,0");
        testing_support::WorkshopTest::Boards("");
        Start();
        EnterLevel();
        Begin();
        EXPECT_EQ(game().cubeCount, 6) << "seed " << seed;
        PlayUntilOver(120.0);
        const std::string& drawn = Quillon::Core::SaveExcelManager::Instance().CubeNum;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ',') + 1, 6) << drawn;
        for (size_t i = 0; i < drawn.size(); i += 2) {
            const bool last = i + 1 >= drawn.size();
            EXPECT_TRUE(drawn[i] == '3' || drawn[i] == '4' || (last && drawn[i] == '2'))
                << "seed " << seed << ": " << drawn << " has a kind the band does not weigh";
        }
    }
}

TEST_F(Boards, BrokenBandsAreLoggedNamingTheTableAndTheLevelDrawsAsWithoutBands) {
    Setting("CubeBands", "2:6-6");  // and no board kind gives a band weight
    testing_support::WorkshopTest::Boards("");
    Start();
    EnterLevel();
    EXPECT_FALSE(engine::log::Matching("Config/cfg_pcube: board 1 gives 0 band weights").empty());
    EXPECT_FALSE(engine::log::Matching("drawn levels draw without bands").empty());
    EXPECT_TRUE(game().cubeCount == 3 || game().cubeCount == 4) << "\"MinCubeCount\" 3 to \"MaxCubeCount\" 5, as before";
}

TEST_F(Boards, TheFirstBoardStaysWhereItIsAndLaterOnesComeInFromTwo) {
    testing_support::WorkshopTest::Boards("1,1");
    Start();
    EnterLevel();
    Begin();
    Frames(1);
    glm::vec3 start = game().start_pos;
    EXPECT_NEAR(game().goOriginPanel->transform().position().x, start.x, 1e-5f);  // not brought in
    // Throw the first board out (as a GO release on the last step would).
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    Frames(1);  // the new board's first frame: its special board asks to be brought in
    EXPECT_NEAR(game().goOriginPanel->transform().position().x, 2.0f, 0.05f);
    Seconds(0.6 - 1.0 / 60.0);  // "change_cube_time" of board 1
    EXPECT_NEAR(game().goOriginPanel->transform().position().x, game().start_pos.x, 1e-4f);
}

TEST_F(Boards, MarkersAreNumberedAcrossBoardsAndLevels) {
    testing_support::WorkshopTest::Boards("1,1");
    Start();
    for (int level = 0; level < 2; ++level) {
        EnterLevel();
        Begin();
        PlayUntilOver();
        ClearSent();
        Seconds(0.5);
    }
    EXPECT_GT(game().ColliderCount, 20);
}

TEST_F(Boards, MarkersGetTheNextNumberAndSitOnThePunchedSpot) {
    testing_support::WorkshopTest::Boards("1,1");
    Start();
    EnterLevel();
    Begin();
    HoldGo();
    ASSERT_TRUE(Until([&] { return game().ColliderCount >= 3; }, 3.0));
    engine::Transform& markers = game().tfColliderParent->transform();
    for (int n = 1; n <= 3; ++n) {
        engine::Transform* marker = markers.Find("newCollider_Name" + std::to_string(n));
        ASSERT_NE(marker, nullptr) << n;
        EXPECT_NEAR(marker->position().y, 0.009f, 1e-4f);
    }
}

TEST_F(Boards, ARefreshOnTheLastBoardEndsTheLevelInsteadOfReadingPastTheList) {
    testing_support::WorkshopTest::Boards("1");
    Start();
    EnterLevel();
    Begin();
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    EXPECT_EQ(Sent(Id::WORKSHOP_GAME_OVER), 1);
    EXPECT_FALSE(game().GetIsRun());
    Seconds(1.0);
    EXPECT_EQ(Sent(Id::WORKSHOP_GAME_OVER), 1);
}

TEST_F(Boards, ARefreshWithZeroOnlyClearsCanMove) {
    testing_support::WorkshopTest::Boards("1,1");
    Start();
    EnterLevel();
    Begin();
    CommonData::Instance().can_move = true;
    Send(Id::WORKSHOP_GAME_REFRESH, 0);
    EXPECT_FALSE(CommonData::Instance().can_move);
    EXPECT_EQ(game().currentCubeNum, 1);
    EXPECT_EQ(Sent(Id::WORKSHOP_END_M0VE), 0);
}

TEST_F(Boards, TheLevelEndSweepsTheCopiesAwayAndPutsTheHandsAside) {
    testing_support::WorkshopTest::Boards("1");
    Start();
    EnterLevel();
    Begin();
    PlayUntilOver();
    EXPECT_EQ(game().Hand_R->transform().parent(), &Workshop("Game")->transform().parent()->gameObject().transform());
    EXPECT_FALSE(game().Hand_R->activeSelf());  // the press is over: the hand rests
    Seconds(0.2);
    std::vector<std::string> clones;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        for (engine::Transform* c : t.children()) {
            if (c->gameObject().name().find("Clone") != std::string::npos) clones.push_back(c->gameObject().name());
            walk(*c);
        }
    };
    walk(*Workshop("Game")->transform().parent());
    EXPECT_TRUE(clones.empty()) << clones.front();
}

TEST_F(Boards, EnteringAgainBeforeTheEndLeavesOneLevelsObjects) {
    testing_support::WorkshopTest::Boards("1,1");
    Start();
    EnterLevel();
    Begin();
    Seconds(0.5);
    EnterLevel();  // another road into the workshop
    Frames(1);
    int heads = 0, boards = 0;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        for (engine::Transform* c : t.children()) {
            const std::string& n = c->gameObject().name();
            heads += n == "Brush_T(Clone)";
            boards += n.rfind("Stage", 0) == 0;
            walk(*c);
        }
    };
    walk(*Workshop("Game")->transform().parent());
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(game().currentCubeNum, 1);
}

TEST_F(Boards, InClickToMoveModeABoardComingInMidStrokeStillWaitsForGo) {
    testing_support::WorkshopTest::Boards("1,1,1", 1);
    Start();
    EnterLevel();
    Begin();
    Frames(1);
    HoldGo();
    Seconds(0.1);  // mid down-move
    Send(Id::WORKSHOP_GAME_REFRESH, 1);  // the board is done; the next one comes in
    ReleaseGo();
    Seconds(2.0);  // the stroke's up-move and GO steps have run; the entrance is over
    EXPECT_FALSE(CommonData::Instance().is_handmousecube_move_left);
    EXPECT_NEAR(game().goOriginPanel->transform().position().x, game().start_pos.x, 1e-4f);
    HoldGo();
    Seconds(0.5);
    EXPECT_LT(game().goOriginPanel->transform().position().x, game().start_pos.x - 0.1f);
}

TEST_F(Boards, LateStepsOfAFinishedLevelDoNothing) {
    testing_support::WorkshopTest::Boards("1", 1);
    Start();
    EnterLevel();
    Begin();
    Frames(1);
    HoldGo();
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 0; }, 1.0));
    Send(Id::WORKSHOP_HINDER_ANIM);      // an obstacle stop still under way...
    Send(Id::WORKSHOP_GAME_REFRESH, 1);  // ...when the level ends
    engine::log::ClearCaptured();
    Seconds(3.0);  // the fall sound, the obstacle's end and its SetBool all come after the sweep
    EXPECT_EQ(Sent(Id::WORKSHOP_GAME_OVER), 1);
    for (const auto& line : engine::log::Captured()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
