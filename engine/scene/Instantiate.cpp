/*
 * Copies an object tree with CopyTree, then settles the copy's name, placement and scene in Place.
 * The template and position overloads both end up in the first Instantiate, so these steps happen
 * in one spot.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Copy.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {
GameObject& Place(GameObject& copy, const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine& e = copy.engine();
    copy.SetName(original.name() + "(Clone)");
    Transform& t = copy.transform();
    if (parent) {
        glm::vec3 wp = original.transform().position();
        glm::quat wr = original.transform().rotation();
        t.SetParent(parent, false);
        // SetParent with false leaves the local values alone, so the world pose is written over
        // them here; the scale stays local either way.
        if (worldPositionStays) {
            t.SetPosition(wp);
            t.SetRotation(wr);
        }
    } else {
        // A root has no parent, so its local values are its world values. They are set before the
        // copy enters the active scene, so its lifecycle calls already find this placement.
        t.SetLocalPosition(original.transform().position());
        t.SetLocalRotation(original.transform().rotation());
        t.SetLocalScale(original.transform().lossyScale());
        EngineInternals::MoveRootToScene(e, copy, e.scenes().activeScene());
    }
    return copy;
}
}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine& e = original.engine();
    CopyMap map;
    GameObject& copy = CopyTree(e, original, map);
    return Place(copy, original, parent, worldPositionStays);
}

GameObject& Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    return Instantiate(original.root(), parent, worldPositionStays);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation) {
    GameObject& copy = Instantiate(original, nullptr, false);
    // Overrides position and rotation only; the scale remains the original's world scale.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    return copy;
}

}  // namespace engine
