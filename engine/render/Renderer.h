// Renderers: draw a mesh with one or more materials (the mesh once per material, in order).
//
// MeshRenderer draws its object's MeshFilter mesh; SkinnedMeshRenderer (the characters) draws its
// own "mesh" field, or the MeshFilter's when that is empty. Both are Renderers, so
// GetComponent<Renderer>() finds either, GetComponent<MeshRenderer>() only the first kind.
//
// Materials: the shared ones are the loaded resources as set. material() / materials() give this
// renderer's own copies, made on first access and then kept, so changing them leaves every other
// user of the shared material untouched. Document fields: "materials": ["Materials/X", ...],
// "enabled".
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;

class Renderer : public Behaviour {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    // What is drawn, own copies included (after material(), sharedMaterial() is that copy).
    const MaterialList& sharedMaterials() const { return materials_; }
    std::shared_ptr<Material> sharedMaterial() const;  // the first slot, or null
    // Uses these materials as they are; copies made earlier are forgotten.
    void SetSharedMaterials(MaterialList list);
    void SetSharedMaterial(std::shared_ptr<Material> m);  // the first slot (made if the list is empty)

    // This renderer's own copy of the first material: made on first call, the same one afterwards.
    // Never null: an empty slot gets a new default material (and a warning in the log).
    std::shared_ptr<Material> material();
    // Own copies of every slot (copies made before are kept).
    MaterialList materials();
    // Draws m in the first slot; a later material() still copies it first, so m stays untouched.
    void SetMaterial(std::shared_ptr<Material> m);
    // Sets every slot; entries that are already this renderer's copies stay its own.
    void SetMaterials(MaterialList list);

    // The mesh this renderer draws, or null (nothing is drawn).
    virtual std::shared_ptr<Mesh> drawnMesh() const;
    // World-space box around the drawn mesh (size 0 at the object's position without a mesh).
    Bounds bounds() const;

    void VisitFields(FieldVisitor& f) override;

    // Set by StaticBatch on the meshes it merges into: they never move and never change their
    // looks, so the render device may keep their picture between frames (not a document field).
    bool still = false;

protected:
    Renderer() = default;
    // Sign in to and out of the render step; a subclass that overrides these calls them too.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsOwnCopy(const Material* m) const;
    void ForgetUnusedCopies();
    MaterialList materials_;
    MaterialList ownCopies_;  // kept alive so that an address never names a different material
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;  // empty: the MeshFilter's
    std::shared_ptr<Mesh> drawnMesh() const override;
    void VisitFields(FieldVisitor& f) override;
};

}  // namespace engine
