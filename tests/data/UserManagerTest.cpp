// The player record and its save file: a first start, loading, damaged files, a save killed
// half-way, and the settings reaching the file when the game quits or goes to the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/Util.h"
#include "data/DataTestFixture.h"
#include "data/PlayerRecordFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <sys/stat.h>

using Quillon::Core::UPlayer;
using Quillon::Core::UPunch;

namespace fs = std::filesystem;

namespace {

class Player : public data_tests::DataTest {
protected:
    Player() { WriteStages({1, 0, 0}); }

    // The damaged copies kept beside the save file.
    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            if (entry.path().filename().string().rfind("player.dt.damaged-", 0) == 0)
                out.push_back(entry.path().string());
        return out;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Player, FirstStartWritesANewPlayerWithTheStageListOfTheTable) {
    ASSERT_FALSE(SaveExists());
    const int64_t before = Quillon::Core::Util::NowUnixTime();
    Start();
    ASSERT_TRUE(SaveExists());
    const nlohmann::json saved = Save();
    EXPECT_EQ(saved["Id"], e().platform().deviceUniqueIdentifier());
    EXPECT_EQ(saved["Level"], 1);
    EXPECT_EQ(saved["BrushLevel"], 1);
    EXPECT_EQ(saved["MaxStage"], 1);
    EXPECT_EQ(saved["usedPunchId"], 1);
    EXPECT_EQ(saved["PunchList"], nlohmann::json::parse(R"([{"Id": 13, "User": 0}, {"Id": 1, "User": 1}])"));
    EXPECT_EQ(saved["Teaching"], false);
    EXPECT_EQ(saved["Sound"], true);
    EXPECT_EQ(saved["Vibrate"], true);
    EXPECT_EQ(saved["Quality"], 0);  // as the screen suits
    EXPECT_EQ(saved["LockPunchTimes"], nlohmann::json::array());
    EXPECT_EQ(saved["StageList"], nlohmann::json::parse(R"([{"Id": 1, "IsUnlock": true}, {"Id": 2, "IsUnlock": false},
                                                           {"Id": 3, "IsUnlock": false}])"));
    EXPECT_GE(saved["StartTime"].get<int64_t>(), before);
    EXPECT_LE(saved["StartTime"].get<int64_t>(), before + 2);
    EXPECT_GE(saved["LastLoginTime"].get<int64_t>(), before);
    EXPECT_EQ(saved["LastLogoutTime"], 0);
    EXPECT_TRUE(engine::log::Contains(dataDir()));  // the data folder is logged
}

TEST_F(Player, TheFileHoldsTheMembersInDeclarationOrderOnIndentedLines) {
    Start();
    const std::string text = SaveText();
    const char* order[] = {"Id", "LastLoginTime", "LastLogoutTime", "LastUpdateTime", "StartTime", "StageList",
                           "PunchList", "BrushLevel", "MaxStage", "Level", "usedPunchId", "LockPunchTimes",
                           "Teaching", "Sound", "Vibrate", "Quality"};
    size_t at = 0;
    for (const char* member : order) {
        const size_t found = text.find("\n  \"" + std::string(member) + "\":");
        ASSERT_NE(found, std::string::npos) << member << " on its own indented line";
        EXPECT_GT(found, at) << member;
        at = found;
    }
}

TEST_F(Player, ASavedRecordIsLoadedUnknownMembersIgnoredMissingOnesDefault) {
    WriteSave(R"({"Id": "abc", "Level": 7, "usedPunchId": 13, "Sound": false, "Shoe": 3,
                  "PunchList": [{"Id": 13, "User": 1}, {"Id": 1}],
                  "StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 2, "IsUnlock": true}]})");
    UPlayer& p = Start();
    EXPECT_EQ(p.Id, "abc");
    EXPECT_EQ(p.Level, 7);
    EXPECT_EQ(p.usedPunchId, 13);
    EXPECT_FALSE(p.Sound);
    EXPECT_TRUE(p.Vibrate);     // missing: a new record's value
    EXPECT_EQ(p.BrushLevel, 1);
    EXPECT_EQ(p.PunchList, (std::vector<UPunch>{{13, 1}, {1, 1}}));  // a missing User is a new UPunch's 1
    // Stage 2 stays unlocked though its row is not unlocked by default; stage 3 is appended.
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {2, true}, {3, false}}));
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_FALSE(Save().contains("Shoe"));
}

