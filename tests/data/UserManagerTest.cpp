// The player record and its save file: a first start, loading, damaged files, a save killed
// half-way, and the settings reaching the file when the game quits or goes to the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/Util.h"
#include "data/DataTestFixture.h"
#include "data/PlayerRecordFile.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"

#include <sys/stat.h>

using Quillon::Core::UPlayer;
using Quillon::Core::UPunch;

namespace fs = std::filesystem;

namespace {

// Starts the player record on a three-stage table and compares the record in memory, the files in
// the data folder and the log. A typical test writes a save file, calls Start and looks at the
// outcome; Restart makes a new engine on the same folder, as the next run would. Edits to the
// record stay in memory until MaybeChanged, a pause or Quit saves them, so a test calls one of
// these before reading the file. Replaced changes the first match and fails the test if there is
// none, so a damage case cannot silently leave its text intact.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class Player : public data_tests::DataTest {
protected:
    // Written before any Start, because the stage list of a record is filled up from this table.
    // Only stage 1 is unlocked by default.
    Player() { WriteStages({1, 0, 0}); }

    // The damaged copies kept beside the save file.
    std::vector<std::string> DamagedCopies() const {
        // Picks names that begin with "player.dt.damaged-". Tests that also expect a copy of the
        // previous record look for ".damaged-" anywhere in the name instead.
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            if (entry.path().filename().string().rfind("player.dt.damaged-", 0) == 0)
                out.push_back(entry.path().string());
        return out;
    }
    std::string Previous() const { return SavePath() + ".previous"; }
    // A record of that level whose stage list has `stages` entries.
    static std::string ManyStages(int stages, int level) {
        // ManyStages(2, 9) gives level 9 with the entries 1 and 2, both unlocked; the first entry
        // is the one without a comma in front.
        std::string text = "{\"Level\": " + std::to_string(level) + ", \"StageList\": [";
        for (int i = 1; i <= stages; ++i) text += (i > 1 ? ",{\"Id\":" : "{\"Id\":") + std::to_string(i) + ",\"IsUnlock\":true}";
        return text + "]}";
    }
    // Reads in binary mode, so copies can be compared byte for byte. A file that is not there
    // gives an empty text.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Player, FirstStartWritesANewPlayerWithTheStageListOfTheTable) {
    ASSERT_FALSE(SaveExists());
    // Taken before the start, so the times in the record cannot be earlier; the two seconds
    // allowed below cover a slow start.
    const int64_t before = Quillon::Core::Util::NowUnixTime();
    Start();
    ASSERT_TRUE(SaveExists());
    const nlohmann::json saved = Save();
    EXPECT_EQ(saved["Id"], e().platform().deviceUniqueIdentifier());
    EXPECT_EQ(saved["Level"], 1);
    EXPECT_EQ(saved["BrushLevel"], 1);
    EXPECT_EQ(saved["MaxStage"], 1);
    EXPECT_EQ(saved["usedPunchId"], 1);
    // JSON arrays compare in order, so head 13 has to come before head 1.
    EXPECT_EQ(saved["PunchList"], nlohmann::json::parse(R"([{"Id": 13, "User": 0}, {"Id": 1, "User": 1}])"));
    EXPECT_EQ(saved["Teaching"], false);
    EXPECT_EQ(saved["Sound"], true);
    EXPECT_EQ(saved["Vibrate"], true);
    EXPECT_EQ(saved["Quality"], 0);  // as the screen suits
    EXPECT_EQ(saved["LockPunchTimes"], nlohmann::json::array());
    // One entry per table row, with IsUnlock taken from unlock_default.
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
                           "Teaching", "Sound", "Vibrate", "SeenBoards", "Quality"};
    size_t at = 0;
    for (const char* member : order) {
        // The line break and the two spaces confine the search to members of the record itself:
        // the "Id" of a stage entry is indented deeper and does not match. Searching for the bare
        // name would find such entries and spoil the order check.
        const size_t found = text.find("\n  \"" + std::string(member) + "\":");
        ASSERT_NE(found, std::string::npos) << member << " on its own indented line";
        EXPECT_GT(found, at) << member;
        at = found;
    }
}

