// The level-enter scene controller and its window: the arrival timings, the customer's and the
// minibus's looks, the bubble, the camera reactions and the buttons.
#include <gtest/gtest.h>

#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "screens/LevelEnter.h"
#include "support/GameFixture.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;

namespace {

// A small level-enter scene: the paths and fields the controller relies on, nothing more.
const char* kScene = R"({"objects": [
  {"name": "LevelEnter", "components": [{"type": "LevelEnter",
      "BubbleSlot": {"ref": "LevelEnter/CarSlot/Car/Bubble"}, "Light": {"ref": "Sun"}, "Audio": {"ref": "Street"},
      "Anim": {"ref": "LevelEnter/CarSlot"}, "Chara": {"ref": "LevelEnter/Customer"},
      "Mater": ["Materials/T/Skin1", "Materials/T/Skin2"], "CarMater": ["Materials/T/Red", "Materials/T/Blue"]}],
   "children": [
     {"name": "CarSlot", "components": [{"type": "Animator", "controller": "Animations/T/Arrive"}],
      "children": [{"name": "Car", "children": [
        {"name": "SM_MianBaoChe", "components": [{"type": "MeshFilter", "mesh": "Box"},
                                                   {"type": "MeshRenderer", "materials": ["Materials/T/Body", "Materials/T/Grey"]}]},
        {"name": "Driver", "components": [{"type": "Animator", "controller": "Animations/T/Driver", "enabled": false}]},
        {"name": "Bubble", "components": [{"type": "MeshFilter", "mesh": "Sphere"}, {"type": "MeshRenderer", "materials": ["Materials/T/Body"]}],
         "children": [{"name": "Item", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                                       {"type": "MeshRenderer", "materials": ["Materials/T/Body"]}]}]}]}]},
     {"name": "Customer", "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "SkinnedMeshRenderer", "materials": ["Materials/T/Grey"]}]}
   ]},
  {"name": "Sun", "components": [{"type": "Light", "intensity": 1.0}]},
  {"name": "Street", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": true, "clip": "Sounds/StreetAmbienceLoop"}]},
  {"name": "Cam", "components": [{"type": "Camera", "enabled": false}, {"type": "AudioListener", "enabled": false},
                                 {"type": "RTCamera", "CameraType": 3, "enableRT": true}]},
  {"name": "OtherCam", "components": [{"type": "Camera"}, {"type": "AudioListener"}, {"type": "RTCamera", "CameraType": 4}]}
]})";

