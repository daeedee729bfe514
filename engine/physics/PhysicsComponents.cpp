// Registers the component types of this module with the component registry.
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
    [[maybe_unused]] auto& r = ComponentRegistry::Global();
}

}  // namespace engine