TEST_F(Player, ATableThatGainedAStageAppendsItAfterTheExistingEntries) {
    Start();
    Restart();
    WriteStages({1, 0, 0, 0});
    UPlayer& p = Start();
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {2, false}, {3, false}, {4, false}}));
    EXPECT_EQ(Save()["StageList"].size(), 4u);
}

TEST_F(Player, EntriesOfStagesNoLongerInTheTableStayAsTheyAre) {
    WriteSave(R"({"StageList": [{"Id": 9, "IsUnlock": true}, {"Id": 1, "IsUnlock": false}]})");
    UPlayer& p = Start();
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{9, true}, {1, true}, {2, false}, {3, false}}));
}

TEST_F(Player, ADamagedSaveFileIsKeptLoggedAndANewPlayerStarts) {
    struct Case {
        const char* name;
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        {"not JSON", "Level=7", "not valid JSON"},
        {"truncated", R"({"Id": "abc", "Level": 7, "StageList": [{"Id": 1, "IsU)", "not valid JSON"},
        {"an array", R"([{"Level": 7}])", "must be a JSON object, not an array"},
        {"a text level", R"({"Level": "7"})", "member Level must be a 64-bit integer, not a text"},
        {"a number for a switch", R"({"Sound": 0})", "member Sound must be true or false"},
        {"a list of numbers", R"({"PunchList": [13, 1]})", "member PunchList[0] must be an object"},
        {"a fraction in a list", R"({"StageList": [{"Id": 1.5}]})", "member StageList[0].Id must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : DamagedCopies()) fs::remove(old);
        Restart();
        WriteSave(c.text);
        UPlayer& p = Start();
        EXPECT_EQ(p.Level, 1);
        EXPECT_EQ(p.Id, e().platform().deviceUniqueIdentifier());
        const auto lines = engine::log::Matching("holds no valid record");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
        const auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Read(copies[0]), c.text);
        EXPECT_NE(lines[0].find(copies[0]), std::string::npos) << "the log names the copy";
        EXPECT_EQ(Save()["Level"], 1);  // the new player is saved over it
        EXPECT_EQ(engine::log::Matching("for the player: 存档损坏，已从头开始，损坏的存档已保留").size(), 1u) << "told once";
    }
}

