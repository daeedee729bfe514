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
#include <algorithm>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/PlayerRecordFile.h"
#include "support/EngineFixture.h"
#include "support/Spawn.h"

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

// The headless game on the data folder with the script, its output (both streams) to `out`.
pid_t SpawnGame(const std::string& data, const std::string& seed, const std::string& script, const std::string& out) {
    const std::vector<std::string> args = {STAMPSHOP_GAME, "--headless", "--data-dir", data, "--seed", seed,
                                           "--script", script, "--log-level", "info"};
    int error = 0;
    const pid_t pid = testing_support::SpawnWithOutput(args, out, &error);
    EXPECT_EQ(error, 0) << "cannot start " << STAMPSHOP_GAME << ": " << std::strerror(error);
    return pid;
}

// The record every game here starts from: level kLevel, begun at kStartTime.
void WriteStartingRecord(const std::string& path) {
    Quillon::Core::UPlayer player;
    player.Id = "mine";
    player.StartTime = kStartTime;
    player.Level = kLevel;
    std::ofstream(path) << Quillon::Core::WritePlayerRecord(player);
}

class KilledGame : public ::testing::Test {
protected:
    KilledGame() {
        script_ = scratch_.Write("kill.script", KillScript());
        out_ = scratch_.path() + "/out.txt";
        WriteStartingRecord(Record());
    }

    std::string Record() const { return data_.path() + "/player.dt"; }

    pid_t Spawn() { return SpawnGame(data_.path(), "7", script_, out_); }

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
        for (const auto& entry : fs::directory_iterator(data_.path()))
            if (entry.path().filename().string().rfind("player.dt.tmp-", 0) == 0) {
                ++halfDone;
                break;
            }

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
                "%d left a save half done (a temporary file found), %d runs ended before the kill\n",
                kKills, span, beforeAnySave, caughtMidSave, halfDone, endedFirst);
}

// Two games started together on one data folder, both saving often, each killed at its own
// random moment, 100 times over: one wins levels and saves after each ("script: won" is logged
// after the save of the win and of the background that follows it); the other flips a settings
// switch and goes to the background until it is killed, saving the record it read at its start
// again and again. One game
// holds the folder and plays; the other says so and ends without writing. After every round
// player.dt reads strictly as the same player, and its level is never behind the furthest win:
// the level it held when the round began plus the wins reported in it. (Without the lock the
// second game writes its older level back over the won ones.)
class TwoGames : public ::testing::Test {
protected:
    static constexpr int kRounds = 100;
    static constexpr int kLevels = 3;
    static constexpr int kFlips = 100000;  // more than any round lasts
    enum Game { kWinner = 0, kSaver = 1 };

    TwoGames() {
        std::ostringstream win, save;
        const std::string enter = "Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn";
        win << "wait-log \"/progress=1\" 30s\n"
            << "repeat " << kLevels << "\n"
            << "  wait-active " << enter << " 60s\n  click " << enter << "\n"
            << "  wait-active Canvas/RootA/WorkshopWnd/btn 10s\n"
            << "  until-active Canvas/RootA/LevelComWnd 600s\n"
            << "    key down space\n    wait 1.25s\n    key up space\n    wait 0.25s\n  end\n"
            << "  wait-active Canvas/RootA/LevelComWnd/m_BtnRec 60s\n  click Canvas/RootA/LevelComWnd/m_BtnRec\n"
            << "  wait-active Canvas/RootA/LevelEnterWnd 5s\n"
            << "  background\n  foreground\n  log \"won\"\n"
            << "end\nquit\n";
        save << "wait-active " << kSetUp << "/m_SetUpButton 60s\nclick " << kSetUp << "/m_SetUpButton\n"
             << "wait-active " << kSetUp << "/m_DiBan/m_SoundButton 5s\n"
             << "repeat " << kFlips << "\n  click " << kSetUp << "/m_DiBan/m_SoundButton\n"
             << "  background\n  foreground\n  wait 20f\nend\nquit\n";
        scripts_[kWinner] = scratch_.Write("win.script", win.str());
        scripts_[kSaver] = scratch_.Write("save.script", save.str());
        WriteStartingRecord(Record());
    }

    std::string Record() const { return data_.path() + "/player.dt"; }
    std::string Output(int game) const { return scratch_.path() + "/out" + std::to_string(game) + ".txt"; }

