// Merging still scenery: one mesh per material and layer, placed where the originals were, the
// originals switched off, and nothing the merge cannot carry is touched.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Tests hang boxes under root, then add StaticBatch to root and look at the children it creates.
// Root stands away from the origin, so a merge that baked world positions into the mesh would show
// up as an offset of 10 along x.
class StaticBatches : public testing_support::EngineTest {
protected:
    StaticBatches() {
        red->name = "Red";
        blue->name = "Blue";
        root.transform().SetPosition({10, 0, 0});
    }

    // Position and scale are relative to root, because the parent is set without keeping the world
    // placement and the local values are written afterwards. All parts share the same built-in
    // box, so vertex counts are multiples of one number.
    MeshRenderer& Part(const std::string& name, std::shared_ptr<Material> material, glm::vec3 position,
                       glm::vec3 scale = glm::vec3(1), int layer = 0) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetParent(&root.transform(), false);
        g.transform().SetLocalPosition(position);
        g.transform().SetLocalScale(scale);
        g.SetLayer(layer);
        g.AddComponent<MeshFilter>().mesh = Mesh::Builtin("Box");
        auto& r = g.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::move(material));
        return r;
    }
    // Batches are recognised by their name prefix among root's direct children; rfind with
    // position 0 tests only the start of the name. They come back in child order, which the tests
    // rely on when they index the result.
    std::vector<MeshRenderer*> BatchRenderers() {
        std::vector<MeshRenderer*> out;
        for (Transform* c : root.transform().children())
            if (c->gameObject().name().rfind("StaticBatch ", 0) == 0)
                out.push_back(c->gameObject().GetComponent<MeshRenderer>());
        return out;
    }

    std::shared_ptr<Material> red = std::make_shared<Material>();
    std::shared_ptr<Material> blue = std::make_shared<Material>();
    GameObject& root = GameObject::Create("Scenery");
};

// Four parts give three groups: A and B share red on layer 0, C is blue on layer 0, and D is red
// on layer 2. The batches are expected in the order in which each group first appears.
TEST_F(StaticBatches, MergesPerMaterialAndLayerAndSwitchesOriginalsOff) {
    MeshRenderer& a = Part("A", red, {1, 0, 0});
    MeshRenderer& b = Part("B", red, {0, 2, 0});
    MeshRenderer& c = Part("C", blue, {0, 0, 3});
    MeshRenderer& d = Part("D", red, {0, 0, -3}, glm::vec3(1), 2);
    // The parts have to exist before this line: the merge is complete when AddComponent returns,
    // and no frame is run before the checks.
    auto& batch = root.AddComponent<StaticBatch>();

    EXPECT_EQ(batch.mergedRenderers(), 4);
    EXPECT_EQ(batch.batches(), 3);
    for (MeshRenderer* r : {&a, &b, &c, &d}) EXPECT_FALSE(r->enabled()) << r->gameObject().name();

    auto batches = BatchRenderers();
    ASSERT_EQ(batches.size(), 3u);
    const size_t boxVertices = Mesh::Builtin("Box")->vertices().size();
    EXPECT_EQ(batches[0]->sharedMaterials()[0], red);
    EXPECT_EQ(batches[0]->gameObject().layer(), 0);
    // A and B together, hence twice the box's vertices.
    EXPECT_EQ(batches[0]->gameObject().GetComponent<MeshFilter>()->mesh->vertices().size(), 2 * boxVertices);
    EXPECT_EQ(batches[1]->sharedMaterials()[0], blue);
    // The same material as the first batch; the layer alone keeps D apart.
    EXPECT_EQ(batches[2]->sharedMaterials()[0], red);
    EXPECT_EQ(batches[2]->gameObject().layer(), 2);

    // The camera now sees three meshes where there were four.
    GameObject::Create("Camera").AddComponent<Camera>();
    // The batches are children of root, so moving it after the merge carries them along, here to
    // in front of the new camera.
    root.transform().SetPosition({0, 0, 10});
    const DrawList& list = e().render().BuildDrawList();
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(list.passes[0].meshes.size(), 3u);
}

TEST_F(StaticBatches, MergedVerticesSitWhereTheOriginalsWereAndStillFaceOutwards) {
    Part("Plain", red, {1, 0, 0});
    // A scale of -1 along x sends a box vertex (x, y, z) to (-x, y + 2, z) and reverses the
    // winding of each triangle.
    Part("Mirrored", red, {0, 2, 0}, {-1, 1, 1});
    root.AddComponent<StaticBatch>();
    auto batches = BatchRenderers();
    ASSERT_EQ(batches.size(), 1u);
    const Mesh& merged = *batches[0]->gameObject().GetComponent<MeshFilter>()->mesh;
    const Mesh& box = *Mesh::Builtin("Box");
    const size_t n = box.vertices().size();
    // The first n vertices belong to Plain and the next n to Mirrored, each in the box's own
    // order, so the loop can compare them index by index. Expected positions are relative to root
    // and leave out its offset of 10.
    ASSERT_EQ(merged.vertices().size(), 2 * n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(glm::distance(merged.vertices()[i].position, box.vertices()[i].position + glm::vec3(1, 0, 0)), 0, 1e-5);
        const glm::vec3 p = box.vertices()[i].position;
        EXPECT_NEAR(glm::distance(merged.vertices()[n + i].position, glm::vec3(-p.x, p.y + 2, p.z)), 0, 1e-5);
    }
    // Every triangle keeps the winding of the box's own (front faces stay front faces), the
    // mirrored copy included.
    auto facing = [](const Mesh& m, size_t t) {
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        // The cross product gives the side a triangle faces by its winding, and the dot product
        // compares that with the stored normal. Mirroring turns the cross product against the
        // normal, so the signs match only if the merge also swaps the index order.
        const glm::vec3 face = glm::cross(v[idx[3 * t + 1]].position - v[idx[3 * t]].position,
                                          v[idx[3 * t + 2]].position - v[idx[3 * t]].position);
        return glm::dot(face, v[idx[3 * t]].normal) > 0;
    };
    // The box itself supplies the expected sign, so the test does not depend on which winding
    // counts as the front.
    const bool boxFacing = facing(box, 0);
    for (size_t t = 0; t < merged.indices().size() / 3; ++t) EXPECT_EQ(facing(merged, t), boxFacing) << "triangle " << t;
}

TEST_F(StaticBatches, LeavesAloneWhatItCannotMerge) {
    MeshRenderer& two = Part("TwoMaterials", red, {0, 0, 0});
    two.SetSharedMaterials({red, blue});
    MeshRenderer& off = Part("Off", red, {0, 0, 0});
    off.SetEnabled(false);
    GameObject& hidden = Part("Hidden", red, {0, 0, 0}).gameObject();
    hidden.SetActive(false);
    MeshRenderer& kept = Part("Kept", blue, {0, 0, 0});
    auto& batch = root.AddComponent<StaticBatch>();
    // Only Kept qualifies. A group of one is still merged and its original switched off.
    EXPECT_EQ(batch.mergedRenderers(), 1);
    EXPECT_EQ(batch.batches(), 1);
    // Two was on and stays on, which shows that a renderer the merge skips is not switched off
    // either.
    EXPECT_TRUE(two.enabled());
    EXPECT_FALSE(kept.enabled());
    // Switching the hidden one on later shows it as it was: it was never merged.
    hidden.SetActive(true);
    EXPECT_TRUE(hidden.GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