// A damaged record keeps what still reads: each fault is logged, the rest comes from a new
// player, and the stage list still has one entry per stage.
TEST_F(Player, ADamagedRecordKeepsTheMembersThatReadCorrectly) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> logged;  // one warning line each
        std::function<void(const UPlayer&)> check;
    };
    const Case cases[] = {
        {"a fraction for the level", R"({"Id": "me", "Level": 9.0, "MaxStage": 3, "Sound": false})",
         {"member Level must be a 64-bit integer, not a number with a fraction: a new player's value is used"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 1);
             EXPECT_EQ(p.Id, "me");
             EXPECT_EQ(p.MaxStage, 3);
             EXPECT_FALSE(p.Sound);
         }},
        {"a stage entry without its Id",
         R"({"Level": 6, "StageList": [{"Id": 2, "IsUnlock": true}, {"IsUnlock": true}]})",
         {"member StageList[1].Id is missing: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 6);
             EXPECT_EQ(p.StageList, (std::vector<UStage>{{2, true}, {1, true}, {3, false}}));
         }},
        {"two entries for one stage, the second unlocked",
         R"({"Level": 4, "StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 3, "IsUnlock": false},
                                       {"Id": 3, "IsUnlock": true}]})",
         {"member StageList[2] is a second entry for stage 3: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 4);
             EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {3, true}, {2, false}}));
         }},
        {"a list that is no list and a level out of range",
         R"({"PunchList": {"Id": 13}, "Level": 4294967296, "usedPunchId": 13})",
         {"member PunchList must be an array, not an object: a new player's value is used",
          "member Level is outside the 32-bit range: 4294967296: a new player's value is used"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.PunchList, UPlayer().PunchList);
             EXPECT_EQ(p.Level, 1);
             EXPECT_EQ(p.usedPunchId, 13);
         }},
        {"a text for the picture quality (a member older readers pass by)",
         R"({"Level": 5, "Quality": "high", "Sound": false})",
         {"member Quality must be a 64-bit integer, not a text: a new player's value is used"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Quality, 0);
             EXPECT_EQ(p.Level, 5);
             EXPECT_FALSE(p.Sound);
         }},
        {"a punch entry of the wrong kind among good ones",
         R"({"PunchList": [{"Id": 13, "User": 1}, {"Id": 1, "User": "yes"}]})",
         {"member PunchList[1].User must be a 64-bit integer, not a text: the entry is dropped"},
         [](const UPlayer& p) { EXPECT_EQ(p.PunchList, (std::vector<UPunch>{{13, 1}})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : DamagedCopies()) fs::remove(old);
        Restart();
        WriteSave(c.text);
        const UPlayer& p = Start();
        c.check(p);
        EXPECT_EQ(p.Id.empty(), false);
        ASSERT_EQ(engine::log::Matching("holds no valid record").size(), 1u);
        for (const std::string& line : c.logged)
            EXPECT_EQ(engine::log::Matching(SavePath() + ": " + line).size(), 1u) << line;
        ASSERT_EQ(DamagedCopies().size(), 1u);
        EXPECT_EQ(Read(DamagedCopies()[0]), c.text);
        // What was salvaged is saved, and reads back as a sound record.
        EXPECT_EQ(Quillon::Core::ReadPlayerRecord(SaveText()), p);
        // Told only where the level was lost (the player starts again from the first).
        EXPECT_EQ(engine::log::Contains("for the player: 存档损坏，已从头开始，损坏的存档已保留"), p.Level == 1);
    }
}

TEST_F(Player, ANumberBeyondADoubleIsDamageNotAFailedStart) {
    WriteSave(R"({"Level": 1e400, "Sound": false})");
    UPlayer* p = nullptr;
    ASSERT_NO_THROW(p = &Start());
    EXPECT_EQ(p->Level, 1);
    const auto lines = engine::log::Matching("holds no valid record");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("line 1, column"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("1e400"), std::string::npos) << lines[0];
    EXPECT_EQ(DamagedCopies().size(), 1u);
}

// A save file that cannot be read is no proof of damage: nothing is renamed or written over,
// and a new player plays in memory for the rest of the run.
TEST_F(Player, ASaveThatCannotBeReadIsLeftAloneForTheWholeRun) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "is not a regular file but a folder"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "is not a regular file but a pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        fs::remove_all(SavePath());
        c.make(SavePath());
        UPlayer& p = Start();
        EXPECT_EQ(p.Level, 1);
        const auto lines = engine::log::Matching("cannot be read");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_FALSE(Users().SavesToFile());
        p.Level = 3;
        Users().MaybeChanged();
        e().Quit();
        EXPECT_FALSE(fs::is_regular_file(SavePath()));
        EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
        EXPECT_TRUE(DamagedCopies().empty());
        EXPECT_FALSE(engine::log::Contains("holds no valid record"));
        EXPECT_EQ(engine::log::Matching("for the player: 进度无法保存").size(), 1u) << "told once";
    }
}