// The saved text lacks some members, has one that the record does not know and lists two of the
// three stages, so one start shows the treatment of each.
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
    // The start writes the record back, and with that the unknown member is gone from the file.
    EXPECT_FALSE(Save().contains("Shoe"));
}

// The boards already explained are kept as a member of their own: a reader that does not know it
// skips it, as this one skips "Shoe" above, and an older record without it reads as none seen.
TEST_F(Player, TheBoardsAlreadyExplainedAreKeptAndAnOlderRecordHasNone) {
    WriteSave(R"({"Id": "old", "Level": 12})");
    EXPECT_TRUE(Start().SeenBoards.empty());
    // Set out of numeric order on purpose: the list must come back as 5, 3 and not sorted.
    Users().Owner().SeenBoards = {{5}, {3}};
    Users().MaybeChanged();
    Restart();
    EXPECT_EQ(Start().SeenBoards, (std::vector<Quillon::Core::USeenBoard>{{5}, {3}}));
    EXPECT_EQ(Save()["SeenBoards"], nlohmann::json::parse(R"([{"Id": 5}, {"Id": 3}])"));
}

TEST_F(Player, ATableThatGainedAStageAppendsItAfterTheExistingEntries) {
    Start();
    // The table is rewritten between the two runs, so the second start meets a saved list of three
    // entries and a table of four.
    Restart();
    WriteStages({1, 0, 0, 0});
    UPlayer& p = Start();
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {2, false}, {3, false}, {4, false}}));
    EXPECT_EQ(Save()["StageList"].size(), 4u);
}

TEST_F(Player, EntriesOfStagesNoLongerInTheTableStayAsTheyAre) {
    WriteSave(R"({"StageList": [{"Id": 9, "IsUnlock": true}, {"Id": 1, "IsUnlock": false}]})");
    UPlayer& p = Start();
    // Stage 9 has no row and keeps its place and state. Stage 1 was saved locked, but its row
    // unlocks it by default, so it becomes unlocked. Stages 2 and 3 were missing and are appended
    // in table order.
    EXPECT_EQ(p.StageList, (std::vector<UStage>{{9, true}, {1, true}, {2, false}, {3, false}}));
}

// None of these texts holds a member worth keeping, so the outcome is a new player throughout;
// what differs is the reason in the log. The next test covers records that can be saved in part.
TEST_F(Player, ADamagedSaveFileIsKeptLoggedAndANewPlayerStarts) {
    struct Case {
        const char* name;
        const char* text;
        const char* what;
    };
    // The third column is the part of the log line that names the fault, down to the list index
    // where there is one, as in PunchList[0].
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
        // Copies of the case before are removed, so that exactly one copy can be expected below.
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
        // The copy must hold the file as it was found, not a repaired form of it.
        EXPECT_EQ(Read(copies[0]), c.text);
        EXPECT_NE(lines[0].find(copies[0]), std::string::npos) << "the log names the copy";
        EXPECT_EQ(Save()["Level"], 1);  // the new player is saved over it
        EXPECT_EQ(engine::log::Matching("for the player: 存档损坏，已从头开始，损坏的存档已保留").size(), 1u) << "told once";
    }
}

