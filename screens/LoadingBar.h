// LoadingBar: the bar of the "loading" scene: fills its image toward nine tenths over `seconds`
// (unscaled time, easing out) so that the player sees the game working while the game scene
// loads; the scene change ends it.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

class LoadingBar : public engine::Behaviour {
public:
    float seconds = 1.0f;
    void VisitFields(engine::FieldVisitor& f) override { f.Float("seconds", seconds); }

protected:
    void OnFrame(float dt) override;

private:
    float elapsed_ = 0.0f;
};
