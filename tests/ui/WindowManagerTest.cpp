// The window manager and the window base: opening, re-opening, closing, the hook order, the
// interest lists, the safe-area fit and what bad layouts report.
#include <gtest/gtest.h>

#include "ProbeWindow.h"
#include "core/ExNotify.h"
#include "ui/LoadingProxy.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

using namespace engine;
using Quillon::Core::UIManager;
using testing_support::ProbeWindow;
using testing_support::WindowJournal;

namespace {

// Opens, re-opens, hides and closes windows built from small layout files and checks the result by
// a shared journal of hook calls, the list of open windows and the position in the layers. The
// fixture writes its layouts first and starts the services afterwards. Most of the layouts carry a
// ProbeWindow, which records its hooks and counts the notifications it handles. Opening and
// closing take effect within the call, whereas destroyed objects and safe-area changes are checked
// after a frame. Tests that look only at a later step clear the journal first.
class WindowManager : public testing_support::GameTest {
protected:
    WindowManager() {
        // The fixture is constructed anew for each test, but the type is registered only once per
        // process, hence the static flag.
        static bool once = false;
        if (!once) { once = true; testing_support::RegisterProbeWindow(); }
        // The journal is shared by all tests in the process; lines left by an earlier one would
        // break the exact comparisons.
        WindowJournal().clear();
        // All four listen to one id, the one the tests send as TIP_OPEN. EntryWnd is among them
        // because EnterLobby opens it.
        for (const char* name : {"A", "B", "C", "EntryWnd"}) Layout(name, "[107000]");
        WriteAsset("UI/Windows/Front.json", Doc("ProbeWindow", "[]", 3));
        WriteAsset("UI/Windows/Broken.json", Doc("ProbeWindow", "[]", 1, true));
        WriteAsset("UI/Windows/Astray.json", Doc("ProbeWindow", "[]", 4));  // no such layer
        WriteAsset("UI/Windows/Bare.json", R"({"name": "Bare", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}})");
        StartServices();
    }
    // Builds a one-component layout. Its object is always called "W", so a window found under its
    // requested name got that name from the manager. The flag picks the layer, and noList is
    // written only when wanted.
    static std::string Doc(const char* type, const char* interest, int flag, bool noList = false) {
        return std::string(R"({"name": "W", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": ")") + type + R"(", "CustomFlag": )" + std::to_string(flag) +
               R"(, "interest": )" + interest + (noList ? R"(, "noList": true)" : "") + "}]}";
    }
    void Layout(const std::string& name, const char* interest) { WriteAsset("UI/Windows/" + name + ".json", Doc("ProbeWindow", interest, 1)); }
    // Gives null for a window that is not open or has no probe, so tests that use the result
    // directly must have opened the window before.
    ProbeWindow* Probe(const std::string& name) {
        GameObject* g = ui().FindOpen(name);
        return g ? g->GetComponent<ProbeWindow>() : nullptr;
    }
};

