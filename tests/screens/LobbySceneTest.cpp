// The game scene "lobby" as the game code finds it: the level-enter controller's paths and fields,
// the three render-texture cameras, the audio manager's clips and sources, the framing of the
// level-enter camera, and the minibus arrival played by the scene's own animations.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/EngineComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/GameFixture.h"
#include "screens/LevelEnter.h"
#include "support/EngineFixture.h"
#include "ui/AudioManager.h"
#include "ui/RTCamera.h"

using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;

namespace {


// Loads the lobby scene at 540 x 960 with tables and player in place, and offers lookups by path,
// a clock in frames, the captured log and boxes in viewport coordinates. Some tests inspect the
// scene as loaded; others first run two frames so that the start sequence has set picture and
// looks, then check the result or send notifications and follow what the scene's own animations
// move.
class LobbyScene : public testing_support::EngineTest {
protected:
    LobbyScene() {
        // Registration comes before the load, because the scene names game components by type. The
        // screen size is set first too, since the render textures are expected to match it.
        testing_support::RegisterGameComponentsOnce();
        e().platform().SetScreenSize({540, 960});
        Quillon::Core::TableManager::Instance().LoadTableData();
        Quillon::Core::UserManager::Instance().Startup();
        // Drops what the table and player loading logged, so Errors() covers the scene load and
        // what follows.
        engine::log::ClearCaptured();
        // Kept rather than asserted: a fatal assertion returns from the function around it, which
        // GoogleTest does not allow in a constructor, so each test begins with
        // ASSERT_TRUE(loaded_).
        loaded_ = e().scenes().LoadSceneNow("lobby");
    }

    engine::GameObject* Root(const std::string& name) {
        for (engine::GameObject* g : e().scenes().activeScene().roots())
            if (g->name() == name) return g;
        return nullptr;
    }
    // Splits the path at its first slash: LevelEnter/CarSlot/Car finds the root LevelEnter, then
    // CarSlot/Car below it. A path without a slash yields the root itself, and null means that the
    // root or the rest was not found.
    engine::GameObject* At(const std::string& path) {
        auto slash = path.find('/');
        engine::GameObject* root = Root(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    LevelEnter& Controller() {
        engine::GameObject* root = Root("LevelEnter");
        // Throws instead of returning null, so callers can use the reference directly; GoogleTest
        // reports the exception as a failure of the test.
        if (!root || !root->GetComponent<LevelEnter>()) throw std::runtime_error("no LevelEnter root");
        return *root->GetComponent<LevelEnter>();
    }
    // A frame is 1/60 s. Adding 0.5 rounds to the nearest whole frame, so 0.4 s gives 24 even if
    // the float product falls just below it.
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    // Returns every captured line whose level is not Info, so the tests that expect this list to
    // be empty are stricter than its name suggests.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : engine::log::Captured())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    // The viewport box (x, y in 0..1 from the bottom left) of a renderer's world bounds.
    static std::pair<glm::vec2, glm::vec2> ViewBox(const engine::Camera& cam, const engine::Renderer& r) {
        engine::Bounds b = r.bounds();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the side on each axis: i = 5 is 101 in binary, which takes max x,
            // min y and max z.
            glm::vec3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
            glm::vec3 v = cam.WorldToViewportPoint(c);
            lo = glm::min(lo, glm::vec2(v));
            hi = glm::max(hi, glm::vec2(v));
        }
        return {lo, hi};
    }
    // The viewport box of every renderer at or below an object (inactive ones left out).
    static std::pair<glm::vec2, glm::vec2> ViewBox(const engine::Camera& cam, const engine::GameObject& g) {
        // The box starts inside out so that the first renderer sets both ends. With no active
        // renderer below g it stays that way, lo at 1e9 and hi at -1e9.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (engine::Renderer* r : g.GetComponentsInChildren<engine::Renderer>()) {
            auto [a, b] = ViewBox(cam, *r);
            lo = glm::min(lo, a);
            hi = glm::max(hi, b);
        }
        return {lo, hi};
    }

