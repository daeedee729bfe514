// The drag controls on the workshop controller's object: a finger (DragCube) or the mouse
// (MouseDrag) moves a panel over the table while the level runs, never while it does not, never
// from a press on a button, and a stopped finger drag only warns.
//
// The finger scene films the table straight down with an orthographic camera: 96 screen pixels
// are one unit, screen x is world x and screen y is world z. The mouse scene films it from the
// front (screen y is world y), so the mouse's world points differ in x and y.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "support/WorkshopFixture.h"
#include "workshop/DragCube.h"
#include "workshop/Game.h"
#include "workshop/MouseDrag.h"

namespace {

using Id = CLIENT_NOTIFI_ID;
using Quillon::Logic::DragCube;
using Quillon::Logic::MouseDrag;

constexpr float kUnit = 96.0f;  // screen pixels per world unit
const glm::vec3 kPanelStart{1.0f, 0.1f, 0.5f};

class DragControls : public testing_support::WorkshopTest {
protected:
    // The controller carries both drags of "Panel"; the table is 4 x 4 around the origin.
    void Scene(bool fromAbove) {
        GameComponents(R"(, {"type": "DragCube", "tfOriginPanel": {"ref": "Panel"},
              "tfColliderParent": {"ref": "PanelColliders"}},
            {"type": "MouseDrag", "tfOriginPanel": {"ref": "Panel"}, "tfColliderParent": {"ref": "PanelColliders"}})");
        std::string camera = fromAbove ? R"("position": [0, 5, 0], "rotation": [90, 0, 0])"
                                       : R"("position": [0, 0.1, -5], "rotation": [0, 0, 0])";
        SceneObjects(R"(, {"name": "DragCamera", "tag": "MainCamera", )" + camera + R"(,
              "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
            {"name": "Table", "layer": "OriginPanel", "components": [
              {"type": "BoxVolume", "size": [4, 0.02, 4], "center": [0, -0.01, 0]}]},
            {"name": "Panel", "position": [1, 0.1, 0.5]},
            {"name": "PanelColliders"})");
        Start();
        e().platform().SetHapticsEnabled(true);  // as start-up does
    }
    void Running(bool fromAbove = true) {
        Scene(fromAbove);
        EnterLevel();
        Begin();
        Frames(1);
    }

    DragCube& finger() { return *game().gameObject().GetComponent<DragCube>(); }
    MouseDrag& mouse() { return *game().gameObject().GetComponent<MouseDrag>(); }
    glm::vec3 Panel() { return engine::GameObject::Find("Panel")->transform().position(); }
    glm::vec3 PanelColliders() { return engine::GameObject::Find("PanelColliders")->transform().position(); }

    void Touch(engine::InputEvent::Kind kind, glm::vec2 at, int finger) {
        engine::InputEvent ev;
        ev.kind = kind;
        ev.position = at;
        ev.finger = finger;
        e().input().Push(ev);
    }
    void FingerDown(glm::vec2 at, int f = 0) { Touch(engine::InputEvent::Kind::TouchDown, at, f); }
    void FingerMove(glm::vec2 at, int f = 0) { Touch(engine::InputEvent::Kind::TouchMove, at, f); }
    void FingerUp(glm::vec2 at, int f = 0) { Touch(engine::InputEvent::Kind::TouchUp, at, f); }
    // A finger down in one frame, then moved by `by` in the next.
    void FingerDrag(glm::vec2 from, glm::vec2 by, int f = 0) {
        FingerDown(from, f);
        Frames(1);
        FingerMove(from + by, f);
        Frames(1);
    }
    void Mouse(engine::InputEvent::Kind kind, glm::vec2 at) {
        engine::InputEvent ev;
        ev.kind = kind;
        ev.position = at;
        e().input().Push(ev);
    }
    void MouseDragBy(glm::vec2 from, glm::vec2 by) {
        Mouse(engine::InputEvent::Kind::MouseDown, from);
        Frames(1);
        Mouse(engine::InputEvent::Kind::MouseMove, from + by);
        Frames(1);
    }
    // A button on the window canvas, as GO is.
    glm::vec2 Button() {
        engine::GameObject& go = engine::GameObject::Create("GoTest");
        go.transform().SetParent(&At("Canvas/RootA")->transform(), false);
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({300, 300});
        rect.SetAnchoredPosition({0, -600});
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>();
        e().ui().Layout();
        return CenterOf(go);
    }
};

void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(DragControls, AFingerDragsThePanelOverTheTableKeepingItsHeight) {
    Running();
    FingerDrag({100, 100}, {48, -24});  // half a unit right, a quarter toward the camera's bottom
    ExpectNear(Panel(), {1.5f, 0.1f, 0.25f});
    ExpectNear(PanelColliders(), Panel());
    EXPECT_TRUE(engine::log::Contains("orig screenpoint="));
    FingerMove(glm::vec2(148, 76) + glm::vec2(-96, 0), 0);
    Frames(1);
    ExpectNear(Panel(), {0.5f, 0.1f, 0.25f});
    FingerUp({52, 76});
    Frames(1);
    EXPECT_FALSE(finger().isRunning());
}