// A damaged record keeps what still reads: each fault is logged, the rest comes from a new
// player, and the stage list still has one entry per stage.
TEST_F(Player, ADamagedRecordKeepsTheMembersThatReadCorrectly) {
    // A case without a text uses the generated record with too many stages. The strings in logged
    // are matched with the save path and ": " in front, and each has to appear exactly once.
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
             // 9.0 is a whole number in value but is written as a fraction, and the kind of the
             // JSON number decides. The other members are kept.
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
             // The good entry stays first. The entry without an Id cannot be assigned to a stage
             // and is dropped, and then stages 1 and 3 are appended from the table, with 1
             // unlocked by default.
             EXPECT_EQ(p.StageList, (std::vector<UStage>{{2, true}, {1, true}, {3, false}}));
         }},
        {"a board seen twice",
         R"({"Level": 5, "SeenBoards": [{"Id": 5}, {"Id": 2}, {"Id": 5}]})",
         {"member SeenBoards[2] is a second entry for board 5: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 5);
             // The first entry for board 5 keeps its place and the later one goes.
             EXPECT_EQ(p.SeenBoards, (std::vector<Quillon::Core::USeenBoard>{{5}, {2}}));
         }},
        {"two entries for one stage, the second unlocked",
         R"({"Level": 4, "StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 3, "IsUnlock": false},
                                       {"Id": 3, "IsUnlock": true}]})",
         {"member StageList[2] is a second entry for stage 3: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 4);
             // The second entry for stage 3 is dropped, yet its unlock is carried over to the
             // first, which was saved as locked. Without this the player would lose an unlocked
             // stage.
             EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {3, true}, {2, false}}));
         }},
        {"a list that is no list and a level out of range",
         R"({"PunchList": {"Id": 13}, "Level": 4294967296, "usedPunchId": 13})",
         {"member PunchList must be an array, not an object: a new player's value is used",
          "member Level is outside the 32-bit range: 4294967296: a new player's value is used"},
         [](const UPlayer& p) {
             // 4294967296 is 2 to the 32nd and would become 0 if cut down to 32 bits, so the range
             // is checked before the value is stored. Both faults leave usedPunchId alone.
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
        {"a level named twice", R"({"Level": 3, "MaxStage": 2, "Level": 8})",
         {"member Level is named more than once: its last value is used"},
         [](const UPlayer& p) {
             // The last of the two values counts, so 8 and not 3.
             EXPECT_EQ(p.Level, 8);
             EXPECT_EQ(p.MaxStage, 2);
         }},
        {"an entry's member named twice", R"({"Level": 4, "StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 2, "Id": 3}]})",
         {"member StageList[1].Id is named more than once: its last value is used"},
         [](const UPlayer& p) { EXPECT_EQ(p.StageList, (std::vector<UStage>{{1, true}, {3, false}, {2, false}})); }},
        // The next win would overflow a level at the top of the 32-bit range.
        {"a level no play reaches", R"({"Level": 2147483647, "LockPunchTimes": [{"Id": 2, "Times": 2147483647}]})",
         {"member Level is 2147483647, outside 1 to 1000000: a new player's value is used",
          "member LockPunchTimes[0].Times is 2147483647, outside 0 to 1000000: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 1);
             // A fault inside a list costs the one entry, whereas a faulty single member such as
             // Level falls back on a new player's value.
             EXPECT_TRUE(p.LockPunchTimes.empty());
         }},
        {"a level below the first", R"({"Level": 0, "Sound": false})",
         {"member Level is 0, outside 1 to 1000000: a new player's value is used"},
         [](const UPlayer& p) {
             // 0 lies just below the accepted range, which begins at 1.
             EXPECT_EQ(p.Level, 1);
             EXPECT_FALSE(p.Sound);
         }},
        // Members naming rows the tables do not have take a new player's value (and the order
        // button, which shows the press head in use, keeps working).
        {"a press head, an upgrade level and a stage the tables do not have",
         R"({"Level": 6, "usedPunchId": 999, "BrushLevel": 99, "MaxStage": 42,
             "PunchList": [{"Id": 13, "User": 0}, {"Id": 999, "User": 1}], "LockPunchTimes": [{"Id": 998, "Times": 2}]})",
         {"member usedPunchId names press head 999, which the tables do not have: a new player's value is used",
          "member BrushLevel names upgrade level 99, which the tables do not have: a new player's value is used",
          "member MaxStage names stage 42, which the tables do not have: a new player's value is used",
          "member PunchList[1].Id names press head 999, which the tables do not have: the entry is dropped",
          "member LockPunchTimes[0].Id names press head 998, which the tables do not have: the entry is dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 6);
             EXPECT_EQ(p.usedPunchId, 1);
             EXPECT_EQ(p.BrushLevel, 1);
             EXPECT_EQ(p.MaxStage, 1);
             // The entry for the known head 13 stays although its neighbour is dropped.
             EXPECT_EQ(p.PunchList, (std::vector<UPunch>{{13, 0}}));
             EXPECT_TRUE(p.LockPunchTimes.empty());
         }},
        {"more stage entries than any table has stages", nullptr,
         {"member StageList holds 10005 entries, more than 10000: the entries after the first 10000 are dropped"},
         [](const UPlayer& p) {
             EXPECT_EQ(p.Level, 9);
             // Of 10005 entries the last five go. Stages 1 to 3 are among those kept, so nothing
             // is appended from the table and the size is exactly the limit.
             EXPECT_EQ(p.StageList.size(), 10000u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : DamagedCopies()) fs::remove(old);
        // Without this, a case could pass on a record that an earlier case had saved.
        fs::remove(Previous());
        Restart();
        const std::string text = c.text ? c.text : ManyStages(10005, 9);
        WriteSave(text);
        const UPlayer& p = Start();
        c.check(p);
        EXPECT_EQ(p.Id.empty(), false);
        ASSERT_EQ(engine::log::Matching("holds no valid record").size(), 1u);
        for (const std::string& line : c.logged)
            EXPECT_EQ(engine::log::Matching(SavePath() + ": " + line).size(), 1u) << line;
        ASSERT_EQ(DamagedCopies().size(), 1u);
        EXPECT_EQ(Read(DamagedCopies()[0]), text);
        // What was salvaged is saved, and reads back as a sound record.
        EXPECT_EQ(Quillon::Core::ReadPlayerRecord(SaveText()), p);
        // Told only where the level was lost (the player starts again from the first).
        EXPECT_EQ(engine::log::Contains("for the player: 存档损坏，已从头开始，损坏的存档已保留"), p.Level == 1);
    }
}