    bool loaded_ = false;
};

TEST_F(LobbyScene, HoldsWhatTheLevelEnterControllerFindsByPath) {
    ASSERT_TRUE(loaded_);
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    LevelEnter& le = Controller();
    engine::GameObject& root = le.gameObject();

    // Paths here are relative to the controller's own object. Each lookup is asserted before it is
    // dereferenced, so a renamed object ends the test with a message instead of a crash.
    engine::Transform* driver = root.transform().Find("CarSlot/Car/Driver");
    ASSERT_NE(driver, nullptr);
    auto* driverAnim = driver->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(driverAnim, nullptr);
    ASSERT_NE(driverAnim->controller, nullptr);
    const engine::AnimLayer& driverLayer = driverAnim->controller->layers.at(0);
    // FindState gives an index, which is negative when there is no such state. The arrival plays
    // this state, so its name and a clip in it are part of what the scene must keep.
    int wave = driverLayer.FindState("Take 001");
    ASSERT_GE(wave, 0);
    EXPECT_NE(driverLayer.defaultState, wave) << "the driver rests until the arrival";
    ASSERT_NE(driverLayer.states[size_t(wave)].clip, nullptr);

    engine::Transform* item = root.transform().Find("CarSlot/Car/Bubble/Item");
    ASSERT_NE(item, nullptr);
    auto* itemRenderer = item->gameObject().GetComponent<engine::Renderer>();
    ASSERT_NE(itemRenderer, nullptr);
    ASSERT_NE(itemRenderer->sharedMaterial(), nullptr);
    EXPECT_EQ(itemRenderer->sharedMaterial()->shader, engine::ShaderKind::UnlitTransparent);

    engine::Transform* body = root.transform().Find("CarSlot/Car/SM_MianBaoChe");
    ASSERT_NE(body, nullptr);
    auto* bodyRenderer = body->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(bodyRenderer, nullptr);
    ASSERT_GE(bodyRenderer->sharedMaterials().size(), 2u);
    for (const auto& m : bodyRenderer->sharedMaterials()) EXPECT_NE(m, nullptr);
}

TEST_F(LobbyScene, SetsEveryFieldOfTheLevelEnterController) {
    ASSERT_TRUE(loaded_);
    LevelEnter& le = Controller();

    ASSERT_TRUE(le.BubbleSlot);
    EXPECT_NE(le.BubbleSlot->GetComponent<engine::MeshRenderer>(), nullptr);
    ASSERT_TRUE(le.Light);
    auto* light = le.Light->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, engine::LightType::Directional);
    ASSERT_TRUE(le.Audio);
    EXPECT_NE(le.Audio->clip, nullptr);
    EXPECT_TRUE(le.Audio->loop);
    EXPECT_FALSE(le.Audio->playOnAwake) << "the controller plays it when its camera opens";
    ASSERT_TRUE(le.Anim);
    auto* anim = le.Anim->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->HasParameter("State"));
    ASSERT_TRUE(le.Chara);
    EXPECT_NE(le.Chara->GetComponent<engine::SkinnedMeshRenderer>(), nullptr);

    // The draw takes entries 0 .. count - 2: those must hold every look the lists offer.
    auto drawable = [](const std::vector<std::shared_ptr<engine::Material>>& list) {
        std::set<const engine::Material*> seen;
        // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Five
        // entries give the indexes 0 to 3, so a look listed last and nowhere else is not counted.
        for (size_t i = 0; i + 1 < list.size(); ++i) seen.insert(list[i].get());
        return seen;
    };
    for (const auto& m : le.CarMater) EXPECT_NE(m, nullptr);
    for (const auto& m : le.Mater) EXPECT_NE(m, nullptr);
    EXPECT_EQ(drawable(le.CarMater).size(), 4u) << "white, yellow, blue and red paints";
    EXPECT_GE(drawable(le.Mater).size(), 3u);

    // The press rows that name a customer of their own find it under Character.
    for (const char* name : {"Character/Chara_Moon", "Character/Chara_Sun"})
        EXPECT_NE(e().resources().Load<engine::Material>(name), nullptr) << name;
}

TEST_F(LobbyScene, RegistersThreeRenderTextureCamerasSwitchedOff) {
    ASSERT_TRUE(loaded_);
    for (RTCameraType kind : {RTCameraType::LevelCom, RTCameraType::LevelEnter, RTCameraType::Workshop}) {
        SCOPED_TRACE(Quillon::Core::RTCameraTypeName(kind));
        ASSERT_EQ(RTCamera::CameraDict().count(kind), 1u);
        RTCamera& rt = RTCamera::Get(kind);
        ASSERT_TRUE(rt.Camera);
        ASSERT_NE(rt.CamRenderTexture, nullptr);
        EXPECT_EQ(rt.Camera->targetTexture, rt.CamRenderTexture);
        EXPECT_EQ(rt.CamRenderTexture->width(), 540);
        EXPECT_EQ(rt.CamRenderTexture->height(), 960);
        // The checks from here on describe a closed camera: disabled, depth -2, listener off. It
        // is the same state a camera is left in when another kind is opened.
        EXPECT_FALSE(rt.Camera->enabled());
        EXPECT_FLOAT_EQ(rt.Camera->depth, -2.0f);
        auto* listener = rt.gameObject().GetComponent<engine::AudioListener>();
        ASSERT_NE(listener, nullptr);
        EXPECT_FALSE(listener->enabled());
    }
}

