/*
 * Keeps a renderer's material slots and remembers which of them hold its private copies. Asking
 * through material() or materials() replaces a shared material in its slot with a clone recorded
 * in ownCopies_, and the setters drop records that no longer apply. Enabling and disabling sign
 * the renderer in to and out of the render step. The virtual drawnMesh() supplies the mesh that
 * bounds() measures.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterials(MaterialList list) {
    materials_ = std::move(list);
    // Every record goes, even for a material that is in the new list, so a later material() clones
    // such an entry again.
    ownCopies_.clear();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_.front() = std::move(m);
    ForgetUnusedCopies();
}

bool Renderer::IsOwnCopy(const Material* m) const {
    return std::any_of(ownCopies_.begin(), ownCopies_.end(), [m](const auto& c) { return c.get() == m; });
}

void Renderer::ForgetUnusedCopies() {
    ownCopies_.erase(std::remove_if(ownCopies_.begin(), ownCopies_.end(),
                                    [this](const auto& c) {
                                        return std::find(materials_.begin(), materials_.end(), c) == materials_.end();
                                    }),
                     ownCopies_.end());
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) materials_.resize(1);
    // A reference, so assigning to it below changes what the renderer draws.
    auto& slot = materials_.front();
    if (slot && IsOwnCopy(slot.get())) return slot;
    if (slot) {
        slot = slot->Clone();
    } else {
        log::Warning(DebugName() + " has no material; it gets a plain one of its own");
        slot = std::make_shared<Material>();
        slot->name = "Default (Instance)";
    }
    ownCopies_.push_back(slot);
    return slot;
}

Renderer::MaterialList Renderer::materials() {
    if (materials_.empty()) return {};
    material();  // the first slot, with its warning for an empty one
    for (auto& slot : materials_) {
        if (slot && IsOwnCopy(slot.get())) continue;
        // Each slot gets a separate clone: with [A, A] the first slot was copied above, and the
        // second still holds A and is cloned here.
        slot = slot ? slot->Clone() : std::make_shared<Material>();
        ownCopies_.push_back(slot);
    }
    return materials_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

void Renderer::SetMaterials(MaterialList list) {
    materials_ = std::move(list);
    ForgetUnusedCopies();
}

void Renderer::OnEnable() { engine().render().Register(*this); }
void Renderer::OnDisable() { engine().render().Unregister(*this); }

std::shared_ptr<Mesh> Renderer::drawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

Bounds Renderer::bounds() const {
    auto mesh = drawnMesh();
    const glm::mat4& m = transform().localToWorld();
    if (!mesh) return Bounds{glm::vec3(m[3]), glm::vec3(0.0f)};
    const Bounds& b = mesh->bounds();
    glm::vec3 centre = glm::vec3(m * glm::vec4(b.center, 1.0f));
    glm::vec3 half = b.size * 0.5f, extent(0.0f);
    // Sums the absolute box axes after the transform, so the result stays axis-aligned. Size (2,
    // 4, 2) turned 90 degrees about z has halves (1, 2, 1), extent (2, 1, 1) and final size (4, 2,
    // 2).
    for (int i = 0; i < 3; ++i) extent += glm::abs(glm::vec3(m[i]) * half[i]);
    return Bounds{centre, extent * 2.0f};
}

void Renderer::VisitFields(FieldVisitor& f) {
    bool on = enabled();
    f.Bool("enabled", on);
    SetEnabled(on);
    f.List("materials", materials_);
    ForgetUnusedCopies();  // a list read from a document replaces the slots
}

// bounds() calls this override too, so the box follows the mesh actually drawn.
std::shared_ptr<Mesh> SkinnedMeshRenderer::drawnMesh() const { return mesh ? mesh : Renderer::drawnMesh(); }

void SkinnedMeshRenderer::VisitFields(FieldVisitor& f) {
    Renderer::VisitFields(f);
    f.Asset("mesh", mesh);
}

}  // namespace engine
