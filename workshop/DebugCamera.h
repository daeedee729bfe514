// DebugCamera: a free-flying camera for looking around a scene: the middle button pans, the left
// or right button turns, the wheel moves forward and sideways, the "Horizontal" and "Vertical"
// axes (a/d, s/w and the arrow keys) move over the ground. It keeps a target position and
// rotation and eases halfway toward them every frame, so the camera covers 99.9 % of a jump of
// its target in ten frames, and it eases on while the game is paused (the targets stand still).
// The frame in which a button goes down neither pans nor turns; the pitch stays within +-90.
//
// It is switched off until something switches it on (a shipped camera may carry it): Engage()
// switches it on from where the camera is, Release() switches it off and puts the camera back
// where it was when it was engaged. Switching it off in any other way restores the camera too.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Quillon::Logic {

class DebugCamera : public engine::Behaviour {
public:
    DebugCamera() : engine::Behaviour(false) {}

    float speedXY = 0.5f;       // pan, per pixel of mouse movement
    float speedXZ = 3.0f;       // ground, units per second per unit of axis input
    float speedForward = 5.0f;  // wheel, per wheel unit
    float angleSpeed = 3.0f;    // turn, degrees per pixel of mouse movement

    static constexpr float kPitchLimit = 90.0f;

    void VisitFields(engine::FieldVisitor& f) override;

    void Engage() { SetEnabled(true); }
    void Release() { SetEnabled(false); }

    const glm::vec3& targetPosition() const { return targetPos_; }
    const glm::vec3& targetEuler() const { return targetEuler_; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    void TakePlacement();
    void UpdateXY(float dt, glm::vec2 d);
    void UpdateXZ(float dt);
    void UpdateForward(float dt);
    void UpdateRotation(float dt, glm::vec2 d);
    void UpdateTransform();

    glm::vec3 preMousePosition_{0.0f};
    glm::vec3 targetEuler_{0.0f};
    glm::vec3 targetPos_{0.0f};
    glm::vec3 homePosition_{0.0f};
    glm::quat homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Quillon::Logic
