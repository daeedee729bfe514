// The lobby's level-complete area and the workshop's drag controls as the shipped scene wires them:
// the box opens, takes the pieces and shuts by its "State", in view between the window's stars and
// its unlock progress, with every prop of the set wholly in view; the drag controls move an offcut
// on the bench, never the board in play.
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/Util.h"
#include "data/UserManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Volume.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "press/LevelCom.h"
#include "support/GameFixture.h"
#include "ui/RTCamera.h"
#include "workshop/DragCube.h"
#include "workshop/Game.h"
#include "workshop/MouseDrag.h"

using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;

namespace {

class LevelComArea : public testing_support::GameTest {
protected:
    LevelComArea() {
        e().platform().SetScreenSize({540, 960});
        StartServices();
        engine::log::ClearCaptured();
        loaded_ = e().scenes().LoadSceneNow("lobby");
        Frames(1);
    }

    std::vector<std::string> Faults() const {
        std::vector<std::string> out;
        for (const auto& line : engine::log::Captured())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    engine::GameObject& Obj(const std::string& path) {
        engine::GameObject* g = At(path);
        if (!g) throw std::runtime_error("the lobby has no " + path);
        return *g;
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    // The world bounds of every renderer at or below an object.
    static engine::Bounds BoundsOf(engine::GameObject& g) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (engine::Renderer* r : g.GetComponentsInChildren<engine::Renderer>()) {
            lo = glm::min(lo, r->bounds().min());
            hi = glm::max(hi, r->bounds().max());
        }
        return engine::Bounds{(lo + hi) * 0.5f, hi - lo};
    }
    // The viewport rectangle (0..1 from the bottom left) that a box of world bounds covers.
    static std::pair<glm::vec2, glm::vec2> ViewBox(const engine::Camera& cam, const engine::Bounds& b) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
            glm::vec2 v(cam.WorldToViewportPoint(c));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        return {lo, hi};
    }
    // How far a flap stands out of its shut pose (degrees about its hinge).
    float FlapTurn(const std::string& hinge) {
        return glm::length(Obj("LevelComArea/Box/" + hinge).transform().localEulerAngles() - shut_[hinge]);
    }

    bool loaded_ = false;
    std::map<std::string, glm::vec3> shut_;
};

const char* const kHinges[] = {"HingeFront", "HingeBack", "HingeLeft", "HingeRight"};

TEST_F(LevelComArea, BoxOpensTakesThePiecesAndShutsAndTheLevelGoesUpOnce) {
    ASSERT_TRUE(loaded_);
    LevelCom* scene = Obj("LevelComArea").GetComponent<LevelCom>();
    ASSERT_NE(scene, nullptr) << "the level-complete area carries the scene's behaviour";
    EXPECT_TRUE(scene->Light && scene->Audio && scene->toPosition) << "light, sound and toPosition are set";
    engine::GameObject& box = Obj("LevelComArea/Box");
    engine::GameObject& slot = Obj("LevelComArea/ItemSlot");
    engine::GameObject& seal = Obj("LevelComArea/Box/SealTape");
    for (const char* h : kHinges) shut_[h] = Obj(std::string("LevelComArea/Box/") + h).transform().localEulerAngles();
    EXPECT_TRUE(seal.activeSelf()) << "at rest the box stands shut and sealed";

    auto& owner = Quillon::Core::UserManager::Instance().Owner();
    const int level = owner.Level;
    const int perStar = std::stoi(Quillon::Core::Util::GetPConfigByKey(Quillon::Core::Const::KEY_PACKING_TIMES));
    const double step = std::stod(Quillon::Core::Util::GetPConfigByKey(Quillon::Core::Const::KEY_PACKING_ANIM));
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_ANIME, 2);
    Seconds(0.5);
    for (const char* h : kHinges) EXPECT_GT(FlapTurn(h), 150.0f) << h << " swings open for the packing";
    EXPECT_FALSE(seal.activeSelf());

    Seconds(2 * perStar * step + 0.2);
    ASSERT_EQ(slot.transform().childCount(), size_t(2 * perStar));
    for (const char* h : kHinges) EXPECT_LT(FlapTurn(h), 2.0f) << h << " folds shut after the last piece";
    EXPECT_TRUE(seal.activeSelf()) << "and the box is sealed";

