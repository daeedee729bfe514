// BlobShadow: on the press's shadow projector. At every level entry it sets the projected
// picture ("_ShadowTex") to the shadow of the press head in use (Textures/TouYing).
#pragma once

#include "core/NotifyArgs.h"
#include "engine/core/Component.h"

class BlobShadow : public engine::Behaviour {
public:
    void HandleNotification(const NotifyArgs& args);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
