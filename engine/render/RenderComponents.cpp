// Registers the component types of this module with the component registry.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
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
}

}  // namespace engine
