// The level-enter, settings, tip and hold-to-play windows, on their shipped layouts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonData.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "screens/UI_HoldToPlay.h"
#include "support/GameFixture.h"
#include "ui/AudioManager.h"
#include "ui/RTCamera.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// Drives the shipped windows by clicks, notifications and stepped frames, then checks the player
// record, the player.dt file on disk and what the widgets show. The shared fixture starts the
// services and plants a listener that tallies four notifications into counts_, which the tests
// read through Count. HoldToPlay reuses it unchanged, while LevelEnterWindow writes a lobby layout
// and loads a camera scene before each test body runs. Timing checks rest on a step of 1/60 s of
// game time per frame, so adding or removing a Frames call shifts what they measure.
class Windows : public testing_support::GameTest {
protected:
    Windows() {
        StartServices();
        struct Counter : Behaviour {
            std::map<int, int>* counts = nullptr;
            void OnEnable() override {
                for (auto id : {CLIENT_NOTIFI_ID::SOUND_CHANGE, CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK,
                                CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE, CLIENT_NOTIFI_ID::CAMERA_OPENED})
                    ExNotify::Instance().RegisterNotify(id, this, &Counter::On);
            }
            void On(const NotifyArgs& a) { ++(*counts)[int(a.NotifyID)]; }
        };
        GameObject& g = GameObject::Create("Counter");
        // The pointer is set after the component exists, which works because OnEnable only
        // registers and On is the one place that reads it. It must be in place before any of the
        // four notifications is sent.
        g.AddComponent<Counter>().counts = &counts_;
        // LevelEnterWindow loads a scene after this constructor has run; the listener has to
        // outlive that load or its counts would stop.
        e().DontDestroyOnLoad(g);
    }
    // An id that never arrived reads as 0, because the map's operator[] inserts a zero entry for a
    // missing key.
    int Count(CLIENT_NOTIFI_ID id) { return counts_[int(id)]; }
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    // Steps one frame after opening. Tests that count frames from the moment of opening therefore
    // call OpenWndBy themselves.
    GameObject& Open(const std::string& name) {
        GameObject* g = ui().OpenWndBy(name);
        EXPECT_NE(g, nullptr);
        Frames(1);
        return *g;
    }
    // Reads the file afresh on each call, so a test can tell what was saved from what only changed
    // in memory. A missing file gives an empty string, in which every search for a key fails.
    std::string SavedFile() {
        std::ifstream in(dataDir() + "/player.dt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Keyed by the notification id as an int. The listener writes here through its pointer, and a
    // test may clear the map to start a new tally.
    std::map<int, int> counts_;
};

TEST_F(Windows, SettingsSwitchesFlipTheRecordAndTheirPictures) {
    GameObject& w = Open("SetUpWnd");
    GameObject* panel = w.transform().Find("m_DiBan") ? &w.transform().Find("m_DiBan")->gameObject() : nullptr;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());  // hidden until the settings button is pressed
    Click(*At("Canvas/RootC/SetUpWnd/m_SetUpButton"));
    EXPECT_TRUE(panel->activeSelf());

    GameObject& sound = *At("Canvas/RootC/SetUpWnd/m_DiBan/m_SoundButton");
    // Looks the sprite up on every call, so the same lambda shows the picture before and after a
    // click.
    auto picture = [&](GameObject& b) { return b.GetComponent<Image>()->sprite->path(); };
    EXPECT_EQ(picture(sound), "Textures/SetUp/T_Sound");
    auto& ambience = GameObject::Create("Ambience").AddComponent<AudioSource>();
    auto& manager = GameObject::Create("AudioManager").AddComponent<AudioManager>();
    // One source in the manager's list makes the switch audible to the test: its volume goes to 0
    // with sound off and back to 1 with sound on.
    manager.AudioArr = {Ref<AudioSource>(&ambience)};

    Click(sound);
    EXPECT_FALSE(owner().Sound);
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::SOUND_CHANGE), 1);
    EXPECT_EQ(ambience.volume, 0.0f);
    EXPECT_EQ(picture(sound), "Textures/SetUp/T_Sound_A");
    Click(sound);
    EXPECT_TRUE(owner().Sound);
    EXPECT_EQ(ambience.volume, 1.0f);
    EXPECT_EQ(picture(sound), "Textures/SetUp/T_Sound");

    GameObject& vibrate = *At("Canvas/RootC/SetUpWnd/m_DiBan/m_VibrateButton");
    Click(vibrate);
    EXPECT_FALSE(owner().Vibrate);
    EXPECT_EQ(picture(vibrate), "Textures/SetUp/T_ZhengDong_A");
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::SOUND_CHANGE), 2);  // vibration sends nothing

    // The switches do not save; quitting does (the record would lose them otherwise).
    EXPECT_NE(SavedFile().find("\"Vibrate\": true"), std::string::npos);
    // Quit writes the record but leaves the window usable here, since the close button is still
    // clicked afterwards.
    e().Quit();
    EXPECT_NE(SavedFile().find("\"Vibrate\": false"), std::string::npos);

    Click(*At("Canvas/RootC/SetUpWnd/m_DiBan/m_Close"));
    EXPECT_FALSE(panel->activeSelf());
}