TEST_F(WindowManager, OpeningRunsTheWakeUpHooksInOrderAndPutsTheWindowInItsLayer) {
    GameObject* a = ui().OpenWndBy("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(a->transform().parent(), &ui().RootA()->transform());
    EXPECT_EQ(WindowJournal(), (std::vector<std::string>{"A:OnMemberVars", "A:SetInterestNotify", "A:Init", "A:Ready"}));
    // Flag 3 puts this window under RootC, while A with flag 1 went under RootA; opening it leaves
    // A open.
    GameObject* front = ui().OpenWndBy("Front");
    EXPECT_EQ(front->transform().parent(), &ui().RootC()->transform());
    EXPECT_TRUE(ui().CheckWndOpened("A"));
}

TEST_F(WindowManager, OpeningAnOpenWindowBringsItToTheTopWithoutASecondReady) {
    GameObject* a = ui().OpenWndBy("A");
    ui().OpenWndBy("B");
    // The last child is the top one of a layer, so B covers A until A is opened again.
    EXPECT_EQ(ui().RootA()->transform().children().back(), &ui().FindOpen("B")->transform());
    GameObject* again = ui().OpenWndBy("A");
    EXPECT_EQ(again, a);
    EXPECT_EQ(Probe("A")->readies, 1);
    EXPECT_EQ(ui().RootA()->transform().children().back(), &a->transform());
    // Re-opened windows are subscribed once: one send, one call.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::TIP_OPEN, "x");
    EXPECT_EQ(Probe("A")->handled, 1);
}

TEST_F(WindowManager, CloseAllClosesOldestFirstEachWithItsSleepHooks) {
    ui().OpenWndBy("A");
    ui().OpenWndBy("B");
    // These references turn false once their objects are destroyed, which a plain pointer could
    // not show.
    Ref<GameObject> a(ui().FindOpen("A")), b(ui().FindOpen("B"));
    WindowJournal().clear();
    ui().CloseAllWnd();
    // OnMemberVars runs on waking and again on closing, there after OnClear. A's two entries come
    // before B's because A was opened first.
    EXPECT_EQ(WindowJournal(), (std::vector<std::string>{"A:OnClear", "A:OnMemberVars", "B:OnClear", "B:OnMemberVars"}));
    EXPECT_FALSE(ui().CheckWndOpened("A"));
    EXPECT_FALSE(ui().CheckWndOpened("B"));
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(WindowManager, ClosingAndReopeningInOneFrameGivesANewWindowThatWakesUp) {
    GameObject* first = ui().OpenWndBy("A");
    ui().CloseWndBy("A");
    // No frame has run, so the first window may still be awaiting destruction while the second
    // takes over its name. Addresses can be compared for the same reason.
    GameObject* second = ui().OpenWndBy("A");
    EXPECT_NE(first, second);
    EXPECT_EQ(Probe("A")->readies, 1);
    // The old object's removal in this frame must not take the new window's entry with it, as both
    // go by the name A.
    Frames(1);
    EXPECT_TRUE(ui().CheckWndOpened("A"));
    EXPECT_EQ(ui().OpenWindows(), (std::vector<std::string>{"A"}));
}

TEST_F(WindowManager, AWindowHearsItsInterestListOnlyWhileOpen) {
    ui().OpenWndBy("A");
    ProbeWindow* a = Probe("A");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::TIP_OPEN, "tip");
    EXPECT_EQ(a->handled, 1);
    // This id is not on the window's list, so the count stays at 1.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    EXPECT_EQ(a->handled, 1);
    ui().HideWnd("A");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::TIP_OPEN, "tip");
    EXPECT_EQ(a->handled, 1);
    ui().OpenWndBy("A");  // Show subscribes again
    ui().CloseWndBy("A");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::TIP_OPEN, "tip");
    // The probe is read after closing, which works only because no frame has run since and the
    // object still exists.
    EXPECT_EQ(a->handled, 1);
    // The manager must leave no subscription behind: A was the only open window, so the count
    // drops to zero.
    EXPECT_EQ(ExNotify::Instance().SubscriberCount(CLIENT_NOTIFI_ID::TIP_OPEN), 0u);
}

TEST_F(WindowManager, EnterLobbyClosesEveryOpenWindowBeforeOpeningTheFirstOne) {
    ui().OpenWndBy("A");
    ui().OpenWndBy("B");
    ui().OpenWndBy("C");
    WindowJournal().clear();
    // The order matters: all three windows finish closing, oldest first, before EntryWnd wakes, so
    // no old window sees the new one open.
    Quillon::UI::LoadingProxy::Instance().EnterLobby();
    EXPECT_EQ(WindowJournal(),
              (std::vector<std::string>{"A:OnClear", "A:OnMemberVars", "B:OnClear", "B:OnMemberVars", "C:OnClear",
                                        "C:OnMemberVars", "EntryWnd:OnMemberVars", "EntryWnd:SetInterestNotify",
                                        "EntryWnd:Init", "EntryWnd:Ready"}));
    EXPECT_EQ(ui().OpenWindows(), (std::vector<std::string>{"EntryWnd"}));
}

// A fixture of its own that never calls StartServices, since the WindowManager one does so in its
// constructor.
class LoadingProxyWithoutWindows : public testing_support::GameTest {};

TEST_F(LoadingProxyWithoutWindows, IsNamedWithItsNamespaceAndOnlyLogsBeforeTheWindowManagerStarts) {
    auto& loading = Quillon::UI::LoadingProxy::Instance();
    EXPECT_EQ(loading.gameObject().name(), "Quillon.UI.LoadingProxy(ProxyBase)");
    loading.EnterLobby();
    EXPECT_TRUE(engine::log::Contains("no window manager"));
    EXPECT_TRUE(UIManager::Instance().OpenWindows().empty());
}

