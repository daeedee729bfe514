// Transform: position, rotation and scale of an object, its parent and its ordered children.
//
// Coordinates: x right, y up, z forward (left-handed, as the game's scenes are laid out).
// Euler angles are degrees, applied z, then x, then y. World values are computed from the parent
// chain and cached until something above changes.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

// Degrees <-> quaternion, in the engine's z-x-y order.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform final : public Component {
public:
    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(EulerToQuat(e)); }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    // World placement.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    // Own axes in world space.
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;

    // Moves by v, in own axes (Self: v is rotated by this rotation) or world axes.
    void Translate(const glm::vec3& v, Space space = Space::Self);
    // Rotates by Euler degrees, about own axes or world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // keepWorld: keep the world placement (local values change); otherwise keep the local ones.
    // A null parent moves the object to the root of its scene.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of names "a/b/c" (inactive objects included); null if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneOrder;
    void MarkDirty();
    void DetachFromParentList();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    // This object's place among its siblings (or among all loaded roots) as a SceneOrder found
    // it; valid while orderStamp_ is that SceneOrder's stamp. Spares a map from objects to places.
    mutable uint64_t orderStamp_ = 0;
    mutable uint32_t orderPosition_ = 0;
};

}  // namespace engine
