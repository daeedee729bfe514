/*
 * Wires the demo's button to its effects and keeps an object turning. VisitFields ties field names
 * to members, OnStart hooks Clicked to the button on the same object, and a click then touches
 * whichever references are set. RegisterDemoComponents makes both classes known by name.
 */
#include "app/DemoScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace app {

void DemoClicker::VisitFields(engine::FieldVisitor& f) {
    f.Component("counter", counter);
    f.Object("cube", cube);
    f.Object("badge", badge);
    f.Asset("clip", clip);
}

void DemoClicker::OnStart() {
    // With no Button on this object nothing is hooked up and nothing is reported.
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.AddListener([this] { Clicked(); });
}

void DemoClicker::Clicked() {
    ++clicks;
    if (counter) counter->SetText(engine::Format("点击了 {0} 次", clicks));
    static const engine::Color palette[] = {{1.0f, 0.55f, 0.12f}, {0.25f, 0.55f, 1.0f}, {0.35f, 0.85f, 0.3f}, {0.95f, 0.3f, 0.45f}};
    // The count has already gone up, so the first click takes palette[1] and the fourth wraps
    // round to palette[0].
    if (auto* renderer = cube ? cube->GetComponent<engine::MeshRenderer>() : nullptr) renderer->material()->color = palette[clicks % 4];
    if (badge) badge->SetActive(true);
    if (clip) {
        auto* source = gameObject().GetComponent<engine::AudioSource>();
        // Added on the first click that needs it and found again by later ones.
        if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
        source->PlayOneShot(clip);
    }
    engine::log::Info(engine::Format("demo: clicked {0}", clicks));
}

// At 40 degrees per second a full turn takes 9 seconds.
void DemoSpinner::OnFrame(float dt) { transform().Rotate({0, speed * dt, 0}); }

void RegisterDemoComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<DemoClicker>("DemoClicker");
    r.Register<DemoSpinner>("DemoSpinner");
}

}  // namespace app
