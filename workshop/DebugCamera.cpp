/*
 * Each frame the four input steps add to targetPos_ or targetEuler_, and UpdateTransform then
 * eases the real transform toward them. Panning and turning share one mouse delta, measured from
 * preMousePosition_, which is renewed in every frame whether or not a button is held.
 */
#include "workshop/DebugCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"

namespace Quillon::Logic {

namespace {

constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

// The delta of the press frame covers movement made before the button was down, so that frame is
// left out.
bool HeldSinceEarlier(const engine::Input& in, int button) {
    return in.GetMouseButton(button) && !in.GetMouseButtonDown(button);
}

}  // namespace

void DebugCamera::VisitFields(engine::FieldVisitor& f) {
    f.Float("speedXY", speedXY);
    f.Float("speedXZ", speedXZ);
    f.Float("speedForward", speedForward);
    f.Float("angleSpeed", angleSpeed);
}

void DebugCamera::OnEnable() {
    homePosition_ = transform().position();
    homeRotation_ = transform().rotation();
    TakePlacement();
}

// Again before the first frame step, in case the scene placed the camera after it was enabled.
void DebugCamera::OnStart() { TakePlacement(); }

void DebugCamera::OnDisable() {
    transform().SetPosition(homePosition_);
    transform().SetRotation(homeRotation_);
}

void DebugCamera::TakePlacement() {
    // Starts the delta from the present pointer, so movement made while the camera was off does
    // not count.
    preMousePosition_ = glm::vec3(engine().input().mousePosition(), 0.0f);
    targetPos_ = transform().position();
    targetEuler_ = transform().eulerAngles();
    // Angles come as 0..360; a camera tilted up by 10 degrees has the pitch -10, not 350, or the
    // clamp would tip it to look straight down at the first turn.
    if (targetEuler_.x > 180.0f) targetEuler_.x -= 360.0f;
}

void DebugCamera::OnFrame(float dt) {
    const engine::Input& in = engine().input();
    glm::vec3 mouse(in.mousePosition(), 0.0f);
    glm::vec2 d(mouse - preMousePosition_);
    UpdateXY(dt, d);
    UpdateXZ(dt);
    UpdateForward(dt);
    UpdateRotation(dt, d);
    preMousePosition_ = mouse;
    UpdateTransform();
}

// Moves against the mouse, as if dragging the scene. With speedXY 0.5 and dt 0.02, 100 pixels to
// the right shift the target 1 unit to the left.
void DebugCamera::UpdateXY(float dt, glm::vec2 d) {
    if (!HeldSinceEarlier(engine().input(), kMiddle)) return;
    const engine::Transform& t = transform();
    targetPos_ += (-t.up() * d.y + -t.right() * d.x) * speedXY * dt;
}

// Uses only the target's yaw, so a tilted camera still moves level. The input is not normalised:
// both axes at 1 move it about 1.41 times as fast as one.
void DebugCamera::UpdateXZ(float dt) {
    const engine::Input& in = engine().input();
    glm::vec3 move(in.GetAxisRaw("Horizontal"), 0.0f, in.GetAxisRaw("Vertical"));
    targetPos_ += (engine::EulerToQuat({0.0f, targetEuler_.y, 0.0f}) * move) * speedXZ * dt;
}

void DebugCamera::UpdateForward(float dt) {
    glm::vec2 s = engine().input().mouseScrollDelta();
    const engine::Transform& t = transform();
    targetPos_ += (t.forward() * s.y + t.right() * s.x) * speedForward * dt;
}

void DebugCamera::UpdateRotation(float dt, glm::vec2 d) {
    const engine::Input& in = engine().input();
    if (!HeldSinceEarlier(in, kLeft) && !HeldSinceEarlier(in, kRight)) return;
    targetEuler_ += glm::vec3(-d.y, d.x, 0.0f) * dt * angleSpeed;
    targetEuler_.x = std::clamp(targetEuler_.x, -kPitchLimit, kPitchLimit);
}

// The factor applies per frame whatever dt is: a gap of 8 units shrinks to 4, 2, then 1.
void DebugCamera::UpdateTransform() {
    engine::Transform& t = transform();
    t.SetPosition(glm::mix(t.position(), targetPos_, 0.5f));
    t.SetRotation(glm::slerp(t.rotation(), engine::EulerToQuat(targetEuler_), 0.5f));
}

}  // namespace Quillon::Logic