TEST_F(Player, ANumberBeyondADoubleIsDamageNotAFailedStart) {
    // 1e400 exceeds the largest double, about 1.8e308. The JSON library reports that with a
    // different exception from the one for a syntax error, so both have to end up as damage.
    WriteSave(R"({"Level": 1e400, "Sound": false})");
    UPlayer* p = nullptr;
    // A pointer is used because a reference could not be assigned inside the macro.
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
    // In both cases something exists at the path that holds no record. Opening a pipe for reading
    // would wait for a writer, so the start has to find out the kind of file before it opens it.
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "is not a regular file but a folder"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "is not a regular file but a pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Clears the folder or pipe of the case before, or else make could not create its own.
        fs::remove_all(SavePath());
        c.make(SavePath());
        UPlayer& p = Start();
        EXPECT_EQ(p.Level, 1);
        const auto lines = engine::log::Matching("cannot be read");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_FALSE(Users().SavesToFile());
        // A change followed by a save, then the save on quitting: both ways to the file are tried,
        // and neither may touch the path.
        p.Level = 3;
        Users().MaybeChanged();
        e().Quit();
        EXPECT_FALSE(fs::is_regular_file(SavePath()));
        EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
        EXPECT_TRUE(DamagedCopies().empty());
        EXPECT_FALSE(engine::log::Contains("holds no valid record"));
        // The player learns that progress is not being kept, although no write was attempted on
        // the path. Taking the notice also clears it.
        EXPECT_TRUE(Users().TakeSaveFailedNotice());
        EXPECT_FALSE(Users().TakeSaveFailedNotice()) << "told once";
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
    // A folder is listed in no particular order, so the texts are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(Player, AnEmptySaveFileIsANewPlayerWithoutACopy) {
    // Zero bytes hold nothing that a copy could preserve, so this counts as a new player and not
    // as damage.
    WriteSave("");
    EXPECT_EQ(Start().Level, 1);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_FALSE(engine::log::Contains("holds no valid record"));
}

TEST_F(Player, ASaveKilledAfterTheTemporaryFileLeavesTheOldRecordInPlace) {
    UPlayer& p = Start();
    p.Level = 4;
    Users().MaybeChanged();
    // The last complete record, at level 4; the failed save below must leave these bytes as they
    // are.
    const std::string good = SaveText();

    // The hook runs when the temporary file is written but has not yet taken the place of
    // player.dt. Throwing there stops the save at the same point as a process that is killed.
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
    // Level 5 was only in memory and in the temporary file, so the next run continues at 4.
    EXPECT_EQ(Start().Level, 4);
    EXPECT_TRUE(DamagedCopies().empty());
}

