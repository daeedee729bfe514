// Registers the component types of this module with the component registry.
#include "engine/anim/Animator.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<Animator>("Animator");
    r.Register<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