TEST_F(DragControls, NothingMovesBeforeTheLevelRunsOrAfterItsEnd) {
    Scene(true);
    EnterLevel();  // entered, not yet started
    FingerDrag({100, 100}, {48, 48});
    FingerUp({148, 148});
    MouseDragBy({100, 100}, {48, 48});
    Mouse(engine::InputEvent::Kind::MouseUp, {148, 148});
    Frames(1);
    ExpectNear(Panel(), kPanelStart);

    Begin();
    Frames(1);
    Send(Id::WORKSHOP_GAME_OVER);  // the level's end: the controller switches the mouse drag off
    Frames(1);
    EXPECT_FALSE(mouse().enabled());
    FingerDrag({100, 100}, {48, 48});
    MouseDragBy({100, 100}, {48, 48});
    ExpectNear(Panel(), kPanelStart);
    EnterLevel();  // and on again for the next level
    EXPECT_TRUE(mouse().enabled());
}

TEST_F(DragControls, AStoppedFingerDragOnlyWarnsOncePerFrameOfMovement) {
    Running();
    finger().SetIsStop(true);
    engine::log::ClearCaptured();
    int buzzes = e().platform().hapticImpacts();
    FingerDown({100, 100}, 0);
    FingerDown({300, 300}, 1);
    Frames(1);  // down, no movement yet
    for (int i = 1; i <= 3; ++i) {  // both fingers move in each of three frames
        FingerMove({100.0f + 10 * i, 100}, 0);
        FingerMove({300.0f + 10 * i, 300}, 1);
        Frames(1);
    }
    Frames(2);  // held still
    EXPECT_EQ(e().platform().hapticImpacts() - buzzes, 3);
    EXPECT_EQ(engine::log::Matching("禁止移动").size(), 3u);
    ExpectNear(Panel(), kPanelStart);
}

TEST_F(DragControls, ARayThatMeetsNoTableLeavesThePanelWhereItIs) {
    Running();
    FingerDrag({100, 100}, {48, 0});
    ExpectNear(Panel(), {1.5f, 0.1f, 0.5f});
    FingerMove(glm::vec2(148, 100) + glm::vec2(3 * kUnit, 0), 0);  // off the table's edge at x 2
    Frames(1);
    ExpectNear(Panel(), {1.5f, 0.1f, 0.5f});
    ExpectNear(PanelColliders(), {1.5f, 0.1f, 0.5f});
}

TEST_F(DragControls, AFingerOnAButtonDoesNotDragButAnotherOnTheTableDoes) {
    Running();
    glm::vec2 go = Button();
    FingerDrag(go, {48, 48}, 0);
    ExpectNear(Panel(), kPanelStart);
    EXPECT_FALSE(finger().isRunning());
    // With GO still held, a second finger drags by its own movement alone.
    FingerDrag({100, 600}, {48, 0}, 1);
    ExpectNear(Panel(), {1.5f, 0.1f, 0.5f});
    // A stopped drag does not warn for the finger on GO either.
    finger().SetIsStop(true);
    FingerUp({148, 600}, 1);
    Frames(1);
    int buzzes = e().platform().hapticImpacts();
    FingerMove(go + glm::vec2(60, 60), 0);
    Frames(1);
    EXPECT_EQ(e().platform().hapticImpacts(), buzzes);
}

TEST_F(DragControls, AMouseDragMovesThePanelByItsWorldPointMoveTimesOnePointTwo) {
    Running(false);
    // (48, 19.2) pixels are (0.5, 0.2) in the plane facing the camera: depth (z) follows y.
    MouseDragBy({100, 100}, {48, 19.2f});
    ExpectNear(Panel(), kPanelStart + glm::vec3(0.6f, 0.0f, 0.24f));
    ExpectNear(PanelColliders(), Panel());
    EXPECT_TRUE(engine::log::Contains("offset:"));
    Mouse(engine::InputEvent::Kind::MouseUp, {148, 119.2f});
    Frames(1);
    EXPECT_FALSE(mouse().dragging());
}

TEST_F(DragControls, AMousePressOnAButtonOrMadeBeforeTheRunIsNoDragAndWidgetsPauseADrag) {
    Scene(false);
    EnterLevel();
    Mouse(engine::InputEvent::Kind::MouseDown, {100, 100});  // held from before the start
    Frames(1);
    Begin();
    Mouse(engine::InputEvent::Kind::MouseMove, {148, 100});
    Frames(1);
    ExpectNear(Panel(), kPanelStart);
    Mouse(engine::InputEvent::Kind::MouseUp, {148, 100});
    Frames(1);

    glm::vec2 go = Button();
    MouseDragBy(go, {48, 0});
    ExpectNear(Panel(), kPanelStart);
    Mouse(engine::InputEvent::Kind::MouseUp, go + glm::vec2(48, 0));
    Frames(1);

    // A drag from the table onto the button and off again: nothing while over it, and the
    // drag goes on from where the pointer left it (the button is 150 pixels high).
    MouseDragBy(go + glm::vec2(0, 200), {0, -200});
    ExpectNear(Panel(), kPanelStart);
    Mouse(engine::InputEvent::Kind::MouseMove, go + glm::vec2(0, 100));
    Frames(1);
    ExpectNear(Panel(), kPanelStart + glm::vec3(0.0f, 0.0f, 1.2f * 100.0f / kUnit));
}

}  // namespace