// The quality buttons: the one in use lit (on a phone's screen 流畅 until the player chooses),
// a press sets the record and resizes the 3D areas at once; like the switches it is saved with
// the record's next save, and a saved choice reaches the 3D areas when the window opens.
TEST_F(Windows, QualityButtonsSetTheRecordLightTheChoiceAndResizeTheThreeDAreas) {
    // The width of 1080 is the base of the sizes below: sharp gives the full 1080, smooth gives
    // half, 540.
    e().platform().SetScreenSize({1080, 1920});
    GameObject& camera = GameObject::Create("WorkshopCamera");
    camera.AddComponent<Camera>();
    // The object stays inactive while the camera type and enableRT are set, so that enabling it
    // finds both already filled in.
    camera.SetActive(false);
    auto& rt = camera.AddComponent<Quillon::Core::RTCamera>();
    rt.CameraType = Quillon::Core::RTCameraType::Workshop;
    rt.enableRT = true;
    camera.SetActive(true);
    // Goes through rt each time, because a change of quality may put another texture in place.
    auto width = [&] { return rt.CamRenderTexture->width(); };
    // 0 stands for no choice made yet; pressing the sharp button turns it into 1.
    owner().Quality = 0;
    Open("SetUpWnd");
    Click(*At("Canvas/RootC/SetUpWnd/m_SetUpButton"));
    GameObject& sharp = *At("Canvas/RootC/SetUpWnd/m_DiBan/m_QualitySharp");
    GameObject& smooth = *At("Canvas/RootC/SetUpWnd/m_DiBan/m_QualitySmooth");
    auto lit = [](GameObject& b) { return b.GetComponent<Image>()->sprite->path() == "Textures/UI/btn_orange"; };
    EXPECT_TRUE(lit(smooth));
    EXPECT_FALSE(lit(sharp));
    EXPECT_EQ(width(), 540);

    Click(sharp);
    EXPECT_EQ(owner().Quality, 1);
    EXPECT_TRUE(lit(sharp));
    EXPECT_FALSE(lit(smooth));
    EXPECT_EQ(width(), 1080);
    EXPECT_NE(SavedFile().find("\"Quality\": 0"), std::string::npos) << "not saved by the button";
    // Pausing the application is a save point, so the choice reaches the file here without
    // quitting.
    e().SendApplicationPause(true);
    EXPECT_NE(SavedFile().find("\"Quality\": 1"), std::string::npos);

    Click(smooth);
    EXPECT_EQ(width(), 540);
    // Bypasses the buttons, so the record still holds the smooth choice. Reopening the window has
    // to bring the width back to 540 from that record.
    Quillon::Core::RTCamera::SetRenderQuality(Quillon::Core::RenderQuality::Sharp);  // as another run's start
    ui().CloseWndBy("SetUpWnd");
    Open("SetUpWnd");
    EXPECT_EQ(width(), 540) << "the saved choice reaches the 3D areas when the window opens";
}

TEST_F(Windows, ATipFadesInGameTimeClosesItselfAndASecondTipDoesNotBrightenIt) {
    Frames(1);  // tips arrive during play: this frame's time step is what the fade starts with
    Quillon::UI::UIHelper::ShowTips("冲床等级上限！");
    GameObject* tip = ui().FindOpen("TipWnd");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform().Find("m_Text")->gameObject().GetComponent<Text>()->text(), "冲床等级上限！");
    auto* group = tip->GetComponent<CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f);  // lowered in the frame it arrives
    e().time().SetTimeScale(0.0f);
    float frozen = group->alpha;
    // 200 frames are more than the 90 the fade takes, so a fade running on real time would have
    // closed the window by now.
    Frames(200);
    EXPECT_EQ(group->alpha, frozen);
    EXPECT_TRUE(ui().CheckWndOpened("TipWnd"));
    e().time().SetTimeScale(1.0f);
    Frames(30);
    float half = group->alpha;
    Quillon::UI::UIHelper::ShowTips("second");
    // Straight after the second tip the alpha may be unchanged but must not rise; one frame later
    // it must be lower, which shows that the first fade goes on.
    EXPECT_LE(group->alpha, half);
    Frames(1);
    EXPECT_LT(group->alpha, half);
    // 30 + 1 + 58 = 89 frames of game time have passed when this loop ends, with the window still
    // open. A fade restarted by the second tip at frame 30 would last until frame 120.
    for (int i = 0; i < 58; ++i) {
        Frames(1);
        ASSERT_TRUE(ui().CheckWndOpened("TipWnd")) << "closed after " << 31 + i << " frames of game time";
    }
    Frames(1);  // the first fade ends 1.5 s (90 frames) after the first tip
    EXPECT_FALSE(ui().CheckWndOpened("TipWnd"));
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class HoldToPlay : public Windows {};

