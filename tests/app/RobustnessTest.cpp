// The whole game, headless, against damaged input of every kind a player's machine can hold: a
// table, a scene, a window layout, a picture, a sound, the record, a script, the data folder.
// Each ends with a log line naming the file and what is wrong; the game goes on where it can
// (or says on screen that it cannot start, status 4); the player's record is never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// The player's progress before each run: level 5, sound off.
constexpr const char* kRecord = R"({"Id": "mine", "Level": 5, "MaxStage": 2, "Sound": false,
  "StageList": [{"Id": 1, "IsUnlock": true}, {"Id": 2, "IsUnlock": true}]})";

// Reads the bytes as they are. A file that cannot be opened gives an empty string, which a JSON
// parse in the caller then refuses.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first occurrence only. A fragment that is not found fails the test, so a probe whose
// shipped text has changed cannot go on unnoticed with undamaged input.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The shipped files are only read; a probe writes its changed copy under the same relative path in
// the extra asset folder.
std::string Shipped(const std::string& relative) { return ReadFile(std::string(STAMPSHOP_DEFAULT_ASSETS) + "/" + relative); }

// A folder no one may write in, root included where the file system allows it (the immutable
// flag); false when neither holds here.
bool MakeReadOnly(const std::string& dir) {
    // This replaces the whole mode, so no write bit is left. The execute bits stay, because
    // without them the files inside could not be opened at all.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Mode bits do not hold root back, so root needs the immutable flag as well.
    if (::geteuid() == 0) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            int flags = 0;
            // The present flags are read first and one is added, so the folder's other flags
            // survive the write.
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    }
    // Creating a file is the real answer: the calls above may fail quietly on a file system that
    // knows no such flag, and their results are not relied on.
    const std::string probe = dir + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    // The probe file is gone again by now, so the data folder holds only what the game or the test
    // put there.
    return false;
}

// Undoes MakeReadOnly, and does no harm to a folder that was never locked. The test calls it
// before looking at the record, and the fixture's destructor calls it again for a test that ended
// early.
void MakeWritable(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        // The flag has to go before the mode is changed, since an immutable folder refuses a
        // change of mode too.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    // Errors are collected instead of thrown because this also runs in a destructor, and because
    // the path may be missing or no folder by then.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
}

// A shipped table with one row changed, or a row left out.
std::string TableWith(const std::string& table, const std::string& from, const std::string& to) {
    // The text to change must match the shipped JSON to the letter, spaces included. As the first
    // match is the one changed, a value shared by several rows changes in the earliest of them.
    return Replaced(Shipped("Config/" + table + ".json"), from, to);
}
// Drops the row with that id and keeps the others in order. Each row must have an "id". An id that
// no row has leaves the table whole without a complaint here; the probe then fails on its expected
// status.
std::string TableWithout(const std::string& table, int id) {
    // The ordered kind of JSON keeps each row's members in their shipped order, so the missing row
    // is the only change in content.
    auto rows = nlohmann::ordered_json::parse(Shipped("Config/" + table + ".json"));
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    for (const auto& row : rows)
        if (row["id"] != id) kept.push_back(row);
    return kept.dump();
}

// A PNG whose header claims a picture of that size (the pixels that follow are no real picture).
std::string PngClaiming(uint32_t width, uint32_t height) {
    // The length is given because the text holds zero bytes, at which a plain string would end: 8
    // bytes of signature, 4 of length and 4 of chunk name make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xff);
    // With the two sizes of 4 bytes each, these 5 bytes make up the 13 (0x0d) that the chunk's
    // length announces.
    png += std::string("\x08\x06\0\0\0", 5);
    png += std::string(4, '\0');  // the header's checksum, which the size check comes before
    // A megabyte of filler follows, so the file is not simply too short. At four bytes a pixel,
    // 16384 by 16384 would need 1 GiB, which is why the size has to be refused from the header
    // alone.
    return png + std::string(1 << 20, 'x');
}

