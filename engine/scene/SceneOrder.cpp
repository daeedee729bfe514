#include "engine/scene/SceneOrder.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Every SceneOrder gets its own stamp, so a place noted by an earlier one is never taken as new.
std::atomic<uint64_t> gLastStamp{0};
}  // namespace

SceneOrder::SceneOrder(const std::vector<Scene*>& loadedScenes) : stamp_(++gLastStamp) {
    uint32_t n = 0;
    for (const Scene* s : loadedScenes) {
        for (const GameObject* root : s->roots()) {
            const Transform& t = root->transform();
            t.orderStamp_ = stamp_;
            t.orderPosition_ = n++;
        }
    }
}

bool SceneOrder::AppendPath(const GameObject& object, std::vector<uint32_t>& path) const {
    const size_t start = path.size();
    for (const Transform* t = &object.transform();; t = t->parent()) {
        const Transform* parent = t->parent();
        if (t->orderStamp_ != stamp_) {
            if (!parent) {  // a root, but not of a loaded scene
                path.resize(start);
                return false;
            }
            // The first child of this parent asked about: note the places of all its children.
            const auto& siblings = parent->children();
            for (size_t i = 0; i < siblings.size(); ++i) {
                siblings[i]->orderStamp_ = stamp_;
                siblings[i]->orderPosition_ = uint32_t(i);
            }
        }
        path.push_back(t->orderPosition_);
        if (!parent) break;
    }
    std::reverse(path.begin() + std::ptrdiff_t(start), path.end());
    return true;
}

}  // namespace engine