TEST_F(HoldToPlay, TheFirstPlayWaitsForTheWholeHintThenRemembersIt) {
    GameObject* w = ui().OpenWndBy("HoldToPlayWnd");
    ASSERT_NE(w, nullptr);
    auto* logic = w->GetComponent<Quillon::UI::UI_HoldToPlayLogic>();
    ASSERT_NE(logic->_Skeleton, nullptr);
    float duration = logic->_Skeleton->skeletonData()->FindAnimation("animation")->duration;
    // Rounds rather than truncates, since the float product can land just below a whole number. A
    // 2 s animation would give 120: nothing may be sent through frame 119, and the notification is
    // due on frame 120.
    int frames = int(std::lround(duration * 60.0f));
    EXPECT_TRUE(At("Canvas/RootA/HoldToPlayWnd/m_ChanAnAnim")->activeSelf());
    EXPECT_FALSE(At("Canvas/RootA/HoldToPlayWnd/m_DiBan")->activeSelf());
    Frames(frames - 1);
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK), 0);
    EXPECT_FALSE(owner().Teaching);
    Frames(1);
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK), 1);
    EXPECT_TRUE(owner().Teaching);
    // Unlike the settings switches, this flag is already in the file when the hint ends, with no
    // pause or quit needed.
    EXPECT_NE(SavedFile().find("\"Teaching\": true"), std::string::npos);

    ui().CloseWndBy("HoldToPlayWnd");
    Frames(1);
    ui().OpenWndBy("HoldToPlayWnd");  // later openings let GO show at once
    // No frame is stepped after the reopening, so the second notification has to come from the
    // opening itself.
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK), 2);
    EXPECT_TRUE(At("Canvas/RootA/HoldToPlayWnd/m_DiBan")->activeSelf());
    EXPECT_FALSE(At("Canvas/RootA/HoldToPlayWnd/m_ChanAnAnim")->activeSelf());
}

// The hint's button must read as GO: its label sits between the button and the hand pressing it,
// and goes in with the button while the hand holds it down.
TEST_F(HoldToPlay, TheHintsButtonReadsGoAndIsPressedInByTheHandDrawnOverIt) {
    GameObject* w = ui().OpenWndBy("HoldToPlayWnd");
    ASSERT_NE(w, nullptr);
    auto* logic = w->GetComponent<Quillon::UI::UI_HoldToPlayLogic>();
    ASSERT_NE(logic->_Label, nullptr);
    ASSERT_NE(logic->_Hand, nullptr);
    EXPECT_EQ(logic->_Label->text(), "GO");
    Transform& hint = At("Canvas/RootA/HoldToPlayWnd/m_ChanAnAnim")->transform();
    // Among siblings the later one draws on top, so a higher index means nearer to the viewer.
    auto order = [&](const char* name) { return hint.Find(name)->GetSiblingIndex(); };
    EXPECT_LT(order("Skeleton"), order("Go"));
    EXPECT_LT(order("Go"), order("Hand")) << "the hand draws over the label";

    const int hand = logic->_Hand->skeletonData()->FindBone("hand");
    // Column 2 of the bone's matrix holds its translation, so this is the height of the hand; it
    // falls as the hand presses.
    auto fingerY = [&] { return logic->_Hand->BoneMatrix(hand)[2].y; };
    const float up = fingerY();
    Frames(60);  // 1 s in: the hand holds the button down
    EXPECT_LT(fingerY(), up - 150.0f) << "the hand plays with the button";
    EXPECT_NEAR(logic->_Label->transform().localScale().x, 0.92f, 1e-3f);
    // 60 + 80 = 140 frames, about 2.3 s after opening. Label size and hand height must both be
    // back at their starting values.
    Frames(80);  // past the end of the hint
    EXPECT_NEAR(logic->_Label->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(fingerY(), up, 1e-3f);
}

TEST_F(HoldToPlay, ClosedBeforeTheHintEndsItNeitherLetsGoShowNorRemembers) {
    ui().OpenWndBy("HoldToPlayWnd");
    // Half a second in, the hint is still playing. The 300 frames after the close run well beyond
    // its end, so a timer left behind by the closed window would show up in the count.
    Frames(30);
    ui().CloseWndBy("HoldToPlayWnd");
    Frames(300);
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK), 0);
    EXPECT_FALSE(owner().Teaching);
}

