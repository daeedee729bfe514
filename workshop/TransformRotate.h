// TransformRotate: spins its object about `axis` (own axes) at rotateSpeed degrees per second of
// game time; it stands still while the game is paused.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class TransformRotate : public engine::Behaviour {
public:
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float rotateSpeed = 10.0f;

    void VisitFields(engine::FieldVisitor& f) override;
    void Init(const glm::vec3& axis, float speed);

protected:
    void OnFrame(float dt) override;
};