// One kind of damage and what the run must show for it. The test writes a good record, lets damage
// spoil something, runs the game, then compares the exit status, looks for the log line, checks
// whether the lobby was reached, and calls recordKept on the data folder.
struct Probe {
    const char* name;
    // Damages the input: the extra asset folder, the data folder, and the script (empty: none).
    std::function<void(const testing_support::TempDir& assets, const std::string& data, std::string& script)> damage;
    // The rows use 0 for a game that played on, 2 for a refused script and 4 for a game that could
    // not start.
    int status;                          // the app's exit status
    // An empty list asks for no line, for damage that the game is expected to get over without a
    // word.
    std::vector<std::string> logged;     // all in one log line: the file and what is wrong
    bool reachesTheGame;                 // the level-enter screen's scene is reached
    // Called once the folder is writable again, so it may also repair what damage did to the
    // folder.
    std::function<void(const std::string& data)> recordKept;  // the progress is still there
};

// The record as it was: level 5 in player.dt.
void RecordAsItWas(const std::string& data) {
    // A record that is missing or cut off makes the parse throw, which the test framework reports
    // as a failure.
    const auto saved = nlohmann::json::parse(ReadFile(data + "/player.dt"));
    // Two values are compared instead of the file's bytes, so a record that the game saved again
    // with other spacing or more members still passes.
    EXPECT_EQ(saved["Level"], 5);
    EXPECT_EQ(saved["Sound"], false);
}

// Each probe gets a fixture of its own with fresh folders, so no damage carries over to the next.
// The asset folder lies beside the shipped assets, and the data folder stands for the player's.
class Robust : public ::testing::TestWithParam<Probe> {
protected:
    Robust() { engine::log::SetConsoleLevel(engine::LogLevel::Error); }
    // This body runs before the folder members are destroyed, so a data folder still locked by a
    // probe can be emptied.
    ~Robust() override { MakeWritable(data_.path()); }

    testing_support::TempDir assets_{"robust-assets"};
    testing_support::TempDir data_{"robust-data"};
    testing_support::TempDir scratch_{"robust-scratch"};
};