TEST_F(LobbyScene, GivesTheAudioManagerEveryClipAndTheScenesSources) {
    ASSERT_TRUE(loaded_);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // Pairs each field's name with its address, so a failure can say which clip is missing. A clip
    // field added to AudioManager is covered once it is listed here.
    const std::pair<const char*, const AudioManager::Clip*> clips[] = {
        {"DownClip", &audio->DownClip}, {"UpClip", &audio->UpClip},       {"loop", &audio->loop},
        {"success", &audio->success},   {"fild", &audio->fild},           {"sound", &audio->sound},
        {"Fall01", &audio->Fall01},     {"Fall02", &audio->Fall02},       {"Fall03", &audio->Fall03},
        {"Settlement", &audio->Settlement}, {"InBox", &audio->InBox},     {"CloseBox", &audio->CloseBox},
        {"PunchFild", &audio->PunchFild}, {"Horder", &audio->Horder},     {"OutCar", &audio->OutCar},
        {"InCar", &audio->InCar},       {"UiButton", &audio->UiButton},   {"BeAmazed", &audio->BeAmazed},
        {"Hand", &audio->Hand},         {"Cheer", &audio->Cheer},         {"Disappointment", &audio->Disappointment}};
    std::set<const engine::AudioClip*> distinct;
    for (const auto& [name, clip] : clips) {
        EXPECT_NE(*clip, nullptr) << name;
        distinct.insert(clip->get());
    }
    // 21 fields are listed, so 21 different objects are expected; two fields sharing one clip
    // would give 20.
    EXPECT_EQ(distinct.size(), std::size(clips)) << "each clip is its own sound";
    ASSERT_FALSE(audio->AudioArr.empty());
    for (const auto& source : audio->AudioArr) {
        ASSERT_TRUE(source);
        EXPECT_NE(source->clip, nullptr);
    }
    EXPECT_EQ(audio->AudioArr.front().get(), Controller().Audio.get()) << "the street ambience follows the switch";
}

TEST_F(LobbyScene, FramesTheOrderAboveTheButtonPanelAndNoOtherArea) {
    ASSERT_TRUE(loaded_);
    Frames(2);  // the start sequence puts the picture and the looks in place
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const engine::Camera& cam = *RTCamera::Get(RTCameraType::LevelEnter).Camera;
    EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, 1e-4f);
    // The window's button panel covers about the bottom 35 % of the screen.
    for (const char* path : {"LevelEnter/CarSlot/Car", "LevelEnter/CarSlot/Car/Bubble", "LevelEnter/Customer"}) {
        SCOPED_TRACE(path);
        engine::GameObject* g = At(path);
        ASSERT_NE(g, nullptr);
        auto [lo, hi] = ViewBox(cam, *g);
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_LE(hi.x, 1.0f);
        // y runs up from the bottom, so 0.36 keeps the lowest corner just above the panel.
        EXPECT_GE(lo.y, 0.36f);
        EXPECT_LE(hi.y, 1.0f);
    }
    auto [lo, hi] = ViewBox(cam, *At("LevelEnter/CarSlot/Car/Bubble/Item"));
    // The viewport height is a fraction of the screen: 90 of 960 pixels is about 0.094.
    EXPECT_GT((hi.y - lo.y) * 960.0f, 90.0f) << "the ordered piece reads at a glance";

    // Each camera films its own area only.
    const std::pair<RTCameraType, const char*> areas[] = {
        {RTCameraType::LevelEnter, "LevelEnter"}, {RTCameraType::Workshop, "WorkshopArea"},
        {RTCameraType::LevelCom, "LevelComArea"}};
    for (const auto& [kind, own] : areas) {
        const engine::Camera& c = *RTCamera::Get(kind).Camera;
        for (const auto& [otherKind, other] : areas) {
            if (otherKind == kind) continue;
            // Passing true includes inactive objects, so parts hidden at this moment, such as the
            // door opening, are tested as well.
            for (engine::Renderer* r : Root(other)->GetComponentsInChildren<engine::Renderer>(true)) {
                glm::vec3 v = c.WorldToViewportPoint(r->bounds().center);
                // z is the distance in front of the camera. Objects are tested by the centre of
                // their bounds, so the margin of 0.2 on every side catches those whose centre is
                // just outside while an edge could reach in.
                bool seen = v.z > c.nearClipPlane && v.z < c.farClipPlane && v.x > -0.2f && v.x < 1.2f &&
                            v.y > -0.2f && v.y < 1.2f;
                EXPECT_FALSE(seen) << own << " camera sees " << r->gameObject().Path();
            }
        }
    }
}

