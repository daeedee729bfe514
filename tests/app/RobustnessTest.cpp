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

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string and no error, so callers notice it only through what they do with the text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first occurrence only. A missing pattern fails the test, because the probe would
// otherwise run on an undamaged file and prove nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Reads the asset from the default folder fixed at build time, so that a probe damages a copy and
// leaves the shipped file alone.
std::string Shipped(const std::string& relative) { return ReadFile(std::string(STAMPSHOP_DEFAULT_ASSETS) + "/" + relative); }

// A folder no one may write in, root included where the file system allows it (the immutable
// flag); false when neither holds here.
bool MakeReadOnly(const std::string& dir) {
    // Reading and entering stay allowed for everyone: the game must still be able to load the
    // record from the folder, and only writing is to fail.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root is not held back by permission bits, so it needs the immutable flag as well. Not every
    // file system supports the flag; a failure here is passed over because the probe below decides
    // the outcome.
    if (::geteuid() == 0) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            // The present flags are read first and the new one is added to them, so that the
            // folder's other flags survive the write.
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    }
    // Tries a real write instead of trusting the calls above. If the file can be created, the
    // folder is not read-only and the probe file is removed again.
    const std::string probe = dir + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

// Undoes MakeReadOnly and may be called repeatedly, also on a folder that was never locked. The
// immutable flag has to go first, since permissions cannot be changed while it is set.
void MakeWritable(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    // The error code overload keeps this from throwing on a failed change, which matters because
    // the fixture's destructor calls it.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
}

// One row of the table: how to spoil the input, and what the run must then show. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Probe {
    const char* name;
    // Damages the input: the extra asset folder, the data folder, and the script (empty: none).
    std::function<void(const testing_support::TempDir& assets, const std::string& data, std::string& script)> damage;
    // In the rows below, 0 is a run that goes on to its time limit, 4 a game that cannot start,
    // and 2 a script that is refused.
    int status;                          // the app's exit status
    std::vector<std::string> logged;     // all in one log line: the file and what is wrong
    bool reachesTheGame;                 // the level-enter screen's scene is reached
    std::function<void(const std::string& data)> recordKept;  // the progress is still there
};

// The record as it was: level 5 in player.dt.
void RecordAsItWas(const std::string& data) {
    // An empty or broken file makes the parse throw, which fails the test as well, so a lost
    // record cannot pass unnoticed.
    const auto saved = nlohmann::json::parse(ReadFile(data + "/player.dt"));
    EXPECT_EQ(saved["Level"], 5);
    EXPECT_EQ(saved["Sound"], false);
}

class Robust : public ::testing::TestWithParam<Probe> {
protected:
    Robust() { engine::log::SetConsoleLevel(engine::LogLevel::Error); }
    // A destructor's body runs before the members are destroyed, so data_ is writable again by the
    // time its own clean-up comes. This also covers a test that was skipped or stopped early.
    ~Robust() override { MakeWritable(data_.path()); }

    // Holds just the files a probe writes. A file here stands in for the shipped one of the same
    // relative path, and the rest still comes from the shipped assets.
    testing_support::TempDir assets_{"robust-assets"};
    testing_support::TempDir data_{"robust-data"};
    testing_support::TempDir scratch_{"robust-scratch"};
};