class LevelEnterWindow : public Windows {
protected:
    LevelEnterWindow() {
        // Stand-ins: the lobby window of a later stage, and a registered level-enter camera.
        WriteAsset("UI/Windows/LobbyWnd.json", R"({"name": "LobbyWnd", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "UI_TipLogic"}]})");
        WriteAsset("Scenes/cam.json", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "enabled": false},
            {"type": "AudioListener", "enabled": false}, {"type": "RTCamera", "CameraType": 3, "enableRT": true}]}]})");
        // The camera has to exist before a test opens the window, which looks for it to fill its
        // 3D area.
        e().scenes().LoadSceneNow("cam");
    }
};

TEST_F(LevelEnterWindow, OpensItsCameraAndShowsTheButtonsOnlyWhenTheSceneSaysSo) {
    GameObject& w = Open("LevelEnterWnd");
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::SOUND_CHANGE), 1);
    EXPECT_EQ(Count(CLIENT_NOTIFI_ID::CAMERA_OPENED), 1);
    auto* view = w.transform().Find("m_View")->gameObject().GetComponent<RawImage>();
    EXPECT_TRUE(view->texture);  // the 3D area shows the camera's picture
    GameObject& panel = *At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel");
    EXPECT_FALSE(panel.activeSelf());
    // The panel stays hidden after opening until this notification arrives; the other tests of
    // this fixture send it too before they use the panel.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END);
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(LevelEnterWindow, EitherButtonHidesTheBubbleAndLeavesAtOnce) {
    for (const char* button : {"m_Button", "m_StartBtn"}) {
        SCOPED_TRACE(button);
        // Each round expects exactly one bubble notification, so the tally of the round before has
        // to go.
        counts_.clear();
        // The first round ends with LobbyWnd open; closing everything keeps it from satisfying the
        // second round's check.
        ui().CloseAllWnd();
        Open("LevelEnterWnd");
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END);
        Frames(1);
        // The log keeps the lines of earlier rounds, so the check compares against the number
        // before the click instead of a fixed one.
        size_t lines = log::Matching("let work 1").size();
        Click(*At(std::string("Canvas/RootA/LevelEnterWnd/m_ButtonPanel/") + button));
        EXPECT_EQ(Count(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE), 1);
        EXPECT_FALSE(ui().CheckWndOpened("LevelEnterWnd"));
        EXPECT_TRUE(ui().CheckWndOpened("LobbyWnd"));
        EXPECT_EQ(log::Matching("let work 1").size(), lines + 1);
    }
}

struct OrderCase {
    int level;
    const char* title;
    const char* tip;  // "" when the panel shows no tip
};

TEST_F(LevelEnterWindow, ThePanelSaysWhichOrderItIsAndItsLevelsTip) {
    // The shipped tables: stage row 5 warns of nails; level 30 has no row (its boards are drawn).
    for (OrderCase c : {OrderCase{5, "第 5 单", "提示：小心钉子！冲到障碍物冲床会停一会儿"}, OrderCase{30, "第 30 单", ""}}) {
        ui().CloseAllWnd();
        // Set before the window opens, so that the panel is built for this level.
        owner().Level = c.level;
        Open("LevelEnterWnd");
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END);
        GameObject& panel = *At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel");
        EXPECT_EQ(panel.transform().Find("Header/Title")->gameObject().GetComponent<Text>()->text(), c.title);
        GameObject& tip = panel.transform().Find("m_Tip")->gameObject();
        // *c.tip is the first character, which is zero only for an empty string: level 5 expects a
        // visible tip, level 30 a hidden one whose text is not checked.
        EXPECT_EQ(tip.activeSelf(), *c.tip != 0) << c.level;
        if (*c.tip) {
            EXPECT_EQ(tip.GetComponent<Text>()->text(), c.tip);
        }
    }
}

}  // namespace
