// The built game, headless, killed with SIGKILL at random moments (no quit handling, nothing
// flushed) while it saves the record again and again, then started again on the same data folder,
// 200 times over. After every kill player.dt must read strictly as a whole record, still be the
// player we started with, and hold the last save the game reported or the one it was making.
//
// How the saves are counted: each step of the script flips one settings switch (Sound on odd
// steps, Vibrate on even ones) and sends the game to the background and back, whose pause
// handling saves; then it logs "script: saved N". The two switches walk a four-state cycle in
// which the states one step behind and two steps ahead or behind all differ from the last logged
// state and the one after it, so a record that went back by one or two saves is seen. The marks
// reach the output file line by line (the console log is flushed per line), so after a kill the
// last mark found is a save that was complete.
//
// The moments are drawn from a fixed seed over the length of one whole run measured first, so
// they fall across the start-up (which saves too) and the steps alike on a fast or a slow build;
// the verdict does not depend on where they fall.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/PlayerRecordFile.h"
#include "support/EngineFixture.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kSetUp = "Canvas/RootC/SetUpWnd";
constexpr int kSteps = 82;  // saves of one run after its start-up: 41 flips of each switch
constexpr int kKills = 200;
constexpr int64_t kStartTime = 1700000000;  // the player's creation time: a new player would differ
constexpr int kLevel = 5;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string KillScript() {
    std::ostringstream s;
    s << "wait-active " << kSetUp << "/m_SetUpButton 60s\n"
      << "click " << kSetUp << "/m_SetUpButton\n"
      << "wait-active " << kSetUp << "/m_DiBan/m_SoundButton 5s\n";
    for (int i = 1; i <= kSteps; ++i)
        s << "click " << kSetUp << (i % 2 ? "/m_DiBan/m_SoundButton" : "/m_DiBan/m_VibrateButton") << "\n"
          << "background\nforeground\nlog \"saved " << i << "\"\n";
    s << "quit\n";
    return s.str();
}

struct Switches {
    bool sound = true, vibrate = true;
    bool operator==(const Switches&) const = default;
    // The switches after `steps` more steps of the script.
    Switches After(int steps) const { return {sound != bool((steps + 1) / 2 % 2), vibrate != bool(steps / 2 % 2)}; }
    std::string Text() const { return std::string("Sound ") + (sound ? "on" : "off") + ", Vibrate " + (vibrate ? "on" : "off"); }
};

// The highest N of a complete "script: saved N" line; 0 before the first.
int LastSave(const std::string& output) {
    int last = 0;
    const std::string mark = "script: saved ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const size_t end = output.find('\n', at);
        if (end == std::string::npos) break;
        last = std::max(last, std::stoi(output.substr(at + mark.size(), end - at - mark.size())));
    }
    return last;
}

// Lines the game logged as errors (the console pattern puts the level after the time).
std::string ErrorLines(const std::string& output) {
    std::istringstream in(output);
    std::string line, errors;
    while (std::getline(in, line))
        if (line.find("] error ") != std::string::npos || line.find("ERROR: ") != std::string::npos) errors += line + "\n";
    return errors;
}

class KilledGame : public ::testing::Test {
protected:
    KilledGame() {
        script_ = scratch_.Write("kill.script", KillScript());
        out_ = scratch_.path() + "/out.txt";
        Quillon::Core::UPlayer player;
        player.Id = "mine";
        player.StartTime = kStartTime;
        player.Level = kLevel;
        std::ofstream(Record()) << Quillon::Core::WritePlayerRecord(player);
    }

    std::string Record() const { return data_.path() + "/player.dt"; }

    pid_t Spawn() {
        const std::vector<std::string> args = {STAMPSHOP_GAME, "--headless", "--data-dir", data_.path(), "--seed", "7",
                                               "--script", script_, "--log-level", "info"};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, STAMPSHOP_GAME, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(error, 0) << "cannot start " << STAMPSHOP_GAME << ": " << std::strerror(error);
        return error == 0 ? pid : -1;
    }

