/*
 * Works out where a volume lies in the world and ties its place in the contact step to being
 * enabled. ComputeWorldBox asks the subclass for a box through LocalBox, carries it through the
 * object's matrix and hands the axes to Thicken. Nothing is stored between calls, so a moved
 * object or a swapped mesh shows in the next one.
 */
#include "engine/physics/Volume.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

namespace {

// Flat boxes (a plane's bounds, a zero scale) get a hair of thickness so that every box has
// three independent axes: ray casts and the overlap test then need no special cases.
void Thicken(glm::vec3 (&axes)[3]) {
    constexpr float kThin = 1e-5f;
    auto thin = [&](int i) { return glm::dot(axes[i], axes[i]) < kThin * kThin; };
    int good = -1, flat = 0;
    for (int i = 0; i < 3; ++i) {
        if (thin(i)) ++flat;
        else good = i;
    }
    if (flat == 0) return;
    if (flat == 3) {
        axes[0] = {kThin, 0, 0};
        axes[1] = {0, kThin, 0};
        axes[2] = {0, 0, kThin};
        return;
    }
    if (flat == 2) {  // a line: two axes across it
        glm::vec3 a = glm::normalize(axes[good]);
        // The helper axis must not be parallel to a, or the cross product vanishes: a line along x
        // has a.x = 1, so y is crossed instead, giving p = (0, 0, 1) and q = (0, -1, 0).
        glm::vec3 p = glm::normalize(glm::cross(a, std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        glm::vec3 q = glm::cross(a, p);
        axes[(good + 1) % 3] = p * kThin;
        axes[(good + 2) % 3] = q * kThin;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!thin(i)) continue;
        glm::vec3 n = glm::cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
        float len = glm::length(n);
        axes[i] = len > 0.0f ? n / len * kThin : glm::vec3(0, kThin, 0);
    }
}

}  // namespace

bool Volume::ComputeWorldBox(WorldBox& out) const {
    glm::vec3 c, size;
    if (!LocalBox(c, size)) return false;
    const glm::mat4& m = transform().localToWorld();
    const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
    out.center = glm::vec3(m[3]) + x * c.x + y * c.y + z * c.z;
    // Half edges: a size of 2 under a scale of 3 gives an axis of length 3. A negative size counts
    // as its absolute value.
    out.axes[0] = x * (std::abs(size.x) * 0.5f);
    out.axes[1] = y * (std::abs(size.y) * 0.5f);
    out.axes[2] = z * (std::abs(size.z) * 0.5f);
    Thicken(out.axes);
    return true;
}

void Volume::VisitFields(FieldVisitor& f) {
    // The enabled state is reached through calls, so a copy goes to the visitor and is then
    // applied.
    bool on = enabled();
    f.Bool("enabled", on);
    SetEnabled(on);
    f.Bool("isTrigger", isTrigger);
    f.Vec3("center", center);
}

void Volume::OnEnable() { engine().physics().Add(*this); }
void Volume::OnDisable() { engine().physics().Remove(*this); }

bool BoxVolume::LocalBox(glm::vec3& boxCenter, glm::vec3& boxSize) const {
    boxCenter = center;
    boxSize = size;
    return true;
}

void BoxVolume::VisitFields(FieldVisitor& f) {
    Volume::VisitFields(f);
    f.Vec3("size", size);
}

bool MeshVolume::LocalBox(glm::vec3& boxCenter, glm::vec3& boxSize) const {
    std::shared_ptr<Mesh> m = mesh;
    if (!m) {
        // A MeshFilter ends the search even when its own mesh is null; the skinned renderer is
        // asked only when there is no filter.
        if (auto* filter = GetComponent<MeshFilter>()) m = filter->mesh;
        else if (auto* skinned = GetComponent<SkinnedMeshRenderer>()) m = skinned->drawnMesh();
    }
    if (!m) return false;
    boxCenter = m->bounds().center + center;
    boxSize = m->bounds().size;
    return true;
}

void MeshVolume::VisitFields(FieldVisitor& f) {
    Volume::VisitFields(f);
    f.Asset("mesh", mesh);
}

}  // namespace engine
