// CopyTree: the deep copy behind Instantiate and template instances in documents (internal).
#pragma once

#include <unordered_map>

namespace engine {

class Engine;
class GameObject;
class Component;

struct CopyMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Copies src with its components, field values and children into the staging scene (not awake).
GameObject& CopyTree(Engine& engine, const GameObject& src, CopyMap& map);

}  // namespace engine
