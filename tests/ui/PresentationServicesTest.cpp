// The presentation services: UI helpers, render-texture cameras and their hand-over, the scene
// loader's notifications, the asset loader, the audio manager and the vibration bridge.
#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "ui/AudioManager.h"
#include "ui/BundleManager.h"
#include "ui/LoadSceneManager.h"
#include "ui/RTCamera.h"
#include "ui/RenderQuality.h"
#include "ui/UIHelper.h"
#include "ui/Vibrator.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::UI::UIHelper;

namespace {

// Runs the presentation services inside a live test engine and checks them by return values,
// captured log lines and state left on components. MakeCamera builds cameras for the registry
// tests, while the Audio fixture further down sets up a sound manager with two ambient sources.
// Much of the traffic goes through the shared ExNotify hub: a test sends a notification, or
// subscribes a small behaviour to one, and looks at what follows. Work done within the call is
// checked straight away; work that waits for the engine is checked after Frames has run. Cameras,
// quality, bridge and user settings are reached through statics or singletons, so each test sets
// the state it depends on.
class Presentation : public testing_support::GameTest {
protected:
    // A camera object carrying Camera, AudioListener and RTCamera of the kind.
    RTCamera& MakeCamera(RTCameraType kind, bool rt = false, std::shared_ptr<RenderTexture> size = nullptr) {
        // The name holds the number of the kind, so two cameras of one kind share a name; the
        // duplicate test therefore tells them apart by address.
        GameObject& g = GameObject::Create("Camera" + std::to_string(int(kind)));
        g.AddComponent<Camera>();
        g.AddComponent<AudioListener>();
        g.SetActive(false);  // set the fields before the behaviour wakes up, as a scene does
        auto& rtc = g.AddComponent<RTCamera>();
        rtc.CameraType = kind;
        rtc.enableRT = rt;
        // The size texture is taken by value and moved in. A caller that passed a named pointer
        // still holds its own, which lets a test check that the camera made a different texture.
        rtc.CamRenderTexture = std::move(size);
        // Waking happens here, inside the call: with rt set, the camera's texture is there on
        // return and no frame has to run first.
        g.SetActive(true);
        return rtc;
    }
};

// Three kinds of miss are told apart by what they log: a missing widget is silent, a missing path
// is a warning, and a null parent is plain information. The result is null in each case, so a
// caller has to check it.
TEST_F(Presentation, LookUpsLogWhatIsMissingAndNeverFail) {
    GameObject& root = GameObject::Create("Root");
    GameObject& label = GameObject::Create("Label");
    label.transform().SetParent(&root.transform());
    label.AddComponent<Text>();
    EXPECT_NE(UIHelper::GetText(&root, "Label"), nullptr);
    EXPECT_EQ(UIHelper::GetButton(&root, "Label"), nullptr);  // found, but no such widget: quiet
    EXPECT_EQ(log::Captured().size(), 0u);
    EXPECT_EQ(UIHelper::GetText(&root, "Nope/Title"), nullptr);
    // An assertion that stops the test, since the next lines index the first entry and would read
    // past the end of an empty log.
    ASSERT_EQ(log::Captured().size(), 1u);
    EXPECT_EQ(log::Captured()[0].text, "//// 不存在请检查，界面名称:Nope/Title");
    EXPECT_EQ(log::Captured()[0].level, LogLevel::Warning);
    EXPECT_EQ(UIHelper::GetText(nullptr, "Title"), nullptr);
    EXPECT_EQ(log::Captured().back().text, "//// 父节点为空: Title");
    EXPECT_EQ(log::Captured().back().level, LogLevel::Info);
}

// The list is worked through in order: a is switched off, the null entry is logged and ends the
// walk, and c behind it stays on. Elements before a null are not switched back.
TEST_F(Presentation, SetActiveStopsAtTheFirstAbsentElement) {
    GameObject& a = GameObject::Create("a");
    GameObject& c = GameObject::Create("c");
    auto& text = c.AddComponent<Text>();
    UIHelper::SetActive(false, {&a, nullptr, &text});
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(c.activeSelf());
    EXPECT_TRUE(log::Contains("//// 对象为空"));
    UIHelper::SetActive(false, {&text});  // a widget switches its object
    EXPECT_FALSE(c.activeSelf());
}

// Setting up the same button twice must not stack handlers. One Invoke after two registrations
// leaves the counters at 0 and 1; stacked handlers would give 1 and 1.
TEST_F(Presentation, AddButtonClickReplacesTheHandler) {
    auto& button = GameObject::Create("B").AddComponent<Button>();
    int first = 0, second = 0;
    UIHelper::AddButtonClick(&button, [&] { ++first; });
    UIHelper::AddButtonClick(&button, [&] { ++second; });
    button.onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Presentation, RenderTextureCamerasRegisterMakeTexturesAndRefuseDuplicates) {
    // The size is set before the camera wakes, because a camera without a sizing texture takes its
    // own from the screen at that moment.
    e().platform().SetScreenSize({540, 960});
    RTCamera& enter = MakeCamera(RTCameraType::LevelEnter, true);
    ASSERT_TRUE(enter.CamRenderTexture);
    EXPECT_EQ(enter.CamRenderTexture->width(), 540);
    EXPECT_EQ(enter.CamRenderTexture->height(), 960);
    EXPECT_EQ(enter.Camera->targetTexture, enter.CamRenderTexture);
    auto sizing = std::make_shared<RenderTexture>(512, 256);
    RTCamera& com = MakeCamera(RTCameraType::LevelCom, true, sizing);
    EXPECT_EQ(com.CamRenderTexture->width(), 512);
    EXPECT_EQ(com.CamRenderTexture->height(), 256);
    EXPECT_NE(com.CamRenderTexture, sizing);  // the scene's texture only gave the size

    // The twin is created and woken like any other camera, but the first one keeps the registry
    // entry. A kind nobody registered throws instead of giving an empty reference.
    RTCamera& twin = MakeCamera(RTCameraType::LevelEnter);
    EXPECT_EQ(&RTCamera::Get(RTCameraType::LevelEnter), &enter);
    EXPECT_TRUE(log::Contains("a second camera of kind LevelEnter"));
    EXPECT_THROW(RTCamera::Get(RTCameraType::Workshop), std::runtime_error);

    // Both cameras of the kind go, and a frame runs before the registry is read, so that the
    // destruction has been carried out by then.
    e().Destroy(&enter.gameObject());
    e().Destroy(&twin.gameObject());
    Frames(1);
    EXPECT_EQ(RTCamera::CameraDict().count(RTCameraType::LevelEnter), 0u);
    // With the entry gone, the kind is free again and a newcomer registers normally; a stale entry
    // would make it the refused duplicate.
    RTCamera& again = MakeCamera(RTCameraType::LevelEnter);
    EXPECT_EQ(&RTCamera::Get(RTCameraType::LevelEnter), &again);
}

// The render scale of the 3D areas: 高清 the screen's own pixels; 流畅 half of them each way, or
// less to stay within a 540x960 screen's, always a whole fraction of the screen; until the player
// chooses, the screen's pixel count picks.
TEST(RenderQualityTest, TheScaleComesFromTheChoiceAndTheScreensPixels) {
    using Quillon::Core::RenderQuality;
    // One row: the player's choice and the screen in pixels go in, the quality really used and the
    // scale per axis come out.
    struct Case {
        RenderQuality quality;
        glm::ivec2 screen;
        RenderQuality chosen;
        float scale;
    };
    // For Auto the switch lies between 600x1066 (639,600 pixels, sharp) and 720x1280 (921,600,
    // smooth). For Smooth the divisor grows from 2 until the picture fits: 1440x2560 halved is
    // 720x1280, still too large, and a third is 480 wide, so 1/3; 2160x3840 needs a quarter,
    // exactly 540x960. An empty screen must still give 1.
    const Case cases[] = {
        {RenderQuality::Auto, {540, 960}, RenderQuality::Sharp, 1.0f},      // the desktop window
        {RenderQuality::Auto, {600, 1066}, RenderQuality::Sharp, 1.0f},     // a little larger: still sharp
        {RenderQuality::Auto, {720, 1280}, RenderQuality::Smooth, 0.5f},
        {RenderQuality::Auto, {1080, 1920}, RenderQuality::Smooth, 0.5f},   // a phone's pixels: a quarter
        {RenderQuality::Sharp, {1080, 1920}, RenderQuality::Sharp, 1.0f},
        {RenderQuality::Smooth, {540, 960}, RenderQuality::Smooth, 0.5f},   // half each way at least
        {RenderQuality::Smooth, {1440, 2560}, RenderQuality::Smooth, 1.0f / 3.0f},
        {RenderQuality::Smooth, {2160, 3840}, RenderQuality::Smooth, 0.25f},
        {RenderQuality::Auto, {0, 0}, RenderQuality::Sharp, 1.0f},          // no screen yet
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; without it a failed check in the loop would not say
        // which case it was.
        SCOPED_TRACE(std::to_string(int(c.quality)) + " on " + std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        EXPECT_EQ(Quillon::Core::ChosenQuality(c.quality, c.screen), c.chosen);
        EXPECT_FLOAT_EQ(Quillon::Core::RenderScale(c.quality, c.screen), c.scale);
    }
    // The choice arrives as a plain number. The two known ones map directly, while 7 falls back to
    // Auto instead of becoming an enum value that nothing handles.
    EXPECT_EQ(Quillon::Core::QualityOf(1), RenderQuality::Sharp);
    EXPECT_EQ(Quillon::Core::QualityOf(2), RenderQuality::Smooth);
    EXPECT_EQ(Quillon::Core::QualityOf(7), RenderQuality::Auto) << "a later version's choice: as the screen suits";
}

// A camera's own texture follows the screen at the quality's scale (a scene-sized one keeps its
// size), at once when the quality changes and on the next frame when the screen does.
TEST_F(Presentation, RenderTexturesOfTheirOwnFollowTheScreenAtTheQualitysScale) {
    using Quillon::Core::RenderQuality;
    // This screen is large enough for Auto to pick Smooth, and half of 1080x1920 gives the 540x960
    // expected below.
    e().platform().SetScreenSize({1080, 1920});
    RTCamera& workshop = MakeCamera(RTCameraType::Workshop, true);
    RTCamera& com = MakeCamera(RTCameraType::LevelCom, true, std::make_shared<RenderTexture>(512, 256));
    // Reads the texture afresh on each call, so the same helper shows the size before and after a
    // change.
    auto size = [](const RTCamera& c) { return glm::ivec2(c.CamRenderTexture->width(), c.CamRenderTexture->height()); };
    EXPECT_EQ(size(workshop), glm::ivec2(540, 960)) << "a phone's screen: 流畅 until the player chooses";
    // No frame runs before the check, so the resize has to happen within this call.
    RTCamera::SetRenderQuality(RenderQuality::Sharp);
    EXPECT_EQ(size(workshop), glm::ivec2(1080, 1920));
    // The quality stays Sharp here, so only the screen changes, and the camera notices it during
    // the frame that follows.
    e().platform().SetScreenSize({540, 960});
    Frames(1);
    EXPECT_EQ(size(workshop), glm::ivec2(540, 960));
    RTCamera::SetRenderQuality(RenderQuality::Smooth);
    Frames(1);
    EXPECT_EQ(size(workshop), glm::ivec2(270, 480));
    // At Smooth this screen is scaled by a quarter: 2160 / 4 = 540 and 3840 / 4 = 960. Keeping the
    // earlier half would give 1080x1920.
    e().platform().SetScreenSize({2160, 3840});
    Frames(1);
    EXPECT_EQ(size(workshop), glm::ivec2(540, 960));
    EXPECT_EQ(size(com), glm::ivec2(512, 256)) << "sized in the scene: left as it is";
    EXPECT_EQ(workshop.Camera->targetTexture, workshop.CamRenderTexture) << "the same texture, resized";
}

TEST_F(Presentation, OpeningACameraLeavesItTheOnlyLiveOneAtDepthMinusOne) {
    RTCamera& workshop = MakeCamera(RTCameraType::Workshop);
    RTCamera& com = MakeCamera(RTCameraType::LevelCom);
    // The camera and its listener start switched off, so that finding them on later can only be
    // the work of OpenCamera.
    com.Camera->SetEnabled(false);
    com.gameObject().GetComponent<AudioListener>()->SetEnabled(false);
    // A scene controller's side of the protocol: turn its own camera off when another opens.
    struct WorkshopSide : Behaviour {
        void OnEnable() override { ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this, &WorkshopSide::On); }
        void On(const NotifyArgs& a) {
            // The handler hears every opening, its own kind included. Without this test, opening
            // the workshop camera would turn it off again at once.
            if (a.Args.AsCameraType() != RTCameraType::Workshop) RTCamera::TurnOff(RTCameraType::Workshop);
        }
    };
    // The subscription is made when the behaviour is enabled, so the controller must exist before
    // the camera is opened or it would miss the notification.
    GameObject::Create("Controller").AddComponent<WorkshopSide>();
    // No frame runs between this call and the checks, so the hand-over is complete on return: the
    // opened camera is at depth -1, the one turned off at -2, and the listeners follow their
    // cameras so that only one is live.
    RTCamera::OpenCamera(RTCameraType::LevelCom);
    EXPECT_TRUE(com.Camera->enabled());
    EXPECT_EQ(com.Camera->depth, -1.0f);
    EXPECT_TRUE(com.gameObject().GetComponent<AudioListener>()->enabled());
    EXPECT_FALSE(workshop.Camera->enabled());
    EXPECT_EQ(workshop.Camera->depth, -2.0f);
    EXPECT_FALSE(workshop.gameObject().GetComponent<AudioListener>()->enabled());
}

TEST_F(Presentation, SceneLoaderSendsItsTwoNotificationsOnceTwoFramesAfterTheLoad) {
    WriteAsset("Scenes/loading.json", R"({"objects": [{"name": "Spinner"}]})");
    WriteAsset("Scenes/target.json", R"({"objects": [{"name": "Target"}]})");
    auto& loader = Quillon::Core::LoadSceneManager::Instance();
    loader.Startup();
    std::vector<std::string> sent;
    // Writes each notification as "id:argument@frame", which lets one comparison cover order,
    // content, timing and number of sends.
    struct Listener : Behaviour {
        // Still null while OnEnable subscribes; the test fills it in right after adding the
        // component, before anything is sent.
        std::vector<std::string>* out = nullptr;
        void OnEnable() override {
            ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::C_SCENE_LOADING_PROGRESS, this, &Listener::On);
            ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::C_SCENE_LOAD_FINISHED, this, &Listener::On);
        }
        void On(const NotifyArgs& a) {
            out->push_back(std::to_string(int(a.NotifyID)) + ":" + a.Args.ToText() + "@" + std::to_string(engine().frame()));
        }
    };
    GameObject& keeper = GameObject::Create("Listener");
    keeper.AddComponent<Listener>().out = &sent;
    // The listener has to outlive two scene changes, to "loading" and then to the target;
    // otherwise it would be gone before the notifications come.
    e().DontDestroyOnLoad(keeper);

    loader.LoadScene("target");
    Frames(1);  // "loading" replaces the scene and starts the background load of the target
    EXPECT_EQ(e().scenes().activeScene().name(), "loading");
    uint64_t done = 0;
    // The background load may take a varying number of frames, so the test looks for the frame in
    // which the target becomes active, giving up after five.
    for (int i = 0; i < 5 && !done; ++i) {
        Frames(1);
        if (e().scenes().activeScene().name() == "target") done = e().frame();  // the load completed
    }
    ASSERT_NE(done, 0u);
    // More frames than the two needed, so that a repeated send would show up as an extra entry.
    Frames(5);
    // If the target became active in frame 4, both entries must carry frame 6, with the progress
    // notification ahead of the finished one.
    EXPECT_EQ(sent, (std::vector<std::string>{"102000:1@" + std::to_string(done + 2), "102001:notification 0@" + std::to_string(done + 2)}));
}

