/*
 * Runs each module's registration function in turn; they are declared here by hand, so a renamed
 * one fails at link time.
 */
#include "engine/EngineComponents.h"

namespace engine {

void RegisterUIComponents();
void RegisterPhysicsComponents();
void RegisterRenderComponents();
void RegisterAudioComponents();
void RegisterAnimComponents();

void RegisterEngineComponents() {
    RegisterUIComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
}

}  // namespace engine