    pid_t Spawn(int game) { return SpawnGame(data_.path(), std::to_string(game + 1), scripts_[game], Output(game)); }

    static int Wins(const std::string& output) {
        int n = 0;
        for (size_t at = output.find("script: won\n"); at != std::string::npos; at = output.find("script: won\n", at + 1)) ++n;
        return n;
    }

    // The level on disk, read strictly as our player; -1 (and a failure) otherwise.
    int LevelOnDisk(const std::string& when) {
        const std::string text = ReadFile(Record());
        if (text.empty()) {
            ADD_FAILURE() << when << ": player.dt is empty or gone";
            return -1;
        }
        try {
            const Quillon::Core::UPlayer p = Quillon::Core::ReadPlayerRecord(text);
            EXPECT_EQ(p.Id, "mine") << when;
            EXPECT_EQ(p.StartTime, kStartTime) << when << ": the player was replaced by a new one";
            return p.Level;
        } catch (const std::exception& e) {
            ADD_FAILURE() << when << ": player.dt holds no valid record (" << e.what() << "):\n" << text;
            return -1;
        }
    }

    // One whole run of the game alone: its length in seconds.
    double WholeRun(int game) {
        const auto begin = Clock::now();
        const pid_t pid = Spawn(game);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(Output(game));
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

    testing_support::TempDir data_{"two-games-data"};
    testing_support::TempDir scratch_{"two-games-scratch"};
    std::string scripts_[2];
};

TEST_F(TwoGames, KilledAtRandomMomentsTheRecordIsNeverEmptyNorBehindTheFurthestWin) {
    // A whole run of the winner, alone, gives the span the kills are drawn over.
    const double span = WholeRun(kWinner);
    ASSERT_EQ(Wins(ReadFile(Output(kWinner))), kLevels) << ReadFile(Output(kWinner));
    int furthest = LevelOnDisk("after the whole runs");
    ASSERT_EQ(furthest, kLevel + kLevels);

    std::mt19937 random(20270102);
    std::uniform_real_distribution<double> moment(0.0, span * 1.1);
    int stopped = 0, bothKilled = 0, totalWins = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const double after[2] = {moment(random), moment(random)};
        const std::string when = "round " + std::to_string(round) + " (kills after " + std::to_string(after[0]) + " and " +
                                 std::to_string(after[1]) + " s)";
        pid_t pid[2] = {Spawn(0), Spawn(1)};
        ASSERT_GT(pid[0], 0);
        ASSERT_GT(pid[1], 0);
        const auto start = Clock::now();
        bool done[2] = {false, false};
        int st[2] = {0, 0};
        for (int order : {after[0] <= after[1] ? 0 : 1, after[0] <= after[1] ? 1 : 0}) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(after[order]));
            ::kill(pid[order], SIGKILL);
            ASSERT_EQ(::waitpid(pid[order], &st[order], 0), pid[order]);
            done[order] = true;
        }
        ASSERT_TRUE(done[0] && done[1]);
        int wins[2] = {0, 0};
        for (int g = 0; g < 2; ++g) {
            const std::string output = ReadFile(Output(g));
            wins[g] = Wins(output);
            if (WIFEXITED(st[g])) {
                const int code = WEXITSTATUS(st[g]);
                EXPECT_TRUE(code == 4 || (code == 0 && g == kWinner)) << when << "\n" << output;
                if (code == 4) {
                    ++stopped;
                    EXPECT_NE(output.find("another Stampshop is already playing on the data folder"), std::string::npos)
                        << when << "\n" << output;
                }
            }
        }
        if (WIFSIGNALED(st[0]) && WIFSIGNALED(st[1])) ++bothKilled;
        totalWins += wins[kWinner];
        const int level = LevelOnDisk(when);
        ASSERT_GE(level, furthest + wins[kWinner])
            << when << ": the record went back behind the furthest win (level " << furthest << " before the round, "
            << wins[kWinner] << " wins saved in it)\n"
            << ReadFile(Output(kWinner)) << "\n----\n" << ReadFile(Output(kSaver));
        furthest = std::max(furthest, level);
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("%d rounds of two games over %.2f s runs: %d games told the folder was taken, %d rounds with both "
                "killed, %d wins saved, level %d at the end\n",
                kRounds, span, stopped, bothKilled, totalWins, furthest);
}

}  // namespace
