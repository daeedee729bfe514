// Registers the component types of this module with the component registry.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