TEST_F(WindowManager, BadLayoutsFailTheOpenClearlyAndRecordNothing) {
    struct Case { const char* name; const char* says; };
    for (const Case& c : {Case{"Nowhere", "there is no layout UI/Windows/Nowhere"},
                          Case{"Bare", "carries no window behaviour"},
                          Case{"Astray", "\"CustomFlag\": 4 is no window layer (1 back, 2 middle, 3 front)"}}) {
        // Caught by hand because the message is checked too: it must name both the cause and the
        // window. If nothing is thrown, the failure is recorded and the loop goes on to the next
        // case.
        try {
            ui().OpenWndBy(c.name);
            ADD_FAILURE() << c.name << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
        EXPECT_FALSE(ui().CheckWndOpened(c.name));
    }
    EXPECT_THROW(ui().OpenWndBy("Broken"), std::runtime_error);  // no interest list
    EXPECT_TRUE(ui().OpenWindows().size() <= 1u);
    // Two frames after the failed opens show that nothing left over from them disturbs the engine,
    // and a good window still opens.
    Frames(2);  // the game keeps running
    EXPECT_NE(ui().OpenWndBy("A"), nullptr);
}

// A layout that names a picture it cannot have, and a window whose own set-up fails: the open
// fails with the window's name, and the windows open before stay exactly as they were.
TEST_F(WindowManager, AFailedOpenLeavesTheOpenWindowsAsTheyWere) {
    // The missing picture sits on a child, so the failure comes from inside the layout although
    // the window's own behaviour is in order.
    WriteAsset("UI/Windows/Pictureless.json", R"({"name": "W", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "ProbeWindow", "CustomFlag": 1, "interest": []}],
        "children": [{"name": "Icon", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "sprite": "Textures/UI/nowhere"}]}]})");
    ui().OpenWndBy("A");
    ui().OpenWndBy("Front");
    // Taken with two layers in use; comparing whole lists catches a lost, an added or a reordered
    // window.
    const std::vector<std::string> before = ui().OpenWindows();
    struct Case { const char* name; const char* says; };
    for (const Case& c : {Case{"Pictureless", "there is no resource \"Textures/UI/nowhere\""},
                          Case{"Broken", "has no interest list"}}) {
        SCOPED_TRACE(c.name);
        try {
            ui().OpenWndBy(c.name);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("window \"" + std::string(c.name) + "\" cannot open"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(ui().OpenWindows(), before);
        EXPECT_FALSE(ui().CheckWndOpened(c.name));
    }
    // Gives the engine a frame to remove what the failed opens had made before the objects are
    // counted.
    Frames(1);
    int broken = 0;
    e().ForEachLoadedObject([&](GameObject& g) {
        broken += g.name() == "Broken" ? 1 : 0;
        return true;
    });
    EXPECT_EQ(broken, 0) << "the half-opened window is gone";
    EXPECT_NE(Probe("A"), nullptr);
}

TEST_F(WindowManager, ASafeAreaChangeFitsTheLayersOnceInTheNextFrame) {
    // Lets the first fitting settle, so that the count taken next is a steady starting point;
    // three idle frames must not raise it.
    Frames(2);
    int fits = ui().fitCount();
    Frames(3);
    EXPECT_EQ(ui().fitCount(), fits);
    // The offset is spoiled by hand so that its return to zero proves the layer was really fitted
    // and not just counted.
    ui().RootA()->SetOffsetMax({-30, -40});
    e().platform().SetSafeArea(Rect{0, 40, 540, 880});
    Frames(1);
    EXPECT_EQ(ui().fitCount(), fits + 1);
    EXPECT_EQ(ui().RootA()->offsetMax(), glm::vec2(0, 0));
    Frames(3);
    EXPECT_EQ(ui().fitCount(), fits + 1);
}

TEST_F(WindowManager, StartupMakesOneCanvasAndEventSystemThatSurviveSceneLoads) {
    WriteAsset("Scenes/other.json", R"({"objects": []})");
    // Replaces the scene, which would take ordinary objects with it; the canvas, event system, UI
    // camera and manager must still be found afterwards.
    e().scenes().LoadSceneNow("other");
    EXPECT_NE(At("Canvas/RootA"), nullptr);
    EXPECT_NE(At("EventSystem"), nullptr);
    EXPECT_NE(ui().UICamera(), nullptr);
    EXPECT_EQ(At("Quillon.Core.UIManager(SingletonForMono)")->name(), "Quillon.Core.UIManager(SingletonForMono)");
}

}  // namespace