// Where the data folder is only a copy in memory (a browser's page), the platform writes it to
// lasting storage when told; it must be told after every save, once the new record is in place,
// and never for a save that failed (the storage keeps the last whole record).
TEST_F(Player, EverySaveIsCommittedToStorageOnceTheNewRecordIsInPlace) {
    UPlayer& p = Start();
    std::vector<int> committed;  // the level in the file at each commit
    // The handler reads the file itself, so a commit sent before the replacement would record the
    // old level. It is set after Start, which keeps the first save out of the list.
    e().platform().SetStorageCommitHandler([&] { committed.push_back(Save()["Level"].get<int>()); });
    p.Level = 4;
    Users().MaybeChanged();
    EXPECT_EQ(committed, std::vector<int>{4});
    p.Level = 5;
    // Nothing calls MaybeChanged for level 5; the pause does the saving and must commit as well.
    e().SendApplicationPause(true);  // the page sent to the background
    EXPECT_EQ(committed, (std::vector<int>{4, 5}));

    Users().SetBeforeReplaceHook([](const std::string&) { throw std::runtime_error("storage full"); });
    p.Level = 6;
    Users().MaybeChanged();
    // The failed save of level 6 adds no entry.
    EXPECT_EQ(committed, (std::vector<int>{4, 5}));
}

TEST_F(Player, ATruncatedRecordOnDiskIsNeverTakenForAPlayer) {
    Start().Level = 6;
    Users().MaybeChanged();
    // The text of the level 6 record, kept so that the damaged copy can be compared with exactly
    // its first half.
    const std::string whole = SaveText();
    WriteSave(whole.substr(0, whole.size() / 2));
    Restart();
    // Level 1 is what both ways out lead to: the record replaced by the save of level 6 was still
    // at level 1, and a new player starts there too. What must not appear is a 6 read from the
    // half text.
    EXPECT_EQ(Start().Level, 1);
    ASSERT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(Read(DamagedCopies()[0]), whole.substr(0, whole.size() / 2));
    EXPECT_NO_THROW(Quillon::Core::ReadPlayerRecord(SaveText()));
}

// The level arrives as a float but is stored as an integer, so 3.0 becomes 3 and 2.5 is refused.
// The refusal has to come before the assignment, which is why memory and file are both checked
// again for 3.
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
    // Confirms that the switch was not saved yet, so the check after Quit shows the work of
    // quitting.
    EXPECT_EQ(Save()["Sound"], true);
    e().Quit();
    EXPECT_EQ(Save()["Sound"], false);
    Restart();
    EXPECT_FALSE(Start().Sound);
}

TEST_F(Player, SettingsSwitchesReachTheFileWhenTheGameGoesToTheBackground) {
    // Changed in memory without a save; the pause further down has to write it.
    Start().Vibrate = false;
    e().SendApplicationPause(false);  // coming back saves nothing
    EXPECT_EQ(Save()["Vibrate"], true);
    e().SendApplicationPause(true);
    EXPECT_EQ(Save()["Vibrate"], false);
}

TEST_F(Player, QuittingBeforeTheRecordIsLoadedWritesNothing) {
    // Creates the manager without starting it, so that quitting meets a manager that has no record
    // yet. Saving then could write an empty player over a real one.
    Users();
    e().Quit();
    EXPECT_FALSE(SaveExists());
    // The record can be asked for only after Startup.
    EXPECT_THROW(Users().Owner(), std::logic_error);
}

// ---- the previous record

// A player at level 7 who saved twice: player.dt and the previous record both hold level 7.
class PreviousRecord : public Player {
protected:
    // It takes two saves: the first puts level 7 into player.dt and moves the level 1 record
    // aside, the second moves the level 7 record aside. After the final Restart no record is
    // loaded, so a test can damage the files before it calls Start.
    void PlayToLevelSeven() {
        UPlayer& p = Start();
        p.Level = 7;
        Users().MaybeChanged();
        Users().MaybeChanged();
        ASSERT_EQ(nlohmann::json::parse(Read(Previous()))["Level"], 7);
        // The undamaged text, from which the tests derive their damaged versions.
        good_ = SaveText();
        Restart();
    }
    std::string good_;
};

