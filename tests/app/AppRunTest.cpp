// The stampshop program as a whole, headless: the demo scene driven by scripts, exit statuses,
// and the game's road from an empty data directory to the level-enter screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

class AppRun : public ::testing::Test {
protected:
    AppRun() { engine::log::SetConsoleLevel(engine::LogLevel::Error); }
    int Run(const std::string& script, const std::string& scene = "demo", double seconds = 0) {
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = data_.path();
        o.seed = 7;
        o.logLevel = "error";
        if (seconds > 0) o.seconds = seconds;
        if (!script.empty()) o.script = dir_.Write("run.script", script);
        engine::log::ClearCaptured();
        return app::RunGame(o);
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir_.path() + "/" + name);
        return nlohmann::json::parse(in);
    }
    static bool ActiveIn(const nlohmann::json& dump, const std::string& path) {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return o["active"].get<bool>();
        return false;
    }
    std::string Out(const std::string& name) { return dir_.path() + "/" + name; }

    testing_support::TempDir dir_{"app"};
    testing_support::TempDir data_{"appdata"};
};

TEST_F(AppRun, ClickingTheDemoButtonByPathChangesTheDumpedState) {
    std::string script = "wait 5f\ndump " + Out("before.json") + "\nclick DemoCanvas/Button\nwait 2f\n" +
                         "dump " + Out("after.json") + "\nexpect-text DemoCanvas/Counter \"点击了 1 次\"\nexpect-log \"demo: clicked 1\"\nquit\n";
    EXPECT_EQ(Run(script), 0);
    auto before = Dump("before.json"), after = Dump("after.json");
    EXPECT_EQ(before["scene"], "demo");
    EXPECT_FALSE(ActiveIn(before, "DemoCanvas/Badge"));
    EXPECT_TRUE(ActiveIn(after, "DemoCanvas/Badge"));
    EXPECT_GT(after["frame"].get<int>(), before["frame"].get<int>());
}

// The game names itself to the engine: its log file sits in its data directory as before.
TEST_F(AppRun, TheGamesLogFileIsNamedAfterIt) {
    EXPECT_EQ(Run("wait 2f\nquit\n"), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data_.path()) / "stampshop.log"));
}

TEST_F(AppRun, AScriptThatCannotBeReadFailsBeforeTheFirstFrameWithItsLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("wait 2f\nclick\n"), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script:2: "), std::string::npos) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("wait 1f\njump Button\n"), 2);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script:2: unknown command \"jump\""), std::string::npos) << err;
}

TEST_F(AppRun, AnExpectationThatFailsEndsTheRunWithStatusThreeAfterQuitting) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("wait 3f\nexpect-log \"never said\"\nwait 10s\n"), 3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script:2: no log line contains \"never said\""), std::string::npos) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("expect-active DemoCanvas/Badge\n"), 3);
    testing::internal::GetCapturedStderr();
}

TEST_F(AppRun, HeadlessFromAnEmptyDataDirectoryReachesTheLevelEnterScreen) {
    std::string script =
        "wait-log \"进入entry场景\" 5s\n"
        "wait-log \"/progress=1\" 10s\n"
        "wait-active Canvas/RootA/LevelEnterWnd/m_ButtonPanel 10s\n"
        "dump " + Out("lobby.json") + "\n"
        "quit\n";
    ASSERT_EQ(Run(script, ""), 0);
    std::vector<std::string> order = {"开始游戏初始化", "SocialLink 初始化!", "PlayMetrics 初始化!", "进入entry场景", "/progress=1"};
    size_t at = 0;
    for (auto& line : engine::log::Captured())
        if (at < order.size() && line.text.find(order[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, order.size()) << "the start-up lines came out of order or not at all";
    auto dump = Dump("lobby.json");
    EXPECT_EQ(dump["scene"], "lobby");
    EXPECT_EQ(dump["windows"], nlohmann::json::array({"LevelEnterWnd", "SetUpWnd"}));
    EXPECT_TRUE(std::filesystem::exists(data_.path() + "/player.dt"));
}

// The desktop keys from a script, as a person at the keyboard: F1 shows the help and hides it,
// Esc on the level-enter screen asks, Esc answers No, and Yes ends the run as closing the game
// does (the rest of the script is never reached: a status of 3 would say it was).
TEST_F(AppRun, ScriptedKeysShowTheHelpAndQuitThroughTheConfirmation) {
    std::string script =
        "wait-active Canvas/RootA/LevelEnterWnd 15s\n"
        "key down f1\nkey up f1\n"
        "expect-active HelpOverlay/Panel\n"
        "key down f1\nkey up f1\n"
        "expect-inactive HelpOverlay/Panel\n"
        "key down escape\nkey up escape\n"
        "expect-active Canvas/RootC/QuitWnd\n"
        "key down escape\nkey up escape\n"
        "expect-inactive Canvas/RootC/QuitWnd\n"
        "key down escape\nkey up escape\n"
        "click Canvas/RootC/QuitWnd/root/m_BtnYes\n"
        "wait 2s\n"
        "expect-log \"not reached\"\n";
    EXPECT_EQ(Run(script, ""), 0);
    EXPECT_EQ(engine::log::Matching("the player quits from the level-enter screen").size(), 1u);
}

}  // namespace
