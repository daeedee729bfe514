// Start-up and the loading window: the log lines in order, one first window, a second start, the
// splash wait before the scene load, and the hand-over to the level-enter and settings windows.
#include <gtest/gtest.h>

#include "screens/MainEntry.h"
#include "core/PlatformSdks.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include <filesystem>
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

using namespace engine;
using Quillon::Core::UIManager;

namespace {

// Shared helpers for reading the captured log and counting objects by name. The tests load "main",
// step the game a fixed number of frames and then compare log positions, open windows and the
// active scene, so each frame count is part of what is being checked.
class Startup : public testing_support::GameTest {
protected:
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& l : log::Captured()) out.push_back(l.text);
        return out;
    }
    // Matches a substring and returns the first line holding it, or SIZE_MAX when none does. A
    // missing line therefore sorts after every line that was found.
    static size_t IndexOf(const std::vector<std::string>& lines, const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return SIZE_MAX;
    }
    // Counts exact name matches over the loaded objects, so a duplicate shows up as 2, where a
    // lookup by name would only tell that one exists.
    int CountNamed(const std::string& name) {
        int n = 0;
        e().ForEachLoadedObject([&](GameObject& g) {
            n += g.name() == name ? 1 : 0;
            return true;
        });
        return n;
    }
};

TEST_F(Startup, FirstStartLogsInOrderAndOpensExactlyTheEntryWindow) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(1);  // MainEntry starts
    EXPECT_TRUE(Quillon::MainEntry::bInitSuccess());
    EXPECT_FALSE(GameObject::Find("FpsOverlay/FPS"));  // the overlay is hidden
    EXPECT_EQ(e().platform().targetFrameRate(), 60);
    EXPECT_TRUE(e().platform().hapticsEnabled());
    EXPECT_TRUE(e().platform().runInBackground());
    EXPECT_EQ(e().platform().sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(UIManager::Instance().CheckWndOpened("EntryWnd"));  // the social kit has not answered yet
    Frames(1);
    auto lines = Lines();
    size_t start = IndexOf(lines, "开始游戏初始化"), social = IndexOf(lines, "SocialLink 初始化!"),
           analytics = IndexOf(lines, "PlayMetrics 初始化!"), entry = IndexOf(lines, "进入entry场景");
    // Checking the last line alone is enough: the strict comparisons below form a chain up to
    // entry, so a missing earlier line, being SIZE_MAX, fails them too.
    ASSERT_NE(entry, SIZE_MAX);
    EXPECT_LT(start, social);
    EXPECT_LT(social, analytics);
    EXPECT_LT(analytics, entry);
    EXPECT_TRUE(Quillon::AnalyticsSdk::initialised());
    EXPECT_EQ(UIManager::Instance().OpenWindows(), (std::vector<std::string>{"EntryWnd"}));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/player.dt"));
}

TEST_F(Startup, ASecondStartMakesNoSecondCanvasButReopensTheEntryWindow) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(2);
    // This Ref does not keep the window alive: it turns false once the object is destroyed, which
    // is how the replacement is detected below.
    Ref<GameObject> firstEntry(UIManager::Instance().FindOpen("EntryWnd"));
    ASSERT_TRUE(firstEntry);
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(2);
    EXPECT_EQ(CountNamed("Canvas"), 1);
    EXPECT_EQ(CountNamed("EventSystem"), 1);
    // The social kit is initialised on each start, whereas the log line checked at the end is
    // written by the first start only.
    EXPECT_EQ(Quillon::SocialSdk::initCount(), 2);
    EXPECT_FALSE(firstEntry);  // closed and replaced by a fresh one
    EXPECT_EQ(UIManager::Instance().OpenWindows(), (std::vector<std::string>{"EntryWnd"}));
    EXPECT_EQ(log::Matching("开始游戏初始化").size(), 1u);
}

// The loading window, with a stand-in game scene so that the test does not depend on its content.
class LoadingWindow : public Startup {
protected:
    // The files must be in place before a test body loads "main" and play reaches them.
    LoadingWindow() {
        WriteAsset("Scenes/lobby.json", R"({"objects": [{"name": "Stand-in"}]})");
        WriteAsset("UI/Windows/LevelEnterWnd.json", Window("LevelEnterWnd"));
        WriteAsset("UI/Windows/SetUpWnd.json", Window("SetUpWnd"));
    }
    static std::string Window(const std::string& name) {
        std::string layout = R"({"name": "NAME", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "UI_TipLogic"}]})";
        // The search is case-sensitive, so it skips the "name" key and hits the placeholder value:
        // Window("SetUpWnd") yields {"name": "SetUpWnd", ...}.
        return layout.replace(layout.find("NAME"), 4, name);
    }
};

TEST_F(LoadingWindow, LoadsTheGameSceneOnlyAfterTheWholeSplashThenHandsOver) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(2);  // EntryWnd opens in the second frame; its splash lasts 2.4 s
    ASSERT_TRUE(UIManager::Instance().CheckWndOpened("EntryWnd"));
    // At 60 frames a second 2.4 s is 144 frames, so after 143 the scene must still be "main" and
    // one more frame must change it.
    Frames(143);  // 2.4 s after the window opened, less one frame
    EXPECT_EQ(e().scenes().activeScene().name(), "main");
    Frames(1);
    EXPECT_EQ(e().scenes().activeScene().name(), "loading");
    Frames(10);
    EXPECT_EQ(e().scenes().activeScene().name(), "lobby");
    EXPECT_EQ(log::Matching("/progress=").size(), 1u);
    EXPECT_EQ(log::Matching("/progress=")[0], "/progress=1");
    EXPECT_EQ(UIManager::Instance().OpenWindows(), (std::vector<std::string>{"LevelEnterWnd", "SetUpWnd"}));
    auto& layer = UIManager::Instance().RootA()->transform();
    // Later siblings are drawn over earlier ones, so the last child is the topmost window.
    EXPECT_EQ(layer.children().back()->gameObject().name(), "SetUpWnd");  // on top
}

// A layout broken after the start-up checked it (the loading scene drops the cached copy, so
// the open reads the file again).
TEST_F(LoadingWindow, AWindowThatFailsToOpenDoesNotMakeTheLoaderAnnounceTheLoadAgain) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(2);
    WriteAsset("UI/Windows/LevelEnterWnd.json", R"({"name": "LevelEnterWnd", "rect": {"size": [10, 10]}})");
    Frames(144 + 20);
    EXPECT_EQ(e().scenes().activeScene().name(), "lobby");
    EXPECT_EQ(log::Matching("/progress=").size(), 1u);
    EXPECT_TRUE(log::Contains("window \"LevelEnterWnd\" cannot open"));
}

}  // namespace