    // The record on disk, read strictly; fails the test when it is missing or not a whole record.
    std::optional<Quillon::Core::UPlayer> OnDisk(const std::string& when) {
        if (!fs::is_regular_file(Record())) {
            ADD_FAILURE() << when << ": player.dt is gone";
            return std::nullopt;
        }
        const std::string text = ReadFile(Record());
        try {
            Quillon::Core::UPlayer p = Quillon::Core::ReadPlayerRecord(text);
            EXPECT_EQ(p.Id, "mine") << when;
            EXPECT_EQ(p.StartTime, kStartTime) << when << ": the player was replaced by a new one";
            EXPECT_EQ(p.Level, kLevel) << when;
            EXPECT_FALSE(p.StageList.empty()) << when;
            return p;
        } catch (const std::exception& e) {
            ADD_FAILURE() << when << ": player.dt holds no valid record (" << e.what() << "):\n" << text;
            return std::nullopt;
        }
    }

    // No copy of a damaged record: the game never found a torn one at its start.
    void NoDamagedCopy(const std::string& when) {
        for (const auto& entry : fs::directory_iterator(data_.path()))
            EXPECT_EQ(entry.path().filename().string().find("player.dt.damaged"), std::string::npos)
                << when << ": " << entry.path() << "\n" << ReadFile(out_);
    }

    testing_support::TempDir data_{"killed-data"};
    testing_support::TempDir scratch_{"killed-scratch"};
    std::string script_, out_;
};

TEST_F(KilledGame, RecordIsWholeAndAtMostTheSaveUnderWayBehindAfterEveryKill) {
    // One whole run first: it shows the script works and gives the span the kills are drawn over.
    Switches start;
    const auto begin = Clock::now();
    const pid_t first = Spawn();
    ASSERT_GT(first, 0);
    while (LastSave(ReadFile(out_)) < kSteps && Clock::now() - begin < std::chrono::minutes(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double span = std::chrono::duration<double>(Clock::now() - begin).count();
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    const std::string firstOutput = ReadFile(out_);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << firstOutput;
    ASSERT_EQ(LastSave(firstOutput), kSteps) << firstOutput;
    EXPECT_EQ(ErrorLines(firstOutput), "");
    auto record = OnDisk("after the whole run");
    ASSERT_TRUE(record);
    Switches now{record->Sound, record->Vibrate};
    ASSERT_EQ(now, start.After(kSteps)) << now.Text();

    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> moment(0.0, span * 1.05);
    int beforeAnySave = 0, halfDone = 0, endedFirst = 0, caughtMidSave = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        const Switches before = now;
        const double after = moment(random);
        const std::string when = "kill " + std::to_string(kill) + " after " + std::to_string(after) + " s";
        const pid_t pid = Spawn();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string output = ReadFile(out_);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << when << "\n" << output;
            ++endedFirst;
        }
        EXPECT_EQ(ErrorLines(output), "") << when;
        NoDamagedCopy(when);
        if (fs::exists(Record() + ".tmp")) ++halfDone;

        record = OnDisk(when);
        ASSERT_TRUE(record) << output;
        now = {record->Sound, record->Vibrate};
        const int saved = LastSave(output);
        if (saved == 0) ++beforeAnySave;
        // The last save reported, or the next one if it was complete before its mark.
        const bool atLast = now == before.After(saved);
        const bool atNext = saved < kSteps && now == before.After(saved + 1);
        if (atNext) ++caughtMidSave;
        ASSERT_TRUE(atLast || atNext) << when << ": the record holds " << now.Text() << " after save " << saved
                                      << " of this run, which began at " << before.Text() << "\n"
                                      << output;
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("%d kills over %.2f s runs: %d before the first step's save, %d between a save and its mark, "
                "%d left a save half done (player.dt.tmp found), %d runs ended before the kill\n",
                kKills, span, beforeAnySave, caughtMidSave, halfDone, endedFirst);
}

}  // namespace
