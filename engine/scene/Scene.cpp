/*
 * Takes an object off a scene's root list, keeping the others' order.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* g) { roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end()); }

}  // namespace engine