// The order matters: the good record is written first so that a probe can spoil or remove it, then
// comes the damage, then the run, and the record is looked at last.
TEST_P(Robust, EndsWithAClearLineTheGameGoesOnWhereItCanAndTheRecordIsKept) {
    const Probe& p = GetParam();
    // The stream is a temporary, so the record is flushed and closed at the end of this statement,
    // before the probe touches it.
    std::ofstream(data_.path() + "/player.dt") << kRecord;
    std::string script;
    p.damage(assets_, data_.path(), script);
    // GTEST_SKIP inside a probe returns only from that lambda, so the test body has to ask for
    // itself whether to stop.
    if (::testing::Test::IsSkipped()) return;

    app::Options o;
    o.headless = true;
    o.dataDir = data_.path();
    o.seed = 3;
    o.logLevel = "error";
    o.seconds = 6;  // the splash, the load and the level-enter screen's first seconds
    o.assetRoots = {assets_.path()};
    o.script = script;
    // The captured log outlives a single run; without this, a line from an earlier probe could
    // satisfy the search below.
    engine::log::ClearCaptured();
    testing::internal::CaptureStderr();
    const int status = app::RunGame(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, p.status) << err;

    bool found = false;
    std::string lines;
    for (const auto& line : engine::log::Captured()) {
        // The complaint must be a warning or an error. An Info line with the same words does not
        // count.
        if (line.level == engine::LogLevel::Info) continue;
        lines += line.text + "\n";
        // Starts afresh for each line while found stays set once true, so fragments spread over
        // several lines do not add up to a match.
        bool all = true;
        for (const std::string& fragment : p.logged) all = all && line.text.find(fragment) != std::string::npos;
        found = found || all;
    }
    // Here the fragments are looked for in stderr as a whole, and the result of the log search is
    // replaced.
    if (p.status == 2) {  // the script is refused before the engine starts: the line is on stderr
        found = true;
        for (const std::string& fragment : p.logged) found = found && err.find(fragment) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no line with every one of the expected fragments among:\n" << lines << err;
    // Checked both ways: a run that should stop early must not have got as far as this line
    // either.
    EXPECT_EQ(engine::log::Contains("/progress=1"), p.reachesTheGame) << lines;
    // The check of the record may remove and create entries in the folder, so the lock has to be
    // lifted first.
    MakeWritable(data_.path());
    p.recordKept(data_.path());
}

const Probe kProbes[] = {
    {"DamagedTable",
     [](const auto& assets, const std::string&, std::string&) {
         // Half of a valid table, so the text breaks off in the middle and the parser has a line
         // to name.
         const std::string table = Shipped("Config/cfg_ppunch.json");
         assets.Write("Config/cfg_ppunch.json", table.substr(0, table.size() / 2));
     },
     4, {"the game cannot start", "cfg_ppunch.json", "line"}, false, RecordAsItWas},
    {"TableWithABadValue",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("Config/cfg_pcube.json", R"([{"id": 1, "cube_weight": -2}])");
     },
     4, {"the game cannot start", "cfg_pcube.json", "row 0", "cube_weight", "must be 0 or more"}, false, RecordAsItWas},
    {"TableOfBinaryGarbage",
     [](const auto& assets, const std::string&, std::string&) {
         // The length is given because the bytes contain zeros; without it the string would end at
         // the first of them.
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
         // This is well-formed JSON, so the fault shows up only when the component's type is
         // looked up, not while parsing.
         assets.Write("Scenes/lobby.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
     },
     4, {"the game cannot start", "lobby.json", "unknown component type \"Nope\""}, false, RecordAsItWas},
    {"LayoutWithAWindowLayerThatIsNone",
     [](const auto& assets, const std::string&, std::string&) {
         // Still well-formed, with only the layer number out of range. A faulty window layout is
         // reported but does not stop the game, unlike a faulty scene.
         assets.Write("UI/Windows/SetUpWnd.json", Replaced(Shipped("UI/Windows/SetUpWnd.json"), "\"CustomFlag\": 3",
                                                           "\"CustomFlag\": 7"));
     },
     0, {"SetUpWnd.json", "CustomFlag", "7 is no window layer"}, true, RecordAsItWas},
    {"DamagedLayout",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("UI/Windows/SetUpWnd.json", "{\"name\": "); },
     0, {"SetUpWnd.json", "line 1"}, true, RecordAsItWas},
    {"MissingPicture",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("UI/Windows/SetUpWnd.json", Replaced(Shipped("UI/Windows/SetUpWnd.json"), "Textures/UI/icon_gear",
                                                           "Textures/UI/icon_nowhere"));
     },
     0, {"SetUpWnd.json", "there is no resource \"Textures/UI/icon_nowhere\""}, true, RecordAsItWas},
    {"BrokenPicture",
     [](const auto& assets, const std::string&, std::string&) { assets.Write("Textures/UI/pill.png", "no picture here"); },
     0, {"pill.png", "not a PNG file", "the field stays empty"}, true, RecordAsItWas},
    {"BrokenSound",
     [](const auto& assets, const std::string&, std::string&) {
         assets.Write("Sounds/StreetAmbienceLoop.wav", "RIFF but not a sound");
     },
     0, {"StreetAmbienceLoop.wav", "not a WAV file", "the field stays empty"}, true, RecordAsItWas},
    {"DamagedRecord",
     [](const auto&, const std::string& data, std::string&) {
         // 9.0 is a whole number in value but is written as a floating-point one, so Level is
         // refused as an integer. Sound is valid and must survive.
         std::ofstream(data + "/player.dt", std::ios::trunc) << R"({"Id": "mine", "Level": 9.0, "Sound": false})";
     },
     0, {"player.dt", "holds no valid record", "member Level must be a 64-bit integer"}, true,
     [](const std::string& data) {
         EXPECT_EQ(nlohmann::json::parse(ReadFile(data + "/player.dt"))["Sound"], false);  // salvaged
         // The name of the kept copy is not assumed: any file in the folder that still contains
         // "9.0" will do.
         bool copy = false;
         for (const auto& entry : fs::directory_iterator(data))
             copy = copy || ReadFile(entry.path().string()).find("9.0") != std::string::npos;
         EXPECT_TRUE(copy) << "the damaged record is kept";
     }},
    {"RecordThatIsAFolder",
     [](const auto&, const std::string& data, std::string&) {
         // The file inside shows afterwards that the game neither deleted nor replaced the folder
         // that sits in the record's place.
         fs::remove(data + "/player.dt");
         fs::create_directory(data + "/player.dt");
         std::ofstream(data + "/player.dt/inside") << "mine";
     },
     0, {"player.dt", "cannot be read", "not a regular file"}, true,
     [](const std::string& data) { EXPECT_EQ(ReadFile(data + "/player.dt/inside"), "mine"); }},
    {"ReadOnlyDataFolder",
     [](const auto&, const std::string& data, std::string&) {
         if (!MakeReadOnly(data)) GTEST_SKIP() << "this file system lets anyone write into a read-only folder";
     },
     0, {"player record not saved to", "player.dt"}, true, RecordAsItWas},
    {"MissingDataFolder",
     [](const auto&, const std::string& data, std::string&) {
         // With a plain file at this path no directory can be created there, not even by root, so
         // the probe needs no permissions.
         fs::remove_all(data);
         std::ofstream(data) << "a file where the folder should be";
     },
     0, {"the data directory", "cannot be created"}, true,
     [](const std::string& data) {
         // The file must be left as it was. A folder is then put back at the path, so that the
         // fixture ends with the kind of entry it began with.
         EXPECT_EQ(ReadFile(data), "a file where the folder should be");
         fs::remove(data);
         fs::create_directory(data);
     }},
    {"ScriptThatIsAFolder",
     [](const auto& assets, const std::string&, std::string& script) { script = assets.path(); },
     2, {"is not a regular file"}, false, RecordAsItWas},
    {"ScriptWithAnInfiniteTimeScale",
     [](const auto& assets, const std::string&, std::string& script) {
         // Write returns the path of the new file, which becomes the script. The bad command
         // stands on its second line to match "script:2:".
         script = assets.Write("run.script", "wait 1f\ntimescale inf\n");
     },
     2, {"script:2:", "is not a finite time scale"}, false, RecordAsItWas},
};

// Names each test after its row, so a failure reads as the kind of damage and not as an index.
INSTANTIATE_TEST_SUITE_P(Probes, Robust, ::testing::ValuesIn(kProbes),
                         [](const auto& probe) { return std::string(probe.param.name); });

}  // namespace
