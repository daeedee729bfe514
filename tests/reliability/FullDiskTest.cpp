// The game on a data folder with no room left: a small file system of its own (a tmpfs mounted
// in a private mount namespace by `unshare`), filled before the game starts. Skipped, with the
// reason, where the platform gives no such folder.
//
// Two records: a sound one, and one with a damaged member (which the game salvages and must
// then save). With the disk full the game neither crashes nor loses the record: the log file
// goes quiet with one line on the standard error, each save fails and is logged, the player is
// told once ("进度未能保存"), and player.dt stays as it was. Once there is room again the next
// start saves the record (the salvaged one) in full.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/PlayerRecordFile.h"
#include "support/EngineFixture.h"
#include "support/Spawn.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotice = "SaveFailedNotice/m_Notice";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell script; its exit status, or -1 when it could not start. Output to `out`.
int Shell(const std::vector<std::string>& words, const std::string& out) {
    const pid_t pid = testing_support::SpawnWithOutput(words, out);
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// In a private mount namespace: a small tmpfs on the data folder, the record put in, the rest
// filled; the game played with the first script; then the filler removed and the game started
// again with the second; what the folder held after each run copied out.
constexpr const char* kRun = R"(set -u
data=$1 out=$2 game=$3 full=$4 roomy=$5 record=$6
mount -t tmpfs -o size=512k,mode=700 stampshop-full "$data" || exit 97
cp "$record" "$data/player.dt"
dd if=/dev/zero of="$data/filler" bs=4096 2>/dev/null
"$game" --headless --seed 1 --data-dir "$data" --script "$full" --log-level info >"$out/full.txt" 2>&1
echo $? >"$out/full.status"
mkdir "$out/full" && cp -a "$data/." "$out/full/" 2>/dev/null; rm -f "$out/full/filler"
rm -f "$data/filler"
"$game" --headless --seed 1 --data-dir "$data" --script "$roomy" --log-level info >"$out/roomy.txt" 2>&1
echo $? >"$out/roomy.status"
mkdir "$out/roomy" && cp -a "$data/." "$out/roomy/"
)";

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string probe = scratch_.path() + "/probe.txt";
        if (Shell({"unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=64k none \"$1\"", "sh", mount_.path()}, probe) != 0)
            GTEST_SKIP() << "no small folder of its own here (unshare -rm and a tmpfs mount did not work: "
                         << ReadFile(probe) << ")";
        std::ostringstream full;
        full << "wait-log \"/progress=1\" 30s\n"
             // The start-up's own save failed: the player is told at once.
             << "wait-active " << kNotice << " 5s\n"
             << "click Canvas/RootC/SetUpWnd/m_SetUpButton\n"
             << "wait-active Canvas/RootC/SetUpWnd/m_DiBan/m_SoundButton 5s\n"
             << "click Canvas/RootC/SetUpWnd/m_DiBan/m_SoundButton\n"
             << "background\nforeground\n"
             << "wait 5s\nexpect-inactive " << kNotice << "\n"
             << "background\nforeground\nwait 10f\n"
             << "expect-inactive " << kNotice << "\n"
             << "quit\n";
        full_ = scratch_.Write("full.script", full.str());
        roomy_ = scratch_.Write("roomy.script", "wait-log \"/progress=1\" 30s\nwait 10f\nexpect-inactive " +
                                                    std::string(kNotice) + "\nquit\n");
    }

    // Plays both runs on this record; the files are then in out_/full, out_/roomy.
    void Play(const std::string& record) {
        const std::string file = scratch_.Write("record.json", record);
        const int status = Shell({"unshare", "-rm", "sh", "-c", kRun, "sh", mount_.path(), out_.path(), STAMPSHOP_GAME,
                                  full_, roomy_, file},
                                 out_.path() + "/shell.txt");
        ASSERT_EQ(status, 0) << ReadFile(out_.path() + "/shell.txt");
    }
    std::string Out(const std::string& name) const { return ReadFile(out_.path() + "/" + name); }
    // Damaged copies kept in a folder after a run.
    std::vector<std::string> Copies(const std::string& run) const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(out_.path() + "/" + run))
            if (entry.path().filename().string().rfind("player.dt.damaged-", 0) == 0) out.push_back(ReadFile(entry.path()));
        return out;
    }
    // The run with the disk full: no crash, the log quiet, the saves failed, the player told once.
    void FullRunWentAsItShould() {
        const std::string output = Out("full.txt");
        EXPECT_EQ(Out("full.status"), "0\n") << output;
        EXPECT_NE(output.find("the log goes on on the console only"), std::string::npos) << output;
        EXPECT_NE(output.find("player record not saved to"), std::string::npos) << output;
        EXPECT_NE(output.find("No space left on device"), std::string::npos) << output;
        size_t told = 0;
        for (size_t at = output.find("save notice shown: 进度未能保存"); at != std::string::npos;
             at = output.find("save notice shown", at + 1))
            ++told;
        EXPECT_EQ(told, 1u) << output;
    }

    testing_support::TempDir mount_{"full-disk-mount"};
    testing_support::TempDir out_{"full-disk-out"};
    testing_support::TempDir scratch_{"full-disk-scratch"};
    std::string full_, roomy_;
};

TEST_F(FullDisk, TheGameGoesOnTheRecordStaysAndThePlayerIsToldOnce) {
    Quillon::Core::UPlayer player;
    player.Id = "mine";
    player.Level = 5;
    player.Sound = false;
    const std::string record = Quillon::Core::WritePlayerRecord(player);
    Play(record);
    FullRunWentAsItShould();
    EXPECT_EQ(ReadFile(out_.path() + "/full/player.dt"), record);

    EXPECT_EQ(Out("roomy.status"), "0\n") << Out("roomy.txt");
    const auto saved = Quillon::Core::ReadPlayerRecord(ReadFile(out_.path() + "/roomy/player.dt"));
    EXPECT_EQ(saved.Level, 5);
    EXPECT_FALSE(saved.Sound);
}

TEST_F(FullDisk, ADamagedRecordIsReplacedOnlyOnceItsSalvagedFormIsWritten) {
    const std::string record = R"({"Id": "mine", "Level": 5, "Sound": false, "Vibrate": "no"})";
    Play(record);
    FullRunWentAsItShould();
    EXPECT_NE(Out("full.txt").find("holds no valid record"), std::string::npos) << Out("full.txt");
    EXPECT_EQ(ReadFile(out_.path() + "/full/player.dt"), record) << "the damaged record stays where it was";
    EXPECT_EQ(Copies("full"), std::vector<std::string>{record}) << "and its copy is kept with no room needed";

    EXPECT_EQ(Out("roomy.status"), "0\n") << Out("roomy.txt");
    const auto saved = Quillon::Core::ReadPlayerRecord(ReadFile(out_.path() + "/roomy/player.dt"));
    EXPECT_EQ(saved.Level, 5);
    EXPECT_FALSE(saved.Sound);
    EXPECT_TRUE(saved.Vibrate);
}

}  // namespace
