// Registers the component types of this module with the component registry.
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<Camera>("Camera");
}

}  // namespace engine
