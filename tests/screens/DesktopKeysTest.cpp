// The desktop keys on the shipped windows in the shipped lobby scene: leaving the window (focus
// lost, minimised) pauses a running level and silences the sound; Esc on each window; the quit
// confirmation; the help overlay; the debug camera key; the frame-rate overlay; full screen.
// Keys are pressed the way a script presses them: down in one frame, up in the next.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/DesktopKeys.h"
#include "screens/UI_Workshop.h"
#include "support/GameFixture.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"
#include "workshop/DebugCamera.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::Logic::DebugCamera;

namespace {

using Id = CLIENT_NOTIFI_ID;

// A window that can switch to full screen, as the SDL backend's, counting what it is asked.
class WindowedBackend final : public Backend {
public:
    const char* name() const override { return "windowed"; }
    void PollEvents(Engine&) override {}
    // The step is fixed and no clock is read, so the same number of frames takes the same game
    // time on a slow machine and a fast one.
    double NextFrameStep(Engine&) override { return 1.0 / 60.0; }
    // Each request is appended before the state changes and reported as granted, so the list keeps
    // the order: a toggle pressed twice must leave true, then false, which a bare counter could
    // not tell from the same request made twice.
    bool SetFullscreen(bool on) override {
        asked.push_back(on);
        full = on;
        return true;
    }
    bool fullscreen() const override { return full; }
    std::vector<bool> asked;
    bool full = false;
};

// Counts the calls instead of setting a flag, so that a quit announced twice shows as 2 and fails
// the test.
class QuitProbe : public Behaviour {
public:
    void OnApplicationQuit() override { ++quits; }
    int quits = 0;
};

// Base of the suites below. Begin comes first in a test, because the other helpers need the
// services, the scene and the keys it sets up; DesktopKeysFromStart replaces it with a start of
// its own.
class DesktopKeysTest : public testing_support::GameTest {
protected:
    // The services, the lobby scene (the three 3D areas) and the keys, as start-up leaves them.
    void Begin() {
        StartServices();
        owner().Teaching = true;  // GO shows at once
        // A failing ASSERT returns from Begin alone: the calling test goes on, with keys_ still
        // null.
        ASSERT_TRUE(e().scenes().LoadSceneNow("lobby"));
        // In the game the keys come with the first scene. The lobby is loaded directly here, so
        // they are added by hand.
        keys_ = &GameObject::Create("DesktopKeys").AddComponent<DesktopKeys>();
        Frames(1);
        // Drops what start-up logged, so the tests that expect exactly one matching line count
        // only what their own key presses wrote.
        log::ClearCaptured();
    }
    // What the loading window opens when the lobby scene is in.
    void LevelEnterScreen() {
        ui().OpenWndBy("LevelEnterWnd");
        ui().OpenWndBy("SetUpWnd");
        Frames(1);
    }
    void Workshop() {
        ASSERT_NE(ui().OpenWndBy("WorkshopWnd"), nullptr);
        Frames(1);
    }
    // Only queues the event. Nothing reacts until a frame runs, which is why the callers follow it
    // with Frames.
    void Key(const std::string& name, bool down) {
        InputEvent k;
        k.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        k.key = name;
        e().input().Push(k);
    }
    // Takes two frames. The release needs its own, so that pressing the same key again is a new
    // press and not the old one still held.
    void Press(const std::string& name) {
        Key(name, true);
        Frames(1);
        Key(name, false);
        Frames(1);
    }
    // The key goes down once and no repeats are sent, so movement has to come from the held state.
    // Hold("w", 20) runs 21 frames: 20 with the key down and one for the release.
    void Hold(const std::string& name, int frames) {
        Key(name, true);
        Frames(frames);
        Key(name, false);
        Frames(1);
    }
    // A reference to the live player record, so setting Teaching through it changes what the
    // windows opened afterwards see.
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    bool Open(const std::string& window) { return ui().CheckWndOpened(window); }
    std::string StartLabel() {
        // The label names what a tap would do, not the current state: 暂停 (pause) means the level
        // is running, 开始 (start) means it is paused. The workshop window must be open, as the
        // lookup is not checked for null.
        return At("Canvas/RootA/WorkshopWnd/m_BtnStart/Text")->GetComponent<Text>()->text();
    }
    float timeScale() { return e().time().timeScale(); }
    bool muted() { return e().audio().muted(); }
    // Counts enabled components only, so a debug camera that is switched off but still attached
    // does not appear. The callback returns true to keep the walk going over the remaining
    // objects.
    std::vector<DebugCamera*> EngagedDebugCameras() {
        std::vector<DebugCamera*> out;
        e().ForEachLoadedObject([&](GameObject& g) {
            if (auto* d = g.GetComponent<DebugCamera>(); d && d->enabled()) out.push_back(d);
            return true;
        });
        return out;
    }
    // Set by Begin and not owned. It stays null in the tests that load the first scene, which ask
    // DesktopKeys::Current() instead.
    DesktopKeys* keys_ = nullptr;
};

// --- Leaving the window ------------------------------------------------------------------------

struct FocusCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool pausedByPlayer;  // P before the window is left
    int losses;           // focus lost, then minimised: the backend tells once, a second time does no harm
};
// GoogleTest finds this by argument type and prints the name in failures, where it would otherwise
// dump the struct's bytes.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusLoss : public DesktopKeysTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLoss, PausesTheLevelSilencesTheSoundAndOnReturnTheLevelWaitsForThePlayer) {
    const FocusCase& c = GetParam();
    Begin();
    Workshop();
    ASSERT_EQ(StartLabel(), "暂停");
    // With the level already paused, losing the window must leave it so. Code that toggled the
    // pause would set it running here.
    if (c.pausedByPlayer) Press("p");
    // With losses at 2, the second call arrives while the level is already paused; a toggle would
    // pause and then resume, and the label below would read 暂停.
    for (int i = 0; i < c.losses; ++i) e().SendApplicationPause(true);
    Frames(1);
    EXPECT_EQ(StartLabel(), "开始") << "paused, as its button shows";
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(muted());
    // Sampled once the pause has taken hold. At a time scale of 0 each frame adds nothing, so the
    // exact comparisons hold over the 30 frames here and the 10 after the window returns.
    const double frozen = e().time().time();
    Frames(30);
    EXPECT_EQ(e().time().time(), frozen);

    e().SendApplicationPause(false);
    Frames(10);
    EXPECT_FALSE(muted()) << "the sound comes back with the window";
    EXPECT_EQ(StartLabel(), "开始") << "the level waits for the player";
    EXPECT_TRUE(At("Canvas/RootA/WorkshopWnd/m_PauseCard")->activeInHierarchy()) << "on the pause card";
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(e().time().time(), frozen);

    // One press resumes in all three cases, including the one where the player had paused before
    // the window was left.
    Press("p");
    EXPECT_EQ(StartLabel(), "暂停");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    Frames(1);
    EXPECT_FALSE(At("Canvas/RootA/WorkshopWnd/m_PauseCard")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusLoss,
                         ::testing::Values(FocusCase{"ARunningLevel", false, 1}, FocusCase{"ToldTwice", false, 2},
                                           FocusCase{"AlreadyPausedByThePlayer", true, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopKeysTest, LeavingTheWindowOutsideALevelOnlySilencesTheSound) {
    Begin();
    LevelEnterScreen();
    // Taken by value before the loss, so the later comparison shows that no window was opened or
    // closed by it.
    const auto windows = ui().OpenWindows();
    e().SendApplicationPause(true);
    Frames(5);
    EXPECT_TRUE(muted());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the street's arrival goes on";
    EXPECT_EQ(ui().OpenWindows(), windows);
    e().SendApplicationPause(false);
    Frames(1);
    EXPECT_FALSE(muted());
}

// The screen is kept awake while the level runs and may sleep whenever play stops: on the
// level-enter screen, paused (by the player, or by the window being left: it stays asleep until
// the player resumes), asked whether to leave, left, won.
class ScreenAwake;
// Holds function pointers that take the fixture, which is only declared so far: the fixture needs
// this struct as its parameter type, so the two cannot both be defined first. Plain pointers also
// mean that the lambdas in the case list may capture nothing.
struct AwakeCase {
    const char* name;
    void (*stop)(ScreenAwake&);
    void (*resume)(ScreenAwake&);  // null: play does not come back in this window
};
void PrintTo(const AwakeCase& c, std::ostream* os) { *os << c.name; }

// The helpers are public because the lambdas in the case list stand outside the class and cannot
// reach the protected ones it inherits; PressKey and ClickAt only pass the call on.
class ScreenAwake : public DesktopKeysTest, public ::testing::WithParamInterface<AwakeCase> {
public:
    void ClickStart() { Click(*At("Canvas/RootA/WorkshopWnd/m_BtnStart")); }
    void ClickAt(const std::string& path) { Click(*At(path)); }
    // Runs a frame after each change, so leaving and coming back are seen in separate frames.
    void Away(bool away) {
        e().SendApplicationPause(away);
        Frames(1);
    }
    void PressKey(const std::string& name) { Press(name); }
    // Sends the game-over notification directly, which reaches the won state without playing the
    // level through.
    void Won() {
        ExNotify::Instance().SendNotification(Id::WORKSHOP_GAME_OVER);
        Frames(1);
    }
};

TEST_P(ScreenAwake, OnlyWhileTheLevelRuns) {
    const AwakeCase& c = GetParam();
    Begin();
    Platform& platform = e().platform();
    platform.SetSleepTimeout(SleepTimeout::NeverSleep);  // as start-up sets it
    std::vector<bool> told;
    // Installed after the NeverSleep call above, so that call is not recorded and the first entry
    // is the level-enter screen's false.
    platform.SetScreenAwakeHandler([&told](bool on) { told.push_back(on); });
    LevelEnterScreen();
    Frames(30);
    EXPECT_FALSE(platform.screenKeptAwake()) << "the level-enter screen may sleep";
    Workshop();
    Frames(30);
    EXPECT_TRUE(platform.screenKeptAwake()) << "the level runs";
    c.stop(*this);
    Frames(30);
    EXPECT_FALSE(platform.screenKeptAwake()) << "play stopped";
    if (c.resume) {
        c.resume(*this);
        Frames(30);
        EXPECT_TRUE(platform.screenKeptAwake()) << "the level runs again";
    }
    // One entry for each change: false on the level-enter screen, true when the level starts,
    // false when play stops and, where the case can resume, true again. The 30-frame waits would
    // expose a backend told every frame, and leaving through the question must still give a single
    // false, though it takes two clicks.
    std::vector<bool> want{false, true, false};
    if (c.resume) want.push_back(true);
    EXPECT_EQ(told, want) << "the backend is told each change once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenAwake,
    ::testing::Values(
        AwakeCase{"PauseButton", [](ScreenAwake& s) { s.ClickStart(); },
                  [](ScreenAwake& s) { s.ClickStart(); }},
        AwakeCase{"PKey", [](ScreenAwake& s) { s.PressKey("p"); },
                  [](ScreenAwake& s) { s.PressKey("p"); }},
        AwakeCase{"WindowLeftThenBackAndResumed",
                  [](ScreenAwake& s) {
                      // Coming back belongs to the stop step, since the level is still paused
                      // then; only the P key counts as the resume.
                      s.Away(true);
                      s.Away(false);  // back, and the level still waits for the player
                  },
                  [](ScreenAwake& s) { s.PressKey("p"); }},
        AwakeCase{"AskedWhetherToLeave",
                  [](ScreenAwake& s) { s.ClickAt("Canvas/RootA/WorkshopWnd/m_BtnReset"); },
                  nullptr},
        AwakeCase{"Left",
                  [](ScreenAwake& s) {
                      // The first click only opens the question. The Yes button can be clicked
                      // because that window is now open.
                      s.ClickAt("Canvas/RootA/WorkshopWnd/m_BtnReset");
                      s.ClickAt("Canvas/RootC/LeaveWnd/root/m_BtnYes");
                  },
                  nullptr},
        AwakeCase{"Won", [](ScreenAwake& s) { s.Won(); }, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopKeysTest, AWonLevelIsNotPausedByLeavingTheWindow) {
    Begin();
    Workshop();
    auto* w = ui().FindOpen("WorkshopWnd")->GetComponent<Quillon::UI::UI_WorkshopLogic>();
    w->m_BtnStart->SetInteractable(false);  // as the win leaves it, in the frame before the window goes
    // No frame runs between this call and the checks: the sound is silenced within the call
    // itself, and the disabled button is what marks the level as over.
    e().SendApplicationPause(true);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(StartLabel(), "暂停");
    EXPECT_TRUE(muted());
}

// --- Esc ---------------------------------------------------------------------------------------

TEST_F(DesktopKeysTest, EscWalksBackFromTheStageToTheMapToTheLevelEnterScreenWhichAsksFirst) {
    Begin();
    LevelEnterScreen();
    ui().OpenWndBy("MapWnd");
    ui().OpenWndBy("StageWnd");
    Frames(1);
    // Each press may take one step only. Checking the window that closed together with the one
    // still open beneath it catches an Esc that falls through two windows at once.
    Press("escape");
    EXPECT_FALSE(Open("StageWnd")) << "the stage window's close";
    EXPECT_TRUE(Open("MapWnd"));
    Press("escape");
    EXPECT_FALSE(Open("MapWnd"));
    EXPECT_TRUE(Open("LevelEnterWnd"));
    EXPECT_FALSE(Open("QuitWnd"));
    Press("escape");
    EXPECT_TRUE(Open("QuitWnd")) << "past the settings window, whose panel is closed";
    EXPECT_TRUE(Open("LevelEnterWnd"));
    EXPECT_EQ(At("Canvas/RootC/QuitWnd"), ui().FindOpen("QuitWnd")) << "in the front layer";
    Press("escape");
    EXPECT_FALSE(Open("QuitWnd")) << "Esc answers No";
    EXPECT_TRUE(Open("LevelEnterWnd"));
    EXPECT_FALSE(e().quitRequested());
}

// The settings window stays open with its panel hidden, so the panel's own active flag is checked
// apart from the window. The press is used up by the panel and must not go on to the quit
// question.
TEST_F(DesktopKeysTest, EscClosesTheSettingsPanelOnly) {
    Begin();
    LevelEnterScreen();
    Click(*At("Canvas/RootC/SetUpWnd/m_SetUpButton"));
    ASSERT_TRUE(At("Canvas/RootC/SetUpWnd/m_DiBan")->activeSelf());
    Press("escape");
    EXPECT_FALSE(At("Canvas/RootC/SetUpWnd/m_DiBan")->activeSelf());
    EXPECT_TRUE(Open("SetUpWnd")) << "its button stays";
    EXPECT_FALSE(Open("QuitWnd"));
}

TEST_F(DesktopKeysTest, EscAsksBeforeLeavingAPausedLevelPastTheHint) {
    Begin();
    owner().Teaching = false;  // the first play: the hint covers the workshop
    Workshop();
    ASSERT_TRUE(Open("HoldToPlayWnd"));
    int closes = 0;
    // Counts the close notifications. On writes through n unchecked, and n is null until the
    // assignment after AddComponent, so nothing may send WORKSHOP_CLOSE before that line has run.
    struct Counter : Behaviour {
        int* n = nullptr;
        void OnEnable() override { ExNotify::Instance().RegisterNotify(Id::WORKSHOP_CLOSE, this, &Counter::On); }
        void On(const NotifyArgs&) { ++*n; }
    };
    GameObject::Create("Counter").AddComponent<Counter>().n = &closes;
    // Paused by the player first, so that answering No can be shown to return to a paused level
    // and not to set it running.
    Press("p");
    ASSERT_FLOAT_EQ(timeScale(), 0.0f);
    Press("escape");
    ASSERT_TRUE(Open("LeaveWnd")) << "the home button asks first";
    Press("escape");
    EXPECT_FALSE(Open("LeaveWnd")) << "Esc on the question is its No";
    EXPECT_TRUE(Open("WorkshopWnd"));
    EXPECT_EQ(closes, 0);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "the level still waits for the player";
    Press("escape");
    ASSERT_TRUE(Open("LeaveWnd"));
    Click(*At("Canvas/RootC/LeaveWnd/root/m_BtnYes"));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Open("WorkshopWnd"));
    EXPECT_TRUE(Open("EntryWnd")) << "back by the loading window, as the leave button goes";
    // The pause is a time scale shared by the whole engine, so leaving a paused level has to
    // restore it or the next windows would stand still.
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(DesktopKeysTest, EscOnTheLevelCompleteWindowWaitsForItsContinueButton) {
    Begin();
    // Opening the lobby window brings the workshop window with it. That one is closed by hand
    // below and the level-complete window opened in its place, as after a win.
    ui().OpenWndBy("LobbyWnd");
    Frames(1);
    ui().CloseWndBy("WorkshopWnd");
    ui().OpenWndBy("LevelComWnd");
    Frames(1);
    Press("escape");
    EXPECT_TRUE(Open("LevelComWnd")) << "the continue button is not shown yet";
    // Shown by hand instead of waiting for the window to reveal it. This is the only difference
    // between the two presses, so it alone decides whether Esc may continue.
    At("Canvas/RootA/LevelComWnd/m_BtnRec")->SetActive(true);
    Press("escape");
    EXPECT_FALSE(Open("LevelComWnd"));
    EXPECT_FALSE(Open("LobbyWnd"));
    EXPECT_TRUE(Open("LevelEnterWnd")) << "on to the next customer";
}

TEST_F(DesktopKeysTest, QuitConfirmationNoGoesBackAndYesQuitsAsClosingTheGameWould) {
    Begin();
    LevelEnterScreen();
    auto& probe = GameObject::Create("Probe").AddComponent<QuitProbe>();
    const std::string record = dataDir() + "/player.dt";
    // Removed first, so that finding the file at the end proves the quit wrote it. Removing a file
    // that is not there is no error.
    std::filesystem::remove(record);
    Press("escape");
    ASSERT_TRUE(Open("QuitWnd"));
    Click(*At("Canvas/RootC/QuitWnd/root/m_BtnNo"));
    EXPECT_FALSE(Open("QuitWnd"));
    EXPECT_FALSE(e().quitRequested());
    EXPECT_EQ(probe.quits, 0);

    Press("escape");
    ASSERT_TRUE(Open("QuitWnd"));
    GameObject& gear = *At("Canvas/RootC/SetUpWnd/m_SetUpButton");
    // Asks only that the gear is not what gets hit, so the test does not depend on which part of
    // the question lies on top at that point.
    EXPECT_NE(e().ui().Raycast(CenterOf(gear)), &gear) << "the question covers the screen under it";
    Click(*At("Canvas/RootC/QuitWnd/root/m_BtnYes"));
    EXPECT_TRUE(e().quitRequested());
    EXPECT_EQ(probe.quits, 1);
    EXPECT_TRUE(std::filesystem::exists(record)) << "the record is saved on the way out";
}

// --- F1, F2, F3, F11 ---------------------------------------------------------------------------

TEST_F(DesktopKeysTest, F1ShowsEveryKeyOverThePlayAndASecondF1HidesIt) {
    Begin();
    LevelEnterScreen();
    Press("f1");
    ASSERT_TRUE(keys_->helpShown());
    GameObject* help = At("HelpOverlay");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->scene(), &e().scenes().persistentScene()) << "it stays over every scene";
    std::vector<std::string> caps, texts;
    // Gathers the texts under the overlay only. Those on objects called Name are the key caps; the
    // others go into texts, where the mouse and movement controls are looked up below.
    e().ForEachLoadedObject([&](GameObject& g) {
        if (!g.transform().IsChildOf(help->transform())) return true;
        if (auto* t = g.GetComponent<Text>()) (g.name() == "Name" ? caps : texts).push_back(t->text());
        return true;
    });
    // Every key the game reads, by the name on its cap.
    const std::pair<const char*, const char*> keys[] = {
        {Quillon::UI::UI_WorkshopLogic::kGoKey, "Space"}, {Quillon::UI::UI_WorkshopLogic::kPauseKey, "P"},
        {DesktopKeys::kLeaveKey, "Esc"},                    {DesktopKeys::kHelpKey, "F1"},
        {DesktopKeys::kDebugCameraKey, "F2"},               {DesktopKeys::kFpsKey, "F3"},
        {DesktopKeys::kFullscreenKey, "F11"}};
    for (const auto& [key, cap] : keys) {
        SCOPED_TRACE(key);
        EXPECT_NE(std::find(caps.begin(), caps.end(), cap), caps.end());
        std::string lower = cap;
        // Taking the character as unsigned char matters: tolower is undefined for negative values
        // other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        // rfind with position 0 can match only at the start, so this is a prefix test: the cap
        // Space gives "space", which the key's own name must begin with. A key moved to another
        // name without its cap being changed fails here.
        EXPECT_EQ(std::string(key).rfind(lower, 0), 0u) << "the cap names the key the game reads";
    }
    for (const char* control : {"中键拖动", "左键 / 右键拖动", "滚轮", "W A S D / 方向键"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), control), texts.end()) << control;

    GameObject& order = *At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn");
    // The button's panel is switched on by hand, and a frame runs before the raycast. The help
    // overlay is still showing, so hitting the button proves that touches pass through it.
    order.transform().parent()->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(e().ui().Raycast(CenterOf(order)), &order) << "the overlay takes no touches";

    Press("f1");
    EXPECT_FALSE(keys_->helpShown());
    EXPECT_FALSE(help->activeSelf());
    Press("f1");
    EXPECT_TRUE(keys_->helpShown());
    // Comparing pointers shows that the overlay is hidden and shown again, not built anew at every
    // F1.
    EXPECT_EQ(At("HelpOverlay"), help) << "the same overlay again";
    Press("escape");
    EXPECT_FALSE(keys_->helpShown()) << "Esc takes the overlay away first";
    EXPECT_FALSE(Open("QuitWnd"));
}

TEST_F(DesktopKeysTest, F2PutsTheDebugCameraOnTheAreaOnScreenAndF2GivesTheViewBack) {
    Begin();
    LevelEnterScreen();
    EXPECT_TRUE(EngagedDebugCameras().empty()) << "no shipped camera turns with the mouse by itself";
    Transform& cam = RTCamera::Get(RTCameraType::LevelEnter).transform();
    // Position and rotation are copied here, because cam refers to the live transform that the
    // debug camera is about to move.
    const glm::vec3 home = cam.position();
    const glm::quat turned = cam.rotation();

    Press("f2");
    ASSERT_NE(keys_->debugCamera(), nullptr);
    EXPECT_EQ(&keys_->debugCamera()->gameObject(), &cam.gameObject());
    EXPECT_EQ(EngagedDebugCameras().size(), 1u);
    Hold("w", 20);
    Hold("d", 10);
    EXPECT_GT(glm::distance(cam.position(), home), 0.5f) << "the keys move it over the ground";

    Press("f2");
    EXPECT_EQ(keys_->debugCamera(), nullptr);
    EXPECT_TRUE(EngagedDebugCameras().empty());
    // Compared exactly: the saved pose has to be put back as it was, since moving the camera back
    // by steps would leave rounding errors.
    EXPECT_EQ(cam.position(), home);
    EXPECT_EQ(cam.rotation(), turned);
    EXPECT_EQ(log::Matching("the LevelEnter camera is back where it was").size(), 1u);
}

TEST_F(DesktopKeysTest, TheDebugCameraComesOffWhenItsCameraLeavesTheScreen) {
    Begin();
    LevelEnterScreen();
    Transform& street = RTCamera::Get(RTCameraType::LevelEnter).transform();
    const glm::vec3 home = street.position();
    Press("f2");
    Hold("w", 20);
    // Makes sure the camera really moved; otherwise finding it at home later would prove nothing.
    ASSERT_NE(street.position(), home);
    ui().CloseWndBy("LevelEnterWnd");
    Workshop();  // the workshop's camera on screen now
    Frames(1);
    EXPECT_TRUE(EngagedDebugCameras().empty());
    EXPECT_EQ(street.position(), home);
    // A single press has to engage the workshop's camera. If the keys still believed the street's
    // camera was engaged, this press would only switch it off and debugCamera() would be null.
    Press("f2");
    ASSERT_NE(keys_->debugCamera(), nullptr);
    EXPECT_EQ(&keys_->debugCamera()->gameObject(), &RTCamera::Get(RTCameraType::Workshop).gameObject());
}

TEST_F(DesktopKeysTest, F11AsksTheWindowForFullScreenAndBack) {
    auto backend = std::make_unique<WindowedBackend>();
    // Taken before the move below. The engine owns the backend from then on, and the reference
    // stays good for as long as the engine keeps it.
    WindowedBackend& window = *backend;
    e().SetBackend(std::move(backend));
    Begin();
    LevelEnterScreen();
    Press("f11");
    EXPECT_TRUE(window.full);
    Press("f11");
    EXPECT_FALSE(window.full);
    EXPECT_EQ(window.asked, (std::vector<bool>{true, false}));
}

TEST_F(DesktopKeysTest, F11WithoutAWindowOnlySaysSo) {
    Begin();
    Press("f11");
    // The press spans two frames but may log only once: the key acts when it goes down, not in
    // each frame it is held.
    EXPECT_EQ(log::Matching("has no window to switch").size(), 1u);
}

// The keys come with the first scene, and the frame-rate overlay that start-up hides is theirs
// to show, in that scene and the ones after it.
class DesktopKeysFromStart : public DesktopKeysTest {
protected:
    // Used in place of Begin: the first scene has to bring the keys itself, so nothing is added by
    // hand and a missing DesktopKeys fails here.
    void Start() {
        ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
        Frames(2);
        ASSERT_NE(DesktopKeys::Current(), nullptr);
    }
    int Named(const std::string& name) {
        int n = 0;
        e().ForEachLoadedObject([&](GameObject& g) {
            // The comparison adds 1 for a match and 0 otherwise, so a duplicate shows up as 2.
            n += g.name() == name;
            return true;
        });
        return n;
    }
};

TEST_F(DesktopKeysFromStart, F3ShowsTheFrameRateOverlayInEveryScene) {
    Start();
    // Find passes over the hidden overlay, so a null result here means not showing, not missing.
    EXPECT_FALSE(GameObject::Find("FpsOverlay/FPS")) << "start-up hides it";
    Press("f3");
    GameObject* fps = GameObject::Find("FpsOverlay/FPS");
    ASSERT_TRUE(fps);
    Frames(40);
    EXPECT_EQ(fps->GetComponent<Text>()->text(), "60 FPS");
    // Waits at most 1800 frames, 30 seconds at 60 a second, and stops as soon as the window opens.
    // The check after it tells a timeout from an arrival.
    for (int i = 0; i < 60 * 30 && !ui().CheckWndOpened("LevelEnterWnd"); ++i) Frames(1);
    ASSERT_TRUE(ui().CheckWndOpened("LevelEnterWnd"));
    EXPECT_EQ(e().scenes().activeScene().name(), "lobby");
    // The same pointer as before the scene change, so the overlay was carried over and not created
    // again.
    EXPECT_EQ(GameObject::Find("FpsOverlay/FPS"), fps) << "the overlay came along";
    Press("f3");
    EXPECT_FALSE(GameObject::Find("FpsOverlay/FPS"));
    Press("escape");
    EXPECT_TRUE(ui().CheckWndOpened("QuitWnd")) << "the keys came along too";
}

// The overlay is shown before the scene is loaded again, and a single F3 must then hide it. A
// second set of keys would answer the same press too, and a second overlay could be left showing.
TEST_F(DesktopKeysFromStart, TheFirstSceneLoadedAgainKeepsOneSetOfKeys) {
    Start();
    DesktopKeys* first = DesktopKeys::Current();
    Press("f3");
    ASSERT_TRUE(e().scenes().LoadSceneNow("main"));
    Frames(2);
    EXPECT_EQ(DesktopKeys::Current(), first);
    EXPECT_EQ(Named("DesktopKeys"), 1);
    Press("f3");
    EXPECT_FALSE(GameObject::Find("FpsOverlay/FPS")) << "one press, one overlay: the first one, hidden again";
}

}  // namespace

namespace {

// Two things stop the level here and must stay apart: the help overlay starts the pause, but
// closing it does not end it. The pause card stays hidden while the help is up and appears once it
// closes, leaving the player a visible way to resume.
TEST_F(DesktopKeysTest, TheHelpOverlayPausesARunningLevelAndThePlayerResumesIt) {
    Begin();
    Workshop();
    Press("f1");
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "the overlay lies over the play";
    EXPECT_FALSE(At("Canvas/RootA/WorkshopWnd/m_PauseCard")->activeInHierarchy()) << "the overlay brings its own look";
    Press("f1");
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "only the player resumes";
    EXPECT_TRUE(At("Canvas/RootA/WorkshopWnd/m_PauseCard")->activeInHierarchy());
    Press("p");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

}  // namespace
