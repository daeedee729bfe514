// Instantiate: a deep copy of an object tree with its components and their field values.
//
// The copy's root is named after the original with "(Clone)" appended. References between
// objects inside the copied tree are moved to the copies; references outside it stay. The copy
// comes to life (OnCreate, OnEnable) before Instantiate returns, if it lands in a live scene.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;
class Template;

// With a parent, the copy keeps the original's local placement under that parent
// (worldPositionStays: its world placement instead). Without one it goes to the root of the
// active scene at the original's world placement.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject& Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// At a world placement, at the root of the active scene.
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine
