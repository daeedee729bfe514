// The debug camera: off until engaged, back in place when released; a button's first frame
// neither pans nor turns; the pitch stays within +-90; halving the way each frame covers 99.9 %
// of a jump in ten frames, and it eases on while the game is paused.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"
#include "workshop/DebugCamera.h"

namespace {

using Quillon::Logic::DebugCamera;
using engine::InputEvent;

constexpr float kStep = 1.0f / 60.0f;

class DebugCameraTest : public testing_support::EngineTest {
protected:
    DebugCameraTest() {
        engine::GameObject& g = engine::GameObject::Create("Camera");
        g.transform().SetPosition(kHome);
        cam = &g.AddComponent<DebugCamera>();
        Frames(1);
    }
    void Push(InputEvent::Kind kind, glm::vec2 at = {0, 0}, int button = 0, std::string key = "") {
        InputEvent ev;
        ev.kind = kind;
        ev.position = at;
        ev.button = button;
        ev.key = std::move(key);
        e().input().Push(ev);
    }
    void Wheel(float y) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Wheel;
        ev.wheel = {0, y};
        e().input().Push(ev);
    }
    glm::vec3 Position() { return cam->transform().position(); }

    static constexpr glm::vec3 kHome{1, 2, -3};
    DebugCamera* cam = nullptr;
};

TEST_F(DebugCameraTest, DoesNothingUntilEngagedAndReleasePutsTheCameraBack) {
    EXPECT_FALSE(cam->enabled());
    Push(InputEvent::Kind::KeyDown, {}, 0, "d");
    Frames(10);
    EXPECT_EQ(Position(), kHome);

    cam->Engage();
    Frames(10);  // "d" still held: the camera flies right
    EXPECT_GT(Position().x, kHome.x + 0.3f);
    Push(InputEvent::Kind::MouseDown, {200, 200}, 0);
    Frames(1);
    Push(InputEvent::Kind::MouseMove, {260, 200}, 0);
    Frames(1);  // and turns
    EXPECT_NE(cam->transform().rotation(), glm::quat(1, 0, 0, 0));
    cam->Release();
    EXPECT_EQ(Position(), kHome);
    EXPECT_EQ(cam->transform().rotation(), glm::quat(1, 0, 0, 0));
    Frames(5);
    EXPECT_EQ(Position(), kHome);
}

TEST_F(DebugCameraTest, TheFrameAButtonGoesDownNeitherPansNorTurns) {
    cam->Engage();
    Push(InputEvent::Kind::MouseMove, {100, 100});
    Frames(1);
    // The middle button goes down far from where the mouse was: that jump is not a pan.
    Push(InputEvent::Kind::MouseDown, {400, 700}, 2);
    Frames(1);
    EXPECT_EQ(cam->targetPosition(), kHome);
    Push(InputEvent::Kind::MouseMove, {410, 700}, 2);
    Frames(1);  // ten pixels right: the target goes left by 10 * 0.5 * dt
    EXPECT_NEAR(cam->targetPosition().x, kHome.x - 10 * 0.5f * kStep, 1e-5f);
    Push(InputEvent::Kind::MouseUp, {410, 700}, 2);
    // The right button likewise for turning.
    Push(InputEvent::Kind::MouseDown, {100, 100}, 1);
    Frames(1);
    EXPECT_EQ(cam->targetEuler(), glm::vec3(0.0f));
    Push(InputEvent::Kind::MouseMove, {120, 100}, 1);
    Frames(1);
    EXPECT_NEAR(cam->targetEuler().y, 20 * kStep * 3.0f, 1e-4f);
}

TEST_F(DebugCameraTest, PitchStaysWithinNinetyDegreesEitherWay) {
    struct Case {
        float startPitch, mouseDy, want;
    } cases[] = {
        {0, -10000, 90},    // the mouse far down: looking straight down at most
        {0, 10000, -90},    // far up: straight up at most
        {-10, 20, -10 - 20 * kStep * 3.0f},  // tilted up: a small turn stays near, not tipped to 90
    };
    for (const Case& c : cases) {
        cam->Release();
        cam->transform().SetEulerAngles({c.startPitch, 0, 0});
        cam->Engage();
        Push(InputEvent::Kind::MouseDown, {200, 200}, 0);
        Frames(1);
        Push(InputEvent::Kind::MouseMove, {200, 200 + c.mouseDy}, 0);
        Frames(1);
        Push(InputEvent::Kind::MouseUp, {200, 200 + c.mouseDy}, 0);
        Frames(1);
        EXPECT_NEAR(cam->targetEuler().x, c.want, 1e-3f) << c.startPitch << " " << c.mouseDy;
    }
}

TEST_F(DebugCameraTest, HalvesTheWayEachFrameAndStillEasesWhilePaused) {
    cam->Engage();
    Frames(1);
    Wheel(60.0f);  // one frame of wheel: the target jumps 60 * 5 * dt = 5 forward
    Frames(1);
    glm::vec3 target = cam->targetPosition();
    float jump = glm::length(target - kHome);
    ASSERT_NEAR(jump, 5.0f, 1e-4f);
    Frames(8);  // nine frames in all
    EXPECT_GT(glm::length(target - Position()), 0.001f * jump);
    e().time().SetTimeScale(0.0f);  // paused: the keys move no target, the easing goes on
    Push(InputEvent::Kind::KeyDown, {}, 0, "w");
    Frames(1);  // the tenth
    EXPECT_LT(glm::length(target - Position()), 0.001f * jump);
    EXPECT_EQ(cam->targetPosition(), target);
}

}  // namespace