TEST_F(Player, ASecondDamagedFileNeverReplacesAnEarlierCopy) {
    WriteSave("first damage");
    Start();
    Restart();
    WriteSave("second damage");
    Start();
    std::vector<std::string> kept;
    for (const auto& path : DamagedCopies()) kept.push_back(Read(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(Player, AnEmptySaveFileIsANewPlayerWithoutACopy) {
    WriteSave("");
    EXPECT_EQ(Start().Level, 1);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_FALSE(engine::log::Contains("holds no valid record"));
}

TEST_F(Player, ASaveKilledAfterTheTemporaryFileLeavesTheOldRecordInPlace) {
    UPlayer& p = Start();
    p.Level = 4;
    Users().MaybeChanged();
    const std::string good = SaveText();

    Users().SetBeforeReplaceHook([](const std::string& temp) {
        EXPECT_TRUE(fs::exists(temp));
        throw std::runtime_error("power lost");
    });
    p.Level = 5;
    Users().MaybeChanged();  // logged, not thrown: the record in memory stays
    EXPECT_TRUE(engine::log::Contains("player record not saved to " + SavePath()));
    EXPECT_TRUE(engine::log::Contains("power lost"));
    EXPECT_EQ(SaveText(), good);

    // The next run reads the last complete record; the stray temporary file is not read.
    Restart();
    EXPECT_EQ(Start().Level, 4);
    EXPECT_TRUE(DamagedCopies().empty());
}

// Where the data folder is only a copy in memory (a browser's page), the platform writes it to
// lasting storage when told; it must be told after every save, once the new record is in place,
// and never for a save that failed (the storage keeps the last whole record).
TEST_F(Player, EverySaveIsCommittedToStorageOnceTheNewRecordIsInPlace) {
    UPlayer& p = Start();
    std::vector<int> committed;  // the level in the file at each commit
    e().platform().SetStorageCommitHandler([&] { committed.push_back(Save()["Level"].get<int>()); });
    p.Level = 4;
    Users().MaybeChanged();
    EXPECT_EQ(committed, std::vector<int>{4});
    p.Level = 5;
    e().SendApplicationPause(true);  // the page sent to the background
    EXPECT_EQ(committed, (std::vector<int>{4, 5}));

    Users().SetBeforeReplaceHook([](const std::string&) { throw std::runtime_error("storage full"); });
    p.Level = 6;
    Users().MaybeChanged();
    EXPECT_EQ(committed, (std::vector<int>{4, 5}));
}

TEST_F(Player, ATruncatedRecordOnDiskIsNeverTakenForAPlayer) {
    Start().Level = 6;
    Users().MaybeChanged();
    const std::string whole = SaveText();
    WriteSave(whole.substr(0, whole.size() / 2));
    Restart();
    EXPECT_EQ(Start().Level, 1);
    ASSERT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(Read(DamagedCopies()[0]), whole.substr(0, whole.size() / 2));
    EXPECT_NO_THROW(Quillon::Core::ReadPlayerRecord(SaveText()));
}

TEST_F(Player, UpgradeBrushStoresAWholeLevelAndSavesIt) {
    Start();
    Users().UpgradeBrush(3.0f);
    EXPECT_EQ(Users().Owner().BrushLevel, 3);
    EXPECT_EQ(Save()["BrushLevel"], 3);
    EXPECT_THROW(Users().UpgradeBrush(2.5f), std::invalid_argument);
    EXPECT_EQ(Users().Owner().BrushLevel, 3);
    EXPECT_EQ(Save()["BrushLevel"], 3);
}

TEST_F(Player, SettingsSwitchesReachTheFileWhenTheGameQuits) {
    Start().Sound = false;  // the settings window flips it and does not save
    EXPECT_EQ(Save()["Sound"], true);
    e().Quit();
    EXPECT_EQ(Save()["Sound"], false);
    Restart();
    EXPECT_FALSE(Start().Sound);
}

TEST_F(Player, SettingsSwitchesReachTheFileWhenTheGameGoesToTheBackground) {
    Start().Vibrate = false;
    e().SendApplicationPause(false);  // coming back saves nothing
    EXPECT_EQ(Save()["Vibrate"], true);
    e().SendApplicationPause(true);
    EXPECT_EQ(Save()["Vibrate"], false);
}

TEST_F(Player, QuittingBeforeTheRecordIsLoadedWritesNothing) {
    Users();
    e().Quit();
    EXPECT_FALSE(SaveExists());
    EXPECT_THROW(Users().Owner(), std::logic_error);
}

}  // namespace
