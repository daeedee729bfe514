// Contact volumes: boxes in their object's space that the contact step and ray casts see.
//
// A BoxVolume is `size` around `center`; a MeshVolume is the bounds of its mesh (its own "mesh"
// field, else the object's MeshFilter mesh, else its SkinnedMeshRenderer mesh), shifted by
// `center`. The object's scale and rotation (and its parents') apply, so a volume is an oriented
// box in the world. Triggers report contacts (Physics.h); solid volumes only meet triggers and
// rays. Document fields: "isTrigger", "center", "enabled", and "size" or "mesh".
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// A volume in world space: a centre and three half-edge vectors (a box, sheared only when a
// parent's scale is uneven under a rotation).
struct WorldBox {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
};

class Volume : public Behaviour {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // The box in the object's own space; false when there is none (a mesh volume without a mesh).
    virtual bool LocalBox(glm::vec3& boxCenter, glm::vec3& boxSize) const = 0;
    // The box in the world now; false without a box.
    bool ComputeWorldBox(WorldBox& out) const;

    void VisitFields(FieldVisitor& f) override;

protected:
    Volume() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    size_t slot_ = SIZE_MAX;  // place in the contact step's list while enabled
    uint64_t serial_ = 0;     // new on every enable: a volume enabled again is a new contact partner
};

class BoxVolume final : public Volume {
public:
    glm::vec3 size{1.0f};
    bool LocalBox(glm::vec3& boxCenter, glm::vec3& boxSize) const override;
    void VisitFields(FieldVisitor& f) override;
};

class MeshVolume final : public Volume {
public:
    std::shared_ptr<Mesh> mesh;  // empty: the object's mesh
    bool LocalBox(glm::vec3& boxCenter, glm::vec3& boxSize) const override;
    void VisitFields(FieldVisitor& f) override;
};

}  // namespace engine
