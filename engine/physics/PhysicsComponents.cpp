// Registers the component types of this module with the component registry.
#include "engine/physics/Volume.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<BoxVolume>("BoxVolume");
    r.Register<MeshVolume>("MeshVolume");
}

}  // namespace engine
