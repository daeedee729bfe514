// The loaders every engine has: text (.json, .txt) and object templates (.json).
#pragma once

namespace engine {
class Engine;
class Resources;
void RegisterCoreLoaders(Engine& engine, Resources& resources);
}  // namespace engine
