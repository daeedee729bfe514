// RegisterMediaLoaders: the resource loaders for sound clips (".wav"), animation clips,
// animation controllers and video clips (".json" documents). The engine constructor calls it.
#pragma once

namespace engine {
class Engine;
class Resources;
void RegisterMediaLoaders(Engine& engine, Resources& resources);
}  // namespace engine
