// Registers the component types of this module with the component registry, and how an
// animation's colour curve tints a renderer.
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<Camera>("Camera");
    r.Register<StaticBatch>("StaticBatch");
    r.Register<MeshFilter>("MeshFilter");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.Register<Light>("Light");
    r.Register<Projector>("Projector");
    // A colour curve tints the renderer's own material copy: the shared material, and every
    // other renderer that draws it, keep their colour.
    static bool tinting = false;
    if (!tinting) {
        tinting = true;
        AnimationClip::AddColourSetter([](GameObject& g, const Color& c) {
            auto* renderer = g.GetComponent<Renderer>();
            if (!renderer) return false;
            renderer->material()->color = c;
            return true;
        });
    }
}

}  // namespace engine
