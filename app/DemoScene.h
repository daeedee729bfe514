// The engine demo scene ("--scene demo"): a lit 3D corner filmed into a render texture and shown
// on the canvas, a Chinese text, and a button whose click counts, recolours the cube and plays a
// sound. The behaviours here exist for that scene only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

namespace app {

// On the demo's button: each click counts, shows the count, recolours the cube, plays a sound,
// and shows the badge.
class DemoClicker : public engine::Behaviour {
public:
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::GameObject> cube;
    engine::Ref<engine::GameObject> badge;  // shown from the first click on
    std::shared_ptr<engine::AudioClip> clip;
    int clicks = 0;

    void VisitFields(engine::FieldVisitor& f) override;
    void Clicked();

protected:
    void OnStart() override;
};

// Spins its object about its own y axis (degrees per second of game time).
class DemoSpinner : public engine::Behaviour {
public:
    float speed = 40.0f;
    void VisitFields(engine::FieldVisitor& f) override { f.Float("speed", speed); }

protected:
    void OnFrame(float dt) override;
};

void RegisterDemoComponents();

}  // namespace app