TEST_F(PreviousRecord, EachSaveKeepsTheRecordItReplacesAsThePreviousOne) {
    UPlayer& p = Start();
    p.Level = 3;
    Users().MaybeChanged();
    // Kept as text because the previous record must be the replaced file unchanged, not a newly
    // written one.
    const std::string three = SaveText();
    p.Level = 4;
    Users().MaybeChanged();
    EXPECT_EQ(Read(Previous()), three);
    EXPECT_EQ(Save()["Level"], 4);
    // No temporary file is left behind, and none is ever named player.dt.tmp.
    for (const auto& entry : fs::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Whatever makes player.dt no record at all, the previous one is taken, and the log says so.
TEST_F(PreviousRecord, ARecordThatIsNoRecordAtAllFallsBackOnThePreviousOne) {
    // Turns the good text into the damaged one; copyKept is false for the empty file alone, which
    // has nothing to preserve.
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;  // of the good record's text
        bool copyKept;
    };
    // In the bad UTF-8 case, C3 opens a two-byte character and 28 cannot continue it. 5 << 20 adds
    // 5 MiB of spaces, which leaves the JSON valid, so that record is refused for its length
    // alone. The million entries also run to well over 5 MiB, unlike the 10005 of the salvage
    // test, which are cut back to the limit.
    const Case cases[] = {
        {"garbage after the object", [](const std::string& t) { return t + "}x"; }, true},
        {"a bad UTF-8 byte", [](const std::string& t) { return Replaced(t, "\"Id\": \"", "\"Id\": \"\xC3\x28"); }, true},
        {"cut after one byte", [](const std::string& t) { return t.substr(0, 1); }, true},
        {"cut in the stage list", [](const std::string& t) { return t.substr(0, t.find("IsUnlock") + 4); }, true},
        {"cut before the last brace", [](const std::string& t) { return t.substr(0, t.rfind('}')); }, true},
        {"an array", [](const std::string&) { return std::string("[7]"); }, true},
        {"empty", [](const std::string&) { return std::string(); }, false},
        {"longer than any record", [](const std::string& t) { return t + std::string(5 << 20, ' '); }, true},
        {"a million stage entries", [](const std::string&) { return ManyStages(1000000, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : DamagedCopies()) fs::remove(old);
        // Ends the run of the case before, so PlayToLevelSeven loads its record from the files
        // again.
        Restart();
        PlayToLevelSeven();
        const std::string damaged = c.damage(good_);
        WriteSave(damaged);
        UPlayer& p = Start();
        EXPECT_EQ(p.Level, 7);
        // The line names the file used and its level, so the log shows how much progress the
        // fallback kept.
        EXPECT_EQ(engine::log::Matching("the previous record " + Previous() + " is used (level 7)").size(), 1u);
        const auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), c.copyKept ? 1u : 0u);
        if (c.copyKept) {
            EXPECT_EQ(Read(copies[0]), damaged);
        }
        EXPECT_EQ(Quillon::Core::ReadPlayerRecord(SaveText()).Level, 7);  // written back as player.dt
    }
}

// SalvagePlayerRecord keeps what it can read, so a cut text is where it might return half a
// player. It must throw for each of these prefixes, including the empty one at byte 0, so that the
// caller turns to the previous record.
TEST_F(PreviousRecord, EveryCutOfARecordIsRefusedNeverReadAsAnotherPlayer) {
    PlayToLevelSeven();
    // Only the last line's end may go: the object is whole without it.
    for (size_t at = 0; at + 1 < good_.size(); ++at)
        EXPECT_THROW(Quillon::Core::SalvagePlayerRecord(good_.substr(0, at), UPlayer()), Quillon::Core::PlayerRecordError)
            << "cut at byte " << at;
}

TEST_F(PreviousRecord, AMissingRecordIsThePreviousOneWhenThereIsOne) {
    PlayToLevelSeven();
    // Stands for a player.dt that was deleted; the previous record alone has to be enough to go on
    // at level 7.
    fs::remove(SavePath());
    EXPECT_EQ(Start().Level, 7);
    EXPECT_EQ(engine::log::Matching("player record " + SavePath() + " is missing; the previous record").size(), 1u);
    // There was no damaged text, so there is nothing to copy.
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PreviousRecord, WithBothUnreadableANewPlayerStartsAndBothAreKept) {
    PlayToLevelSeven();
    WriteSave("not a record");
    // The temporary stream is destroyed at the end of the statement, so the text is in the file
    // before Start reads it.
    std::ofstream(Previous(), std::ios::trunc) << "nor this";
    EXPECT_EQ(Start().Level, 1);
    const auto lines = engine::log::Matching("holds no valid record");
    // One line reports both files, so the log does not suggest two separate incidents.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the previous record " + Previous() + " holds none either"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("starting a new player"), std::string::npos) << lines[0];
    std::vector<std::string> kept;
    // Matches the copies of both files, whichever of them the name begins with.
    for (const auto& entry : fs::directory_iterator(dataDir()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(Read(entry.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"nor this", "not a record"}));
}

TEST_F(PreviousRecord, APreviousRecordWithADamagedMemberIsSalvagedAndKept) {
    PlayToLevelSeven();
    // Cut off after the member name, so player.dt is no record at all and the previous one is
    // needed.
    WriteSave("{\"Level\": ");
    // The previous record is damaged as well, but in one member only: Sound is replaced, while
    // level 7 survives.
    const std::string previous = Replaced(Read(Previous()), "\"Sound\": true", "\"Sound\": \"loud\"");
    std::ofstream(Previous(), std::ios::trunc) << previous;
    EXPECT_EQ(Start().Level, 7);
    EXPECT_EQ(engine::log::Matching("previous record " + Previous() + ": member Sound must be true or false").size(), 1u);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dataDir()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(Read(entry.path()));
    std::sort(kept.begin(), kept.end());
    // Both originals are kept as found. The saved text sorts first, because its brace is followed
    // by a line break and that of the cut text by a quotation mark.
    EXPECT_EQ(kept, (std::vector<std::string>{previous, "{\"Level\": "}));
}

// A damaged member is salvaged from player.dt itself; the previous record is for text that is
// no record at all.
TEST_F(PreviousRecord, ANumberTooLargeForAnyMemberInAnUnknownOneCostsNothing) {
    PlayToLevelSeven();
    // 1e39 is too large for a float but not for a double, and the 30-digit number does not fit
    // into 64 bits. As no member of the record has these names, their values must not count as
    // damage: no copy is made and the previous record is not consulted.
    WriteSave(Replaced(good_, "\"Level\": 7,", "\"Level\": 7, \"Shoe\": 1e39, \"Sock\": 123456789012345678901234567890,"));
    EXPECT_EQ(Start().Level, 7);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_FALSE(engine::log::Contains("previous record"));
}

// ---- saves that fail

TEST_F(Player, ASaveThatFailsRaisesTheNoticeOnceAndTheNextSaveTriesAgain) {
    UPlayer& p = Start();
    EXPECT_FALSE(Users().TakeSaveFailedNotice());
    // Captured by reference, so the test can fill and empty the disk without setting another hook.
    bool full = true;
    Users().SetBeforeReplaceHook([&full](const std::string&) {
        if (full) throw std::runtime_error("No space left on device");
    });
    p.Level = 2;
    Users().MaybeChanged();
    // A second failure in a row: it adds a log line but no second notice, as the two counts below
    // show.
    Users().MaybeChanged();
    EXPECT_TRUE(Users().TakeSaveFailedNotice());
    EXPECT_FALSE(Users().TakeSaveFailedNotice()) << "once, not at every failed save";
    EXPECT_EQ(engine::log::Matching("player record not saved to " + SavePath()).size(), 2u);
    EXPECT_EQ(Save()["Level"], 1);

    full = false;  // room again: the next save goes through
    // Nothing has changed since the failed saves; the level 2 still waiting in memory is written
    // now.
    Users().MaybeChanged();
    EXPECT_EQ(Save()["Level"], 2);
    EXPECT_FALSE(Users().TakeSaveFailedNotice());
    // The successful save in between makes the notice available again; a run of failures without
    // one is told a single time.
    full = true;  // and a later failure is told again
    Users().MaybeChanged();
    EXPECT_TRUE(Users().TakeSaveFailedNotice());
}

// A full disk while the salvaged record is saved: the damaged file stays where it was (its copy
// is a second name of it, which needs no room), and the next start salvages it again.
TEST_F(Player, ADamagedRecordStaysInPlaceUntilItsSalvagedFormIsWritten) {
    const std::string damaged = R"({"Id": "me", "Level": 9, "Sound": "off"})";
    WriteSave(damaged);
    // Start is taken apart here, because the hook must be in place before Startup, whose own save
    // is the one that has to fail.
    LoadTables();
    Users().SetBeforeReplaceHook([](const std::string&) { throw std::runtime_error("No space left on device"); });
    Users().Startup();
    EXPECT_EQ(Users().Owner().Level, 9);
    // The damaged text still stands under its own name, so a failed save costs nothing that was
    // readable before.
    EXPECT_EQ(SaveText(), damaged);
    ASSERT_EQ(DamagedCopies().size(), 1u);
    EXPECT_TRUE(Users().TakeSaveFailedNotice());
    // The log may mention a kept copy only while player.dt is there too; a copy made by renaming
    // the file would break this.
    EXPECT_FALSE(engine::log::Contains("kept a copy as") && !SaveExists());

    Restart();
    EXPECT_EQ(Start().Level, 9);
    // With the hook gone, the second start writes the salvaged form, in which Sound is a switch
    // again.
    EXPECT_TRUE(Save()["Sound"].is_boolean());
}

// ---- one game per data folder

TEST_F(Player, ASecondGameOnTheFolderWritesNothing) {
    Start().Level = 4;
    Users().MaybeChanged();
    const std::string before = SaveText();
    // Plays the part of the first game: it holds the lock file for the rest of the test, so the
    // engine made below finds the folder taken.
    engine::FolderLock first;
    ASSERT_EQ(first.Take(dataDir() + "/game.lock"), engine::FolderLock::State::Held);

    engine::EngineConfig second;
    second.oneGamePerDataDir = true;
    MakeEngine(second);
    EXPECT_EQ(e().platform().dataDirLock().state(), engine::FolderLock::State::TakenByAnother);
    EXPECT_FALSE(e().platform().ownsDataDir());
    UPlayer& p = Start();
    // Reading is still allowed, so the second game shows the saved player.
    EXPECT_EQ(p.Level, 4);
    // Changes the record and tries both MaybeChanged and Quit; the file must stay as the first
    // game left it.
    p.Level = 3;
    Users().MaybeChanged();
    e().Quit();
    EXPECT_EQ(SaveText(), before);
    // A save that is refused for want of the lock counts as failed for the player as well.
    EXPECT_TRUE(Users().TakeSaveFailedNotice());
}

TEST_F(Player, TheGameHoldingTheFolderClearsTheTemporaryFilesOfKilledGames) {
    // Names as a save cut short would leave them, one for player.dt and one for the previous
    // record. The third file ends similarly but does not begin with player.dt, so it must survive.
    std::ofstream(SavePath() + ".tmp-a1b2c3") << "half";
    std::ofstream(SavePath() + ".previous.tmp-zz9") << "half";
    std::ofstream(dataDir() + "/other.tmp-keep") << "not ours";
    engine::EngineConfig config;
    // Clearing is tied to holding the folder: the temporary file of a game that is still running
    // must not be deleted from under it.
    config.oneGamePerDataDir = true;
    MakeEngine(config);
    Start();
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp-a1b2c3"));
    EXPECT_FALSE(fs::exists(SavePath() + ".previous.tmp-zz9"));
    EXPECT_TRUE(fs::exists(dataDir() + "/other.tmp-keep"));
}

}  // namespace