// The steps come in a fixed order: record, damage, run, status, log, record. The checks after the
// run are expectations that do not stop the test, so one failing probe shows its status, its log
// lines and the state of its record together.
TEST_P(Robust, EndsWithAClearLineTheGameGoesOnWhereItCanAndTheRecordIsKept) {
    const Probe& p = GetParam();
    // The record is written before the damage, so a probe can overwrite or remove it. The unnamed
    // stream closes at the end of this statement, so the text is on disk by then.
    std::ofstream(data_.path() + "/player.dt") << kRecord;
    std::string script;
    p.damage(assets_, data_.path(), script);
    // A skip inside the damage function only returns from that function, so the test has to look
    // for it and leave by itself.
    if (::testing::Test::IsSkipped()) return;

    app::Options o;
    o.headless = true;
    o.dataDir = data_.path();
    o.seed = 3;
    o.logLevel = "error";
    o.seconds = 6;  // the splash, the load and the level-enter screen's first seconds
    // A file in this folder is expected to be read in place of the shipped one of the same name;
    // what a probe does not write comes from the shipped assets.
    o.assetRoots = {assets_.path()};
    o.script = script;
    // Captured lines outlive a run within the process, so without this a line from an earlier
    // probe could satisfy this one.
    engine::log::ClearCaptured();
    testing::internal::CaptureStderr();
    const int status = app::RunGame(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, p.status) << err;

    bool found = p.logged.empty();  // nothing to say: the game just plays on
    std::string lines;
    for (const auto& line : engine::log::Captured()) {
        // Damage must be reported as more than information, so an info line that happens to hold
        // the fragments does not count.
        if (line.level == engine::LogLevel::Info) continue;
        lines += line.text + "\n";
        bool all = true;
        // The fragments must meet in one line: a line naming the file and another naming the fault
        // would not tell the player which file is at fault.
        for (const std::string& fragment : p.logged) all = all && line.text.find(fragment) != std::string::npos;
        found = found || all;
    }
    // Here stderr is searched as a whole, so the fragments need not share a line as they must in
    // the log.
    if (p.status == 2) {  // the script is refused before the engine starts: the line is on stderr
        found = true;
        for (const std::string& fragment : p.logged) found = found && err.find(fragment) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no line with every one of the expected fragments among:\n" << lines << err;
    // Compared both ways: a game that should stop must not reach the lobby first, and one that
    // should go on must get there.
    EXPECT_EQ(engine::log::Contains("/progress=1"), p.reachesTheGame) << lines;
    // The folder is unlocked before recordKept, because some of those functions remove and create
    // things in it.
    MakeWritable(data_.path());
    p.recordKept(data_.path());
}

// The probes run from start-up content through tables and settings to the data folder and the
// script. A row with status 4 also expects "the game cannot start" in the same line as the file or
// table at fault.
const Probe kProbes[] = {
    {"DamagedTable",
     [](const auto& assets, const std::string&, std::string&) {
         // Half of the table still begins as proper JSON and breaks off in the middle, as after an
         // interrupted copy.
         const std::string table = Shipped("Config/cfg_ppunch.json");
         assets.Write("Config/cfg_ppunch.json", table.substr(0, table.size() / 2));
     },
     4, {"the game cannot start", "cfg_ppunch.json", "line"}, false, RecordAsItWas},
    {"TableWithABadValue",
     [](const auto& assets, const std::string&, std::string&) {
         // This reads as JSON and has the right type, so only the check of the value's range can
         // refuse it.
         assets.Write("Config/cfg_pcube.json", R"([{"id": 1, "cube_weight": -2}])");
     },
     4, {"the game cannot start", "cfg_pcube.json", "row 0", "cube_weight", "must be 0 or more"}, false, RecordAsItWas},
    {"TableOfBinaryGarbage",
     [](const auto& assets, const std::string&, std::string&) {
         // The length of 12 keeps the zero bytes in the text; without it the string would end at
         // the first one, after 8 bytes.
         assets.Write("Config/cfg_pconfig.json", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12));
     },
     4, {"the game cannot start", "cfg_pconfig.json", "line 1"}, false, RecordAsItWas},
    {"DamagedScene",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("Scenes/lobby.json", Shipped("Scenes/lobby.json").substr(0, 300));
     },
     4, {"the game cannot start", "scene 'lobby'", "lobby.json", "line"}, false, RecordAsItWas},
    {"SceneWithAnUnknownComponent",
     [](const auto& assets, const std::string&, std::string&) {
         // The JSON is whole, so the stop has to come from looking up the component's type.
         assets.Write("Scenes/lobby.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
     },
     4, {"the game cannot start", "lobby.json", "unknown component type \"Nope\""}, false, RecordAsItWas},
    {"LayoutWithAWindowLayerThatIsNone",
     [](const auto& assets, const std::string&, std::string&) {
         // A layer of 7 is a number like the shipped 3, so it passes the parse and fails only
         // against the known layers.
         assets.Write("UI/Windows/SetUpWnd.json", Replaced(Shipped("UI/Windows/SetUpWnd.json"), "\"CustomFlag\": 3",
                                                           "\"CustomFlag\": 7"));
     },
     4, {"the game cannot start", "SetUpWnd.json", "CustomFlag", "7 is no window layer"}, false, RecordAsItWas},
    {"DamagedLayout",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("UI/Windows/SetUpWnd.json", "{\"name\": "); },
     4, {"the game cannot start", "SetUpWnd.json", "line 1"}, false, RecordAsItWas},
    {"MissingPicture",
     [](const auto& assets, const std::string&, std::string&) {
         // The picture itself is untouched; the layout asks for one that does not exist, so the
         // line has to name the layout as well as the picture.
         assets.Write("UI/Windows/SetUpWnd.json", Replaced(Shipped("UI/Windows/SetUpWnd.json"), "Textures/UI/icon_gear",
                                                           "Textures/UI/icon_nowhere"));
     },
     4, {"the game cannot start", "SetUpWnd.json", "there is no resource \"Textures/UI/icon_nowhere\""}, false,
     RecordAsItWas},
    {"BrokenPicture",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Textures/UI/pill.png", "no picture here"); },
     4, {"the game cannot start", "pill.png", "not a PNG file"}, false, RecordAsItWas},
    {"PictureClaimingAHugeSize",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Textures/UI/pill.png", PngClaiming(16384, 16384)); },
     4, {"the game cannot start", "pill.png", "16384 x 16384 pixels is outside 1..4096"}, false, RecordAsItWas},
    {"BrokenSound",
     [](const auto& assets, const std::string&, std::string&) {
         // The text starts with the letters of a real sound file, so a look at the first four
         // bytes is not enough. A missing sound does not stop the game: status 0, and the lobby is
         // reached.
         assets.Write("Sounds/StreetAmbienceLoop.wav", "RIFF but not a sound");
     },
     0, {"StreetAmbienceLoop.wav", "not a WAV file", "the field stays empty"}, true, RecordAsItWas},
    // Broken shipped content on the way to the first screen: a clear stop, the record untouched.
    {"DamagedCanvas", [](const auto& assets, const std::string&, std::string&) { assets.Write("Canvas.json", "{\"name\": "); },
     4, {"the game cannot start", "Canvas.json", "line 1"}, false, RecordAsItWas},
    {"DamagedEventSystem",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("EventSystem.json", "[1, "); },
     4, {"the game cannot start", "EventSystem.json", "line 1"}, false, RecordAsItWas},
    {"DamagedEntryWindow",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("UI/Windows/EntryWnd.json", Shipped("UI/Windows/EntryWnd.json").substr(0, 200));
     },
     4, {"the game cannot start", "EntryWnd.json", "line"}, false, RecordAsItWas},
    {"DamagedSplashAnimation",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Skeletons/Splash.json", "{\"bones\": ["); },
     4, {"the game cannot start", "EntryWnd", "Skeletons/Splash", "Splash.json"}, false, RecordAsItWas},
    {"DamagedLevelEnterWindow",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("UI/Windows/LevelEnterWnd.json", Replaced(Shipped("UI/Windows/LevelEnterWnd.json"),
                                                                "\"CustomFlag\": 1", "\"CustomFlag\": 70"));
     },
     4, {"the game cannot start", "LevelEnterWnd.json", "70 is no window layer"}, false, RecordAsItWas},
    {"DamagedWorkshopWindow",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("UI/Windows/WorkshopWnd.json", "{\"name\": 3"); },
     4, {"the game cannot start", "WorkshopWnd.json", "line 1"}, false, RecordAsItWas},
    {"DamagedHintWindow",
     [](const auto& assets, const std::string&, std::string&) {
         // The window's own logic component gets an unknown name, so the layout parses but cannot
         // be built.
         assets.Write("UI/Windows/TipWnd.json", Replaced(Shipped("UI/Windows/TipWnd.json"), "UI_TipLogic", "UI_Nothing"));
     },
     4, {"the game cannot start", "TipWnd.json", "unknown component type \"UI_Nothing\""}, false, RecordAsItWas},
    {"DamagedHoldToPlayWindow",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("UI/Windows/HoldToPlayWnd.json", Shipped("UI/Windows/HoldToPlayWnd.json").substr(0, 400));
     },
     4, {"the game cannot start", "HoldToPlayWnd.json", "line"}, false, RecordAsItWas},
    {"DamagedLevelCompleteWindow",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("UI/Windows/LevelComWnd.json", "{}}"); },
     4, {"the game cannot start", "LevelComWnd.json", "line 1"}, false, RecordAsItWas},
    {"DamagedSaveNotice",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("UI/SaveFailedNotice.json", "{"); },
     4, {"the game cannot start", "SaveFailedNotice.json"}, false, RecordAsItWas},
    {"FirstSceneThatDoesNotRead",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Scenes/main.json", "{\"objects\": ["); },
     4, {"the game cannot start", "main.json", "line 1"}, false, RecordAsItWas},
    {"FirstSceneWithoutMainEntry",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Scenes/main.json", "{\"objects\": []}"); },
     4, {"the game cannot start", "\"main\" has no MainEntry"}, false, RecordAsItWas},
    {"FirstSceneWhoseMainEntryHasNoOverlay",
     [](const auto& assets, const std::string&, std::string&) {
         // Only the reference is taken out, so MainEntry is still found and the stop must name the
         // field it lacks, unlike the probe before, where the component itself is missing.
         assets.Write("Scenes/main.json", Replaced(Shipped("Scenes/main.json"),
                                                   R"({"type": "MainEntry", "FPS": {"ref": "FpsOverlay/FPS"}})",
                                                   R"({"type": "MainEntry"})"));
     },
     4, {"the game cannot start", "MainEntry", "\"FPS\""}, false, RecordAsItWas},
    // Tables whose rows or values the game cannot play with.
    {"StageNamingAnUnknownBoard",
     [](const auto& assets, const std::string&, std::string&) {
         // Both tables are sound on their own; the fault shows only when the stage's board numbers
         // are looked up in the board table.
         assets.Write("Config/cfg_pstage.json", TableWith("cfg_pstage", "\"cube_num\": \"1,5,1\"", "\"cube_num\": \"1,77,1\""));
     },
     4, {"the game cannot start", "cfg_pstage", "id 5", "\"77\"", "cfg_pcube does not have"}, false, RecordAsItWas},
    {"EmptyStageTable",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Config/cfg_pstage.json", "[]"); },
     4, {"the game cannot start", "cfg_pstage has no stages"}, false, RecordAsItWas},
    {"StageRowsWithoutAnId",
     [](const auto& assets, const std::string&, std::string&) {
         // With no id to name, the line has to point at the row by its position, counted from 0.
         assets.Write("Config/cfg_pstage.json", R"([{"cube_num": "1,1"}, {"cube_num": "1,2"}])");
     },
     4, {"the game cannot start", "cfg_pstage.json", "row 0", "\"id\" must be 1 or more"}, false, RecordAsItWas},
    {"MissingPressRow",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Config/cfg_ppunch.json", TableWithout("cfg_ppunch", 13)); },
     4, {"the game cannot start", "cfg_ppunch has no row 13"}, false, RecordAsItWas},
    {"MissingBoardRow",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Config/cfg_pcube.json", TableWithout("cfg_pcube", 2)); },
     4, {"the game cannot start", "cfg_pstage", "\"2\"", "cfg_pcube does not have"}, false, RecordAsItWas},
    {"PressThatNeverMovesTheBoard",
     [](const auto& assets, const std::string&, std::string&) {
         // Zero is no negative number, so a check for "0 or more" would let it through; this speed
         // must be above 0.
         assets.Write("Config/cfg_ppunch.json", TableWith("cfg_ppunch", "\"cube_move_speed\": 0.85", "\"cube_move_speed\": 0"));
     },
     4, {"the game cannot start", "cfg_ppunch.json", "row 0", "cube_move_speed", "must be above 0"}, false, RecordAsItWas},
    {"StrokeThatNeverEnds",
     [](const auto& assets, const std::string&, std::string&) {
         // 1e38 is positive, finite and within the range of a float, so only an upper limit can
         // refuse it.
         assets.Write("Config/cfg_ppunch.json", TableWith("cfg_ppunch", "\"BrushDownSpeed\": 0.18", "\"BrushDownSpeed\": 1e38"));
     },
     4, {"the game cannot start", "cfg_ppunch.json", "BrushDownSpeed", "not 1e+38"}, false, RecordAsItWas},
    {"BoardChangeThatNeverEnds",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("Config/cfg_pcube.json", TableWith("cfg_pcube", "\"change_cube_time\": 0.6", "\"change_cube_time\": 1e38"));
     },
     4, {"the game cannot start", "cfg_pcube.json", "change_cube_time", "not 1e+38"}, false, RecordAsItWas},
    // Settings are checked as the table loads, not when a level first reads them.
    {"SettingThatIsNoCount",
     [](const auto& assets, const std::string&, std::string&) {
         // Settings are stored as strings, so "abc" is as valid to the parser as "3" and fails
         // only when it is turned into a number. The key is part of the search text so that the
         // right row is changed.
         assets.Write("Config/cfg_pconfig.json", TableWith("cfg_pconfig", "\"LockPunchLevelTimes\", \"value\": \"3\"",
                                                           "\"LockPunchLevelTimes\", \"value\": \"abc\""));
     },
     4, {"the game cannot start", "cfg_pconfig.json", "LockPunchLevelTimes", "\"abc\"", "must be a whole number"}, false,
     RecordAsItWas},
    {"BoardCountThatIsNoNumber",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("Config/cfg_pconfig.json", TableWith("cfg_pconfig", "\"MinCubeCount\", \"value\": \"5\"",
                                                           "\"MinCubeCount\", \"value\": \"abc\""));
     },
     4, {"the game cannot start", "MinCubeCount", "\"abc\""}, false, RecordAsItWas},
    {"IdleTimeOutOfRange",
     [](const auto& assets, const std::string&, std::string&) {
         // The shipped value already carries the trailing f, so the sign is the only change: -6
         // lies below the 0.5 seconds allowed.
         assets.Write("Config/cfg_pconfig.json", TableWith("cfg_pconfig", "\"NoOperationTime\", \"value\": \"6f\"",
                                                           "\"NoOperationTime\", \"value\": \"-6f\""));
     },
     4, {"the game cannot start", "NoOperationTime", "\"-6f\"", "seconds from 0.5 to 3600"}, false, RecordAsItWas},
    {"SettingMissing",
     [](const auto& assets, const std::string&, std::string&) {
         // The table keeps its number of rows but one key is misspelt, so the line must name the
         // setting that was looked for, not the one found.
         assets.Write("Config/cfg_pconfig.json", TableWith("cfg_pconfig", "\"key\": \"StarCount\"", "\"key\": \"StarCounts\""));
     },
     4, {"the game cannot start", "cfg_pconfig has no row for the setting StarCount"}, false, RecordAsItWas},
    // Counts far past what a board holds are bounded where they are read, and the level plays.
    {"BoardWithAHugeObstacleCount",
     [](const auto& assets, const std::string&, std::string& script) {
         // Both counts fit in a 32-bit integer, so they are read without an error and must be cut
         // to the limit of 50 afterwards.
         assets.Write("Model/Stage/Stage1.json", Replaced(Shipped("Model/Stage/Stage1.json"),
                                                          R"("HiderVer": {"MaxCount": 0, "MinCount": 0})",
                                                          R"("HiderVer": {"MaxCount": 2000000000, "MinCount": 1900000000})"));
         // The script clicks through into the workshop, because reaching the lobby alone would not
         // show that a level plays with this board.
         script = assets.Write("run.script", "wait-active Canvas/RootA/LevelEnterWnd/m_ButtonPanel 10s\n"
                                             "click Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_Button\n"
                                             "wait-active Canvas/RootA/WorkshopWnd/btn 10s\n");
     },
     0, {"HiderVer.MaxCount 2000000000 is more than 50"}, true, RecordAsItWas},
    // A record naming a press head the tables do not have: the head of a new player, and the
    // order button still leads into the workshop.
    {"RecordNamingAnUnknownPressHead",
     [](const auto& assets, const std::string& data, std::string& script) {
         // The good record is replaced by one that is valid in form and names head 999 both as
         // owned and as used.
         std::ofstream(data + "/player.dt", std::ios::trunc)
             << R"({"Id": "mine", "Level": 5, "Sound": false, "usedPunchId": 999, "PunchList": [{"Id": 999, "User": 1}]})";
         script = assets.Write("run.script", "wait-active Canvas/RootA/LevelEnterWnd/m_ButtonPanel 10s\n"
                                             "click Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_Button\n"
                                             "wait-active Canvas/RootA/WorkshopWnd/btn 10s\n");
     },
     0, {"player.dt", "member usedPunchId names press head 999, which the tables do not have"}, true,
     [](const std::string& data) {
         RecordAsItWas(data);
         // The saved file must hold the replacement, head 1, and not just the running game.
         EXPECT_EQ(nlohmann::json::parse(ReadFile(data + "/player.dt"))["usedPunchId"], 1);
     }},
    // Pipes and links in the data folder under the names of the game's files: nothing hangs,
    // nothing is written through a link.
    {"LogFileThatIsAPipe",
     [](const auto&, const std::string& data, std::string&) { ASSERT_EQ(::mkfifo((data + "/stampshop.log").c_str(), 0644), 0); },
     0, {"stampshop.log", "not a regular file but a pipe", "the console only"}, true, RecordAsItWas},
    {"LogFileThatIsALink",
     [](const auto& assets, const std::string& data, std::string&) {
         // The link's target lies outside the data folder and stands for some other file of the
         // player's.
         const std::string victim = assets.Write("victim.txt", "mine");
         fs::create_symlink(victim, data + "/stampshop.log");
     },
     0, {"stampshop.log", "is a link"}, true,
     [](const std::string& data) {
         RecordAsItWas(data);
         // Reading the link throws if it is no link any more, so this also asks that the game left
         // it in place, besides leaving the target's text alone.
         EXPECT_EQ(ReadFile(fs::read_symlink(data + "/stampshop.log").string()), "mine");
     }},
    {"TemporaryRecordThatIsAPipe",
     [](const auto&, const std::string& data, std::string&) { ASSERT_EQ(::mkfifo((data + "/player.dt.tmp").c_str(), 0644), 0); },
     0, {}, true, RecordAsItWas},
    {"TemporaryRecordThatIsALink",
     [](const auto& assets, const std::string& data, std::string&) {
         const std::string victim = assets.Write("victim.txt", "mine");
         // The temporary name is already taken by a link, yet the record must stay readable and
         // the link's target unwritten, with no log line asked for.
         fs::create_symlink(victim, data + "/player.dt.tmp");
     },
     0, {}, true,
     [](const std::string& data) {
         RecordAsItWas(data);
         EXPECT_EQ(ReadFile(fs::read_symlink(data + "/player.dt.tmp").string()), "mine");
     }},
    {"DeviceIdentifierThatIsAPipe",
     [](const auto&, const std::string& data, std::string&) {
         fs::remove(data + "/player.dt");  // a new player asks for the identifier
         ASSERT_EQ(::mkfifo((data + "/device-id").c_str(), 0644), 0);
     },
     0, {"device identifier", "device-id", "not a regular file but a pipe"}, true,
     [](const std::string& data) {
         // By now the pipe must have given way to a regular file, as opening a pipe that nobody
         // writes to would wait here. The last character of the file is not part of the
         // identifier, so it is cut off before comparing.
         const std::string id = ReadFile(data + "/device-id");
         EXPECT_EQ(nlohmann::json::parse(ReadFile(data + "/player.dt"))["Id"], id.substr(0, id.size() - 1));
     }},
    {"DamagedRecord",
     [](const auto&, const std::string& data, std::string&) {
         // 9.0 equals a whole number but is written as a fraction, which JSON keeps apart from an
         // integer, so the member is refused by its type.
         std::ofstream(data + "/player.dt", std::ios::trunc) << R"({"Id": "mine", "Level": 9.0, "Sound": false})";
     },
     0, {"player.dt", "holds no valid record", "member Level must be a 64-bit integer"}, true,
     [](const std::string& data) {
         EXPECT_EQ(nlohmann::json::parse(ReadFile(data + "/player.dt"))["Sound"], false);  // salvaged
         bool copy = false;
         // The copy's name is left open: any file in the folder will do that still has "9.0" in
         // its text, which a record saved again with an integer would not.
         for (const auto& entry : fs::directory_iterator(data))
             copy = copy || ReadFile(entry.path().string()).find("9.0") != std::string::npos;
         EXPECT_TRUE(copy) << "the damaged record is kept";
     }},
    {"RecordThatIsAFolder",
     [](const auto&, const std::string& data, std::string&) {
         fs::remove(data + "/player.dt");
         fs::create_directory(data + "/player.dt");
         // The file inside keeps the folder from being empty, so it cannot be removed as an empty
         // one, and shows afterwards whether its content was touched.
         std::ofstream(data + "/player.dt/inside") << "mine";
     },
     0, {"player.dt", "cannot be read", "not a regular file"}, true,
     [](const std::string& data) { EXPECT_EQ(ReadFile(data + "/player.dt/inside"), "mine"); }},
    {"ReadOnlyDataFolder",
     [](const auto&, const std::string& data, std::string&) {
         // The skip is decided by the trial write and not by the user or system, so the probe runs
         // wherever the lock really holds.
         if (!MakeReadOnly(data)) GTEST_SKIP() << "this file system lets anyone write into a read-only folder";
     },
     0, {"player record not saved to", "player.dt"}, true, RecordAsItWas},
    {"MissingDataFolder",
     [](const auto&, const std::string& data, std::string&) {
         // A plain file now has the folder's name, so creating the folder must fail, and the game
         // still has to reach the lobby without a place to save.
         fs::remove_all(data);
         std::ofstream(data) << "a file where the folder should be";
     },
     0, {"the data directory", "cannot be created"}, true,
     [](const std::string& data) {
         EXPECT_EQ(ReadFile(data), "a file where the folder should be");
         // The file has to be unchanged first; then the folder is put back, so that the fixture
         // ends with the kind of path it started with.
         fs::remove(data);
         fs::create_directory(data);
     }},
    {"ScriptThatIsAFolder",
     [](const auto& assets, const std::string&, std::string& script) { script = assets.path(); },
     2, {"is not a regular file"}, false, RecordAsItWas},
    {"ScriptWithAnInfiniteTimeScale",
     [](const auto& assets, const std::string&, std::string& script) {
         // The word reads as a number in common parsers, so it needs a check of its own. It is
         // refused as the script is read, before the wait on the first line runs.
         script = assets.Write("run.script", "wait 1f\ntimescale inf\n");
     },
     2, {"script:2:", "is not a finite time scale"}, false, RecordAsItWas},
    {"ScriptWithNestedRoundsOfLogs",
     [](const auto& assets, const std::string&, std::string& script) {
         // The loops ask for 100000 times 100000, or ten billion, log lines. The game must still
         // get its frames, reach the lobby and end with status 0.
         script = assets.Write("run.script", "repeat 100000\n  repeat 100000\n    log \"round\"\n  end\nend\n");
     },
     0, {}, true, RecordAsItWas},
    {"ScriptWithAByteOrderMark",
     [](const auto& assets, const std::string&, std::string& script) {
         // The three bytes in front must be skipped, or the first command would not be recognised
         // and the run would end with status 2.
         script = assets.Write("run.script", "\xEF\xBB\xBFwait-log \"/progress=1\" 10s\n");
     },
     0, {}, true, RecordAsItWas},
    {"ScriptWithAKeyThatIsNone",
     [](const auto& assets, const std::string&, std::string& script) {
         // Key names are checked while the script is read, so the run ends with status 2 and the
         // line's number instead of failing in the middle of play.
         script = assets.Write("run.script", "wait 1f\nkey down nosuchkey\n");
     },
     2, {"script:2:", "\"nosuchkey\" is no key"}, false, RecordAsItWas},
};

// Each probe's name becomes part of its test's name, so the names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Probes, Robust, ::testing::ValuesIn(kProbes),
                         [](const auto& probe) { return std::string(probe.param.name); });

}  // namespace
