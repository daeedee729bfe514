// Light: a directional light (shines along its object's forward axis) or a point light (from its
// object's position, fading out at `range`). Document fields: "kind": "Directional" | "Point",
// "color", "intensity", "range", "enabled".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;

    void VisitFields(FieldVisitor& f) override;

protected:
    void OnEnable() override;  // signs in to the render step
    void OnDisable() override;
};

}  // namespace engine
