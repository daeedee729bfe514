// SceneOrder: where objects stand in scene order (the loaded scenes in load order, their roots
// in order, then depth first in sibling order), for sorting a few objects of a big tree without
// walking all of it: only the parents of the objects asked about are looked at.
//
// Make one per sort: it notes sibling places as they are when first asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneOrder {
public:
    explicit SceneOrder(const std::vector<Scene*>& loadedScenes);

    // Appends the object's place (its root's place among all loaded roots, then its sibling
    // place at each level down to the object) to `path`. Comparing two such paths element by
    // element, a prefix before the longer path, gives scene order. False, with nothing appended,
    // when the object is not in one of the loaded scenes.
    bool AppendPath(const GameObject& object, std::vector<uint32_t>& path) const;

private:
    uint64_t stamp_;  // marks the places noted by this order on the transforms
};

}  // namespace engine
