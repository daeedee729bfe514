/*
 * Merges the meshes below an object in two sweeps. The first bakes each suitable renderer's
 * vertices into the batch for its material and layer and disables that renderer; the second gives
 * each batch a child object with its own mesh and renderer. Vertices are baked once, in the root's
 * space, so later changes to a source object do not reach the batch.
 */
#include "engine/render/StaticBatch.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Batch {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace

void StaticBatch::OnCreate() {
    const std::vector<MeshRenderer*> renderers = gameObject().GetComponentsInChildren<MeshRenderer>();
    const glm::mat4 toRoot = transform().worldToLocal();
    // Keyed by material and layer, in the order first met (draw order stays scene order).
    std::map<std::pair<const Material*, int>, size_t> index;
    // The map sorts by material address, so this vector is what keeps the order: materials met as
    // A, B, A fill batches 0, 1, 0. Its shared pointers also hold the materials for the second
    // sweep.
    std::vector<std::tuple<std::shared_ptr<Material>, int, Batch>> batches;
    for (MeshRenderer* r : renderers) {
        const auto& materials = r->sharedMaterials();
        auto* filter = r->gameObject().GetComponent<MeshFilter>();
        // A disabled renderer is not drawn, so merging it would make it appear.
        if (!r->enabled() || materials.size() != 1 || !materials[0] || !filter || !filter->mesh) continue;
        GameObject& g = r->gameObject();
        auto key = std::make_pair(materials[0].get(), g.layer());
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.emplace(key, batches.size()).first;
            batches.emplace_back(materials[0], g.layer(), Batch{});
        }
        Batch& b = std::get<2>(batches[it->second]);
        const glm::mat4 m = toRoot * g.transform().localToWorld();
        // The inverse transpose keeps normals perpendicular under uneven scale: stretched by 2 in
        // x, (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        // Taken before the vertices are added: if the batch already holds 4, this mesh's index 2
        // becomes 6.
        const uint32_t base = uint32_t(b.vertices.size());
        for (const Vertex& v : filter->mesh->vertices())
            b.vertices.push_back(Vertex{glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(normal * v.normal), v.uv});
        const auto& idx = filter->mesh->indices();
        // One or two leftover indices at the end form no triangle and are dropped.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // A mirrored copy would turn its triangles inside out: keep them facing outwards.
            b.indices.push_back(base + idx[i]);
            b.indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
            b.indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
        }
        // Left enabled, the original would be drawn as well as its merged copy.
        r->SetEnabled(false);
        ++merged_;
    }
    for (auto& [material, layer, b] : batches) {
        GameObject& holder = GameObject::Create("StaticBatch " + material->name);
        holder.transform().SetParent(&transform(), false);
        holder.SetLayer(layer);
        holder.AddComponent<MeshFilter>().mesh =
            std::make_shared<Mesh>(gameObject().name() + " batch", std::move(b.vertices), std::move(b.indices));
        auto& renderer = holder.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterials({material});
        renderer.still = true;
        ++batches_;
    }
}

}  // namespace engine