TEST_F(LobbyScene, StartsParkedWithTheOrderedPictureAndAPaint) {
    ASSERT_TRUE(loaded_);
    Frames(2);
    LevelEnter& le = Controller();
    engine::GameObject* car = At("LevelEnter/CarSlot/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(At("LevelEnter/CarSlot/Car/DoorOpening")->activeSelf()) << "door shut";

    auto* item = le.bubbleItem();
    ASSERT_NE(item, nullptr);
    auto picture = item->GetComponent<engine::Renderer>()->sharedMaterial()->mainTexture;
    // Pointers are compared, so this relies on Load giving back the object the material already
    // holds.
    EXPECT_EQ(picture, e().resources().Load<engine::Texture>("Textures/JinDu/Star")) << "press 1 makes stars";

    auto* body = At("LevelEnter/CarSlot/Car/SM_MianBaoChe")->GetComponent<engine::MeshRenderer>();
    const auto& paint = body->sharedMaterials().at(1);
    // The paint is drawn at random, so the test asks for membership in the list. The comparison is
    // by pointer, which holds while the controller assigns the list's own material and not a copy.
    bool listed = false;
    for (const auto& m : le.CarMater) listed = listed || m == paint;
    EXPECT_TRUE(listed);
}

TEST_F(LobbyScene, HidingTheBubbleLeavesNothingOfItDrawn) {
    ASSERT_TRUE(loaded_);
    Frames(2);
    engine::GameObject* bubble = At("LevelEnter/CarSlot/Car/Bubble");
    ASSERT_NE(bubble, nullptr);
    auto drawn = [&] {
        int n = 0;
        // Inactive renderers are listed too, and each adds 1 if it is active and enabled, so
        // hiding by object and hiding by renderer both lower the count.
        for (engine::Renderer* r : bubble->GetComponentsInChildren<engine::Renderer>(true)) n += r->isActiveAndEnabled();
        return n;
    };
    EXPECT_GE(drawn(), 2);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE);
    EXPECT_EQ(drawn(), 0) << "outline and puffs go with the picture";
    Controller().BubbleVis(true);
    EXPECT_GE(drawn(), 2);
}

TEST_F(LobbyScene, ArrivalDrivesInFromOffScreenAndParksWithTheDoorShut) {
    ASSERT_TRUE(loaded_);
    Frames(2);
    const engine::Camera& cam = *RTCamera::Get(RTCameraType::LevelEnter).Camera;
    engine::GameObject* car = At("LevelEnter/CarSlot/Car");
    engine::GameObject* opening = At("LevelEnter/CarSlot/Car/DoorOpening");
    engine::GameObject* body = At("LevelEnter/CarSlot/Car/SM_MianBaoChe");
    engine::GameObject* arm = At("LevelEnter/CarSlot/Car/Driver/ArmWave");
    ASSERT_TRUE(car && opening && body && arm);
    float armAtRest = arm->transform().localEulerAngles().z;

    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR);
    Frames(1);
    // first.x is the left edge of the body, so a value above 1 puts the whole box beyond the right
    // side of the screen.
    EXPECT_GT(ViewBox(cam, *body->GetComponent<engine::Renderer>()).first.x, 1.0f) << "enters from off screen right";
    Seconds(0.4f);
    float midway = car->transform().localPosition().x;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 5.0f);
    Seconds(0.5f);  // 0.9 s: stopped, door open
    EXPECT_NEAR(car->transform().localPosition().x, 0.0f, 0.1f);
    EXPECT_TRUE(opening->activeSelf());

    // Brings the total to 1 + 24 + 30 + 120 = 175 frames, about 2.9 s. That is well past the
    // return to rest at 1.0 s, so the position check can tighten from 0.1 to 0.0001.
    Seconds(2.0f);
    auto* anim = Controller().Anim->GetComponent<engine::Animator>();
    EXPECT_TRUE(anim->IsInState("Rest"));
    EXPECT_NEAR(car->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(opening->activeSelf()) << "door shut again";
    // The driver was stopped 0.3 s into his wave: he keeps the hand raised.
    float raised = arm->transform().localEulerAngles().z;
    // A disabled animator leaves the last pose in place, so the angle still shows the wave long
    // after the stop at 0.3 s.
    EXPECT_GT(raised, 100.0f);
    EXPECT_LT(raised, 180.0f);
    EXPECT_LT(armAtRest, 30.0f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