    // Every piece came to rest inside the box's walls, below its rim.
    const engine::Bounds walls = BoundsOf(Obj("LevelComArea/Box/Front"));
    const engine::Bounds back = BoundsOf(Obj("LevelComArea/Box/Back"));
    for (engine::Transform* piece : slot.transform().children()) {
        engine::Bounds b = BoundsOf(piece->gameObject());
        EXPECT_GT(b.min().x, walls.min().x);
        EXPECT_LT(b.max().x, walls.max().x);
        EXPECT_GT(b.min().z, walls.max().z);
        EXPECT_LT(b.max().z, back.min().z);
        EXPECT_LT(b.max().y, walls.max().y) << "a piece sticks out of the box";
    }
    Seconds(1.1);
    EXPECT_EQ(owner.Level, level + 1) << "the packing raises the level once";

    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_BOX, false);
    EXPECT_FALSE(scene->toPosition->activeSelf());
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR);
    EXPECT_TRUE(scene->toPosition->activeSelf());
    Seconds(0.3);
    EXPECT_TRUE(box.GetComponent<engine::Animator>()->IsInState("Rest"));
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

TEST_F(LevelComArea, FramesTheOpenBoxBetweenTheStarsAndTheUnlockProgress) {
    ASSERT_TRUE(loaded_);
    const engine::Camera& cam = *RTCamera::Get(RTCameraType::LevelCom).Camera;
    // The window's stars reach down to 0.6 of the screen's height and its unlock progress up to
    // 0.41; the box's opening sits between them.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_ANIME, 1);
    Seconds(0.5);
    // The opening, from the front wall's rim to the back wall's, is what shows the pieces going in.
    auto [flo, fhi] = ViewBox(cam, BoundsOf(Obj("LevelComArea/Box/Front")));
    const glm::vec2 bhi = ViewBox(cam, BoundsOf(Obj("LevelComArea/Box/Back"))).second;
    EXPECT_GT(fhi.y, 0.42f) << "the front rim is hidden behind the unlock progress";
    EXPECT_LT(bhi.y, 0.6f) << "the back rim is hidden behind the stars";
    EXPECT_GT(bhi.y - fhi.y, 0.08f) << "the camera does not look into the box";
    EXPECT_GT(flo.x, 0.15f);
    EXPECT_LT(fhi.x, 0.85f);
}

// What dresses the set stands wholly in the camera's frame: a prop cut by the picture's edge
// reads as a stray block, not as something on the table.
TEST_F(LevelComArea, EveryPropOnTheTableAndTheWallIsWhollyInView) {
    ASSERT_TRUE(loaded_);
    const engine::Camera& cam = *RTCamera::Get(RTCameraType::LevelCom).Camera;
    const char* const props[] = {"PackingTable/TapeRoll", "PackingTable/Blank0", "PackingTable/Blank1",
                                 "PackingTable/Blank2", "PictureFrame0", "PictureFrame1"};
    for (const char* prop : props) {
        SCOPED_TRACE(prop);
        auto [lo, hi] = ViewBox(cam, BoundsOf(Obj(std::string("LevelComArea/") + prop)));
        EXPECT_GT(lo.x, 0.0f);
        EXPECT_LT(hi.x, 1.0f);
        EXPECT_GT(lo.y, 0.0f);
        EXPECT_LT(hi.y, 1.0f);
    }
}

TEST_F(LevelComArea, DragControlsMoveAnOffcutOnTheBenchNotABoard) {
    ASSERT_TRUE(loaded_);
    engine::GameObject& game = Obj("WorkshopArea/Game");
    ASSERT_NE(game.GetComponent<Quillon::Logic::Game>(), nullptr);
    auto* finger = game.GetComponent<Quillon::Logic::DragCube>();
    auto* mouse = game.GetComponent<Quillon::Logic::MouseDrag>();
    ASSERT_TRUE(finger && mouse) << "both drag controls sit on the controller's object";
    engine::GameObject& panel = Obj("WorkshopArea/SparePanel");
    EXPECT_EQ(finger->tfOriginPanel.get(), &panel);
    EXPECT_EQ(mouse->tfOriginPanel.get(), &panel);
    EXPECT_EQ(finger->tfColliderParent.get(), &Obj("WorkshopArea/SparePanelColliders"));
    EXPECT_EQ(mouse->tfColliderParent.get(), finger->tfColliderParent.get());
    EXPECT_TRUE(panel.GetComponentsInChildren<engine::Volume>().empty())
        << "the offcut must give the press nothing to hit";

    // They aim through the main camera, the workshop's, and the finger drag meets the bench top.
    RTCamera::OpenCamera(RTCameraType::Workshop);
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, RTCamera::Get(RTCameraType::Workshop).Camera.get());
    glm::vec3 at = panel.transform().position();
    auto hit = e().physics().Raycast(engine::Ray{at + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)},
                                     std::numeric_limits<float>::infinity(), Quillon::Logic::DragCube::kTableLayer);
    ASSERT_TRUE(hit) << "no table of the layer \"OriginPanel\" under the offcut";
    EXPECT_NEAR(hit->point.y, at.y - 0.03f, 0.02f) << "the offcut lies on the table it is dragged over";
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

}  // namespace
