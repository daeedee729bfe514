// Registers every component type of the engine layer (Transform excluded: every object has one)
// with the component registry, so that documents can name them. Call once at start-up.
#pragma once

namespace engine {
void RegisterEngineComponents();
}  // namespace engine