// The loader is started, but the scene is loaded past it. Its background load belongs to the
// "loading" scene, so three frames later there must still be none.
TEST_F(Presentation, LoadingAnotherSceneDirectlyStartsNoBackgroundLoad) {
    WriteAsset("Scenes/plain.json", R"({"objects": []})");
    auto& loader = Quillon::Core::LoadSceneManager::Instance();
    loader.Startup();
    e().scenes().LoadScene("plain");
    Frames(3);
    EXPECT_FALSE(loader.mAsync);
}

// The two loaders treat a miss differently: a direct load returns null and logs the path, while
// setting a sprite keeps the old picture and adds no log line.
TEST_F(Presentation, MissingAssetIsLoggedAndAbsentAndAMissingSpriteChangesNothing) {
    auto& bundles = Quillon::Core::BundleManager::Instance();
    EXPECT_EQ(bundles.LoadAssetBundle<Texture>("Model/Brush/Nothing"), nullptr);
    EXPECT_TRUE(log::Contains("load null asset, path=Model/Brush/Nothing"));
    auto& image = GameObject::Create("I").AddComponent<Image>();
    bundles.SetAssetBundleSprite(&image, "Textures/SetUp", "T_Sound");
    auto sprite = image.sprite;
    // Stops here if the first sprite did not load; otherwise the later comparison would hold
    // between two nulls and prove nothing.
    ASSERT_TRUE(sprite);
    size_t lines = log::Captured().size();
    bundles.SetAssetBundleSprite(&image, "Textures/SetUp", "Missing");
    EXPECT_EQ(image.sprite, sprite);
    EXPECT_EQ(log::Captured().size(), lines);
}