// Loads a small level-enter scene written as test assets, then checks the LevelEnter controller in
// it by its visible effects. Tests drive it by stepping frames, sending notifications, calling its
// methods or opening cameras, and read the result from materials, animators and renderers looked
// up by scene path. Time is counted in frames at 60 to the second, so 1.5 s is 90 frames. A
// listener added after the scene has loaded writes each arrival-end signal into sent_ with its
// frame number, which lets a test check both how many signals came and exactly when.
class LevelEnterScene : public testing_support::GameTest {
protected:
    LevelEnterScene() {
        // The materials share one grey colour, so tests tell them apart by path() and not by
        // colour.
        for (const char* m : {"Skin1", "Skin2", "Red", "Blue", "Body", "Grey"})
            WriteAsset(std::string("Materials/T/") + m + ".mat.json", R"({"shader": "Lit", "color": "#808080"})");
        WriteAsset("Character/Chara_Moon.mat.json", R"({"shader": "Lit", "color": "#A15CF0"})");
        // State 1 leads from Rest to Arrive and State 0 leads back. The tests read the State
        // parameter itself, which changes at once and does not depend on how far a transition has
        // run.
        WriteAsset("Animations/T/Arrive.json", R"({"kind": "AnimatorController",
            "parameters": [{"name": "State", "type": "Int", "default": 0}],
            "states": [{"name": "Rest"}, {"name": "Arrive"}],
            "transitions": [{"from": "Rest", "to": "Arrive", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 1}]},
                            {"from": "Arrive", "to": "Rest", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 0}]}]})");
        // This controller has no transitions, so Take 001 can only be reached by playing it by
        // name. Idle, listed first, is the state the check must not find.
        WriteAsset("Animations/T/Driver.json", R"({"kind": "AnimatorController",
            "states": [{"name": "Idle"}, {"name": "Take 001"}]})");
        WriteAsset("Scenes/le.json", kScene);
        // Tables and the user come up before the scene, because the controller picks its picture
        // and looks by the owner's usedPunchId.
        Quillon::Core::TableManager::Instance().LoadTableData();
        Quillon::Core::UserManager::Instance().Startup();
        // A constructor cannot use the ASSERT macros, so a failed load is only recorded here. The
        // first test asserts that controller_ was found before it goes on.
        EXPECT_TRUE(e().scenes().LoadSceneNow("le"));
        controller_ = FindObjectOfType<LevelEnter>();
        sent_.clear();
        struct Listener : Behaviour {
            std::vector<std::string>* out = nullptr;
            void OnEnable() override { ExNotify::Instance().RegisterNotify(CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END, this, &Listener::On); }
            // The frame number goes into the text so that a test can compare the moment exactly,
            // as in "end@" followed by t0 + 222.
            void On(const NotifyArgs&) { out->push_back("end@" + std::to_string(engine().frame())); }
        };
        GameObject& l = GameObject::Create("EndListener");
        // The pointer is set after OnEnable has registered the handler, so no arrival-end signal
        // may be sent between adding the component and this assignment.
        l.AddComponent<Listener>().out = &sent_;
    }
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    Animator& stateAnim() { return *At("LevelEnter/CarSlot")->GetComponent<Animator>(); }
    Animator& driverAnim() { return *At("LevelEnter/CarSlot/Car/Driver")->GetComponent<Animator>(); }
    // Slot 1 of the minibus's materials is its paint; slot 0 is the body and stays out of the
    // checks.
    std::shared_ptr<Material> paint() { return At("LevelEnter/CarSlot/Car/SM_MianBaoChe")->GetComponent<MeshRenderer>()->sharedMaterials()[1]; }
    std::shared_ptr<Material> customerLook() { return At("LevelEnter/Customer")->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(); }

    LevelEnter* controller_ = nullptr;
    std::vector<std::string> sent_;
};

TEST_F(LevelEnterScene, TheFirstStartSetsTheBubblePictureAndSignalsTheWindowAfterOneAndAHalfSeconds) {
    ASSERT_NE(controller_, nullptr);
    Frames(1);  // started: the bubble picture is set at once, the looks on the next frame
    auto item = At("LevelEnter/CarSlot/Car/Bubble/Item")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(item->sharedMaterial()->mainTexture);
    EXPECT_EQ(item->sharedMaterial()->mainTexture->path(), "Textures/JinDu/Star");  // press 1 is the star
    EXPECT_EQ(e().resources().Load<Material>("Materials/T/Body")->mainTexture, nullptr);  // its own copy changed
    Frames(1);
    EXPECT_EQ(paint()->path(), "Materials/T/Red");
    // Frames run so far: 1 + 1 + 88 = 90. The start took place in the first of them, so only 89
    // have passed since and the signal is still one frame away.
    Frames(88);
    EXPECT_TRUE(sent_.empty());
    Frames(1);  // 1.5 s after the start
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(LevelEnterScene, TheArrivalRunsItsStepsOnTime) {
    // The first start's own signal comes at frame 91, so 100 frames let it pass. Clearing sent_
    // then leaves only what the arrival below sends.
    Frames(100);
    sent_.clear();
    // Switched off beforehand, so that finding the driver enabled proves the arrival switched him
    // on.
    driverAnim().SetEnabled(false);
    owner().usedPunchId = 7;  // the next look comes from the moon press, whose customer has its own material
    auto* body = At("LevelEnter/CarSlot/Car/SM_MianBaoChe")->GetComponent<MeshRenderer>();
    // The list is a copy: changing an entry does nothing to the minibus until SetSharedMaterials
    // hands it back.
    auto grey = body->sharedMaterials();
    grey[1] = e().resources().Load<Material>("Materials/T/Grey");
    body->SetSharedMaterials(grey);  // the paint the last minibus left with
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR);
    uint64_t t0 = e().frame();
    // 0 s: arrival state, the driver waves; the new looks before the street is drawn.
    EXPECT_EQ(stateAnim().GetInteger("State"), 1);
    EXPECT_TRUE(driverAnim().enabled());
    EXPECT_EQ(driverAnim().currentStateName(0), "Take 001");
    EXPECT_EQ(customerLook()->path(), "Character/Chara_Moon");
    EXPECT_EQ(paint()->path(), "Materials/T/Red") << "the next minibus's paint";
    // Hidden by hand, so the checks at 1.0 s pass only if the arrival itself shows the bubble
    // again.
    controller_->BubbleVis(false);
    // 0.3 s is 18 frames, so after 17 the driver must still be moving. The later steps are checked
    // in the same way, one frame before and on the frame: 59 and 60 for 1.0 s, 221 and 222 for 3.7
    // s.
    Frames(17);
    EXPECT_TRUE(driverAnim().enabled());
    Frames(1);  // 0.3 s: the driver holds his pose
    EXPECT_FALSE(driverAnim().enabled());
    Frames(41);
    EXPECT_EQ(stateAnim().GetInteger("State"), 1);
    Frames(1);  // 1.0 s: rest state, bubble shown with the new picture
    EXPECT_EQ(stateAnim().GetInteger("State"), 0);
    EXPECT_TRUE(At("LevelEnter/CarSlot/Car/Bubble/Item")->activeSelf());
    EXPECT_TRUE(At("LevelEnter/CarSlot/Car/Bubble")->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(At("LevelEnter/CarSlot/Car/Bubble/Item")->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture->path(),
              "Textures/JinDu/Moon");
    body->SetSharedMaterials(grey);  // so that a second draw would show
    Frames(60);  // 2.0 s: the customer's sound; nobody changes colour in view
    EXPECT_EQ(customerLook()->path(), "Character/Chara_Moon");
    EXPECT_EQ(paint()->path(), "Materials/T/Grey");
    Frames(101);
    EXPECT_TRUE(sent_.empty());
    Frames(1);  // 3.7 s
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], "end@" + std::to_string(t0 + 222));
}

