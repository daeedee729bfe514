// CopyTree: the deep copy behind Instantiate and template instances in documents (internal).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Component;

// Originals to their copies. Flat sorted lists: a copy makes hundreds of entries, and node-based
// maps made one allocation each.
struct CopyMap {
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    // The copy of an original inside the copied tree, or null. The lists are sorted on the first
    // look-up (many models have no references to move, and never need it).
    GameObject* Copied(const GameObject* original) { return Lookup(objects, original); }
    Component* Copied(const Component* original) { return Lookup(components, original); }

private:
    template <class K, class V>
    V* Lookup(const std::vector<std::pair<const K*, V*>>& list, const K* key) {
        if (sorted_ != objects.size() + components.size()) {
            std::sort(objects.begin(), objects.end());
            std::sort(components.begin(), components.end());
            sorted_ = objects.size() + components.size();
        }
        auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const K* k) { return e.first < k; });
        return it != list.end() && it->first == key ? it->second : nullptr;
    }
    size_t sorted_ = 0;  // entries when last sorted
};

// Copies src with its components, field values and children into the staging scene (not awake).
GameObject& CopyTree(Engine& engine, const GameObject& src, CopyMap& map);

}  // namespace engine