// Shared set-up for the sound tests: started services, a manager with one effect clip, and two
// sources whose volume the sound switch governs.
class Audio : public testing_support::GameTest {
protected:
    Audio() {
        StartServices();
        GameObject& g = GameObject::Create("AudioManager");
        manager_ = &g.AddComponent<AudioManager>();
        manager_->InCar = e().resources().Load<AudioClip>("Sounds/CustomerGetsIn");
        auto& a = GameObject::Create("Ambience").AddComponent<AudioSource>();
        auto& b = GameObject::Create("Hum").AddComponent<AudioSource>();
        manager_->AudioArr = {Ref<AudioSource>(&a), Ref<AudioSource>(&b)};
    }
    // Returns a reference, so tests write the sound flag directly. The write sends nothing by
    // itself; SOUND_CHANGE has to follow for the manager to adjust its sources.
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    // Belongs to its game object; the fixture only borrows it.
    AudioManager* manager_;
};

TEST_F(Audio, SoundSwitchSetsSourceVolumesAndSilencesEffects) {
    EXPECT_EQ(AudioManager::Instance(), manager_);
    owner().Sound = false;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    for (auto& s : manager_->AudioArr) EXPECT_EQ(s->volume, 0.0f);
    // Effects play at cameras, so one is made here; without a live camera the unchanged count
    // could not be put down to the switch.
    GameObject::Create("Cam").AddComponent<Camera>();
    size_t before = e().audio().oneShotCount();
    manager_->PlayEffectSound(manager_->InCar);
    EXPECT_EQ(e().audio().oneShotCount(), before);
    owner().Sound = true;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    for (auto& s : manager_->AudioArr) EXPECT_EQ(s->volume, 1.0f);
}