TEST_F(LevelEnterScene, LooksComeFromThePressRowOrFromAllButTheLastListEntry) {
    Frames(2);
    // The draw is repeated because a single one proves little. If both entries were equally
    // likely, twenty draws in a row would all give the first only about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        controller_->CharaMa();
        controller_->CarMar();
        // Two entries: the first every time (the draw never reaches the last one).
        EXPECT_EQ(customerLook()->path(), "Materials/T/Skin1");
        EXPECT_EQ(paint()->path(), "Materials/T/Red");
    }
    controller_->Mater = {e().resources().Load<Material>("Materials/T/Skin2")};
    controller_->CharaMa();
    EXPECT_EQ(customerLook()->path(), "Materials/T/Skin2");  // one entry: always that one
    // Mater still holds Skin2 here, so getting the moon material shows that the press row's own
    // material goes before the list.
    owner().usedPunchId = 7;
    controller_->CharaMa();
    EXPECT_EQ(customerLook()->path(), "Character/Chara_Moon");
}

TEST_F(LevelEnterScene, CameraReactions) {
    Frames(1);
    auto& cam = RTCamera::Get(RTCameraType::LevelEnter);
    RTCamera::OpenCamera(RTCameraType::LevelEnter);
    EXPECT_TRUE(cam.Camera->enabled());  // its own kind turns nothing off
    EXPECT_EQ(cam.Camera->depth, -1.0f);
    // The source has playOnAwake off and the sun starts at 1.0 in the scene, so both the sound and
    // the 0.85 come from code and not from the scene data.
    EXPECT_TRUE(At("Street")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(At("Sun")->GetComponent<Light>()->intensity, 0.85f);
    // Opening another kind must undo the view and the sound together: camera, depth, listener and
    // street loop.
    RTCamera::OpenCamera(RTCameraType::Workshop);
    EXPECT_FALSE(cam.Camera->enabled());
    EXPECT_EQ(cam.Camera->depth, -2.0f);
    EXPECT_FALSE(cam.gameObject().GetComponent<AudioListener>()->enabled());
    EXPECT_FALSE(At("Street")->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(LevelEnterScene, ClosingTheBubbleHidesBodyAndPicture) {
    Frames(2);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE);
    // The two parts are hidden by different means, the body through its renderer and the picture
    // through its active flag, so each needs its own check.
    EXPECT_FALSE(At("LevelEnter/CarSlot/Car/Bubble")->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(At("LevelEnter/CarSlot/Car/Bubble/Item")->activeSelf());
}

}  // namespace
