/*
 * Turns its object a little each frame, by an angle built from axis, speed and frame time.
 */
#include "workshop/TransformRotate.h"

#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"

void TransformRotate::VisitFields(engine::FieldVisitor& f) {
    f.Vec3("axis", axis);
    f.Float("rotateSpeed", rotateSpeed);
}

void TransformRotate::Init(const glm::vec3& a, float speed) {
    axis = a;
    rotateSpeed = speed;
}

// The axis is not normalised, so a length of 2 doubles the speed.
void TransformRotate::OnFrame(float dt) { transform().Rotate(axis * dt * rotateSpeed, engine::Space::Self); }