TEST_F(Audio, AnEffectPlaysOnceAtEveryLiveCamera) {
    GameObject& a = GameObject::Create("CamA");
    a.transform().SetPosition({100, 0, 0});
    a.AddComponent<Camera>();
    GameObject& b = GameObject::Create("CamB");
    b.AddComponent<Camera>();
    GameObject& off = GameObject::Create("Off");
    off.AddComponent<Camera>().SetEnabled(false);
    size_t before = e().audio().oneShotCount();
    manager_->PlayEffectSound(manager_->InCar);
    // Two of the three cameras made here are live, and the UI camera counts as one more where it
    // exists: from 0 the count goes to 3 with it, or to 2 without. The disabled camera adds
    // nothing.
    EXPECT_EQ(e().audio().oneShotCount(), before + 2 + (ui().UICamera() ? 1 : 0));
    manager_->PlayEffectSound(nullptr);  // an absent clip plays nothing
    EXPECT_EQ(e().audio().oneShotCount(), before + 2 + (ui().UICamera() ? 1 : 0));
}

TEST_F(Audio, TheMusicIsTheTuneOfTheAreaOnScreenQuietAndSwitchable) {
    manager_->StreetMusic = e().resources().Load<AudioClip>("Sounds/StreetMusicLoop");
    manager_->WorkshopMusic = e().resources().Load<AudioClip>("Sounds/WorkshopMusicLoop");
    auto& music = GameObject::Create("Music").AddComponent<AudioSource>();
    // The source is not meant to start on its own, so that what plays is the manager's doing.
    music.playOnAwake = false;
    manager_->SetBgmSource(&music);
    // The music follows the notification and not the cameras themselves, so no camera has to be
    // made for these steps.
    auto opened = [&](Quillon::Core::RTCameraType kind) {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::CAMERA_OPENED, kind);
    };
    opened(Quillon::Core::RTCameraType::LevelEnter);
    EXPECT_EQ(manager_->musicPlaying(), manager_->StreetMusic);
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, AudioManager::kMusicVolume) << "quiet under the effects";
    opened(Quillon::Core::RTCameraType::Workshop);
    EXPECT_EQ(manager_->musicPlaying(), manager_->WorkshopMusic);
    // Two kinds share the street tune, so the music follows the area and not the single camera.
    opened(Quillon::Core::RTCameraType::LevelCom);
    EXPECT_EQ(manager_->musicPlaying(), manager_->StreetMusic);

    // The level-complete window's music button pauses it; a new area's tune waits paused too.
    manager_->SwitchMuteState();
    EXPECT_TRUE(music.isPaused());
    opened(Quillon::Core::RTCameraType::Workshop);
    EXPECT_TRUE(music.isPaused());
    // Resuming plays the workshop tune, the one chosen during the pause, and not the street tune
    // that was playing when the music was paused.
    manager_->SwitchMuteState();
    EXPECT_EQ(manager_->musicPlaying(), manager_->WorkshopMusic);

    // The sound switch works through the volume and is separate from the pause. Switching back
    // must restore the quiet music level, not the 1.0 that the ambient sources get.
    owner().Sound = false;  // the sound switch silences it
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    EXPECT_FLOAT_EQ(music.volume, 0.0f);
    owner().Sound = true;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    EXPECT_FLOAT_EQ(music.volume, AudioManager::kMusicVolume);
}

// Stands in for the phone and notes each vibration request with its length and strength.
class FakeActivity : public PhoneActivity {
public:
    explicit FakeActivity(std::vector<std::pair<int64_t, int32_t>>& calls) : calls_(calls) {}
    void Vibrate(int64_t ms, int32_t amplitude) override { calls_.emplace_back(ms, amplitude); }

private:
    // A reference to the test's own list, since the platform takes ownership of the activity; the
    // list must outlive every vibration call.
    std::vector<std::pair<int64_t, int32_t>>& calls_;
};

TEST_F(Presentation, VibrationRequestsMakeTheBridgeOnceAndReachThePhone) {
    std::vector<std::pair<int64_t, int32_t>> calls;
    e().platform().SetActivity(std::make_unique<FakeActivity>(calls));
    // The bridge is made on demand: none exists until the first request. The second request must
    // find the same one, and both must arrive in order with their values unchanged.
    EXPECT_EQ(Quillon::Core::Vibrator::vibration(), nullptr);
    Quillon::Core::Vibrator::Vibrate(600, 50);
    auto* bridge = Quillon::Core::Vibrator::vibration();
    Quillon::Core::Vibrator::Vibrate(100, 50);
    EXPECT_EQ(Quillon::Core::Vibrator::vibration(), bridge);
    EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int32_t>>{{600, 50}, {100, 50}}));
}

// No activity is set here, so the request ends in a log line and does not fail.
TEST_F(Presentation, OffThePhoneAVibrationOnlyLogs) {
    Quillon::Core::Vibrator::Vibrate(100, 50);
    EXPECT_TRUE(log::Contains("vibration of 100 ms at 50: no phone here"));
}

}  // namespace
