// A renderer's (and projector's) own material copies leave the shared material untouched.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each test gets a fresh white material named "Wood" and a helper that puts it on a new box. The
// tests then compare two ways of asking for it: material() hands out the renderer's own copy, made
// when first needed, while sharedMaterial() only reports what is drawn. The setters decide whether
// the next material() call has to copy again, and cloning or animating a renderer follows the same
// rule.
class MaterialCopies : public testing_support::EngineTest {
protected:
    // The default initializer of the shared field has already run when this body starts, so the
    // material exists here.
    MaterialCopies() {
        shared->name = "Wood";
        shared->color = Color(1, 1, 1, 1);
    }
    // The material goes in through SetSharedMaterial, so the renderer has no copy of its own yet
    // and the first material() call in a test is the one that copies.
    MeshRenderer& Renderer(const std::string& name) {
        GameObject& g = GameObject::Create(name);
        g.AddComponent<MeshFilter>().mesh = Mesh::Builtin("Box");
        auto& r = g.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(shared);
        return r;
    }
    std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(MaterialCopies, OwnCopyIsMadeOnceAndLeavesTheSharedOneAlone) {
    MeshRenderer& a = Renderer("A");
    MeshRenderer& b = Renderer("B");
    auto own = a.material();
    // Fatal on purpose: if both were the same object, the writes below would change the shared
    // material and the later checks would mean nothing.
    ASSERT_NE(own, shared);
    own->color = Color(1, 0, 0, 1);
    // One pixel of four channels, so 1 x 1 x 4 = 4 bytes.
    own->mainTexture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4, 255));

    EXPECT_EQ(a.material(), own) << "the second call returns the same copy";
    EXPECT_EQ(a.sharedMaterial(), own) << "the copy is what the renderer draws";
    EXPECT_EQ(shared->color, Color(1, 1, 1, 1));
    EXPECT_EQ(shared->mainTexture, nullptr);
    // Renderer B never asked for a copy, so it still draws the shared material.
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(own->name, "Wood (Instance)");
}

TEST_F(MaterialCopies, MaterialListCopiesAndSettingThemBack) {
    MeshRenderer& car = Renderer("Car");
    auto paint = std::make_shared<Material>();
    car.SetSharedMaterials({shared, paint});

    // The minibus paint: copy the list, swap the second entry for a shared paint, set it back.
    auto list = car.materials();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], shared);
    EXPECT_NE(list[1], paint);
    auto newPaint = std::make_shared<Material>();
    // This changes only the local vector; the renderer sees the new paint once SetMaterials is
    // called.
    list[1] = newPaint;
    car.SetMaterials(list);
    EXPECT_EQ(car.sharedMaterials()[1], newPaint);
    EXPECT_EQ(car.material(), list[0]) << "the first slot is still this renderer's own copy";
    // Ownership is kept per slot: slot 0 already holds an own copy and is returned as it is, while
    // slot 1 holds newPaint and is copied now.
    auto again = car.materials();
    EXPECT_NE(again[1], newPaint) << "a shared entry set back is copied before a change";
    EXPECT_EQ(again[0], list[0]);

    car.SetSharedMaterials({shared});
    EXPECT_NE(car.material(), shared) << "after setting shared materials, a change copies again";
}

TEST_F(MaterialCopies, SetMaterialKeepsTheGivenMaterialSafeFromChanges) {
    MeshRenderer& plate = Renderer("Plate");
    auto board = std::make_shared<Material>();
    // The given material is stored as it is, and the copy waits until material() is called.
    plate.SetMaterial(board);
    EXPECT_EQ(plate.sharedMaterial(), board);
    plate.material()->color = Color(0, 1, 0, 1);
    // No colour was set on board, so this also relies on a new material being white.
    EXPECT_EQ(board->color, Color(1, 1, 1, 1));
}

TEST_F(MaterialCopies, RendererWithoutMaterialsGetsAPlainOneOfItsOwn) {
    GameObject& g = GameObject::Create("Bare");
    auto& r = g.AddComponent<MeshRenderer>();
    // Asking for the shared material creates nothing; the material() call below makes one and logs
    // that it was missing.
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    auto m = r.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(r.material(), m);
    EXPECT_TRUE(log::Contains("has no material"));
}

TEST_F(MaterialCopies, AnInstantiatedCopyMakesItsOwnCopyToo) {
    MeshRenderer& original = Renderer("Original");
    auto own = original.material();
    own->color = Color(0, 0, 1, 1);
    // The clone points at the same material object as the original but does not count it as its
    // own, so its first material() call copies.
    GameObject& clone = Instantiate(original.gameObject());
    auto* cr = clone.GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->sharedMaterial(), own) << "the copy starts with what the original draws";
    auto cloneOwn = cr->material();
    EXPECT_NE(cloneOwn, own);
    cloneOwn->color = Color(1, 0, 0, 1);
    EXPECT_EQ(own->color, Color(0, 0, 1, 1));
}

TEST_F(MaterialCopies, ProjectorOwnCopyForTheShadowPicture) {
    GameObject& g = GameObject::Create("BlobShadow");
    auto& p = g.AddComponent<Projector>();
    p.SetSharedMaterial(shared);
    auto picture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4, 0));
    auto own = p.material();
    own->SetTexture("_ShadowTex", picture);
    EXPECT_EQ(p.material(), own);
    // The projector finds its picture under "_ShadowTex" in the material it now draws with, which
    // is its own copy.
    EXPECT_EQ(p.projectedTexture(), picture);
    EXPECT_EQ(shared->GetTexture("_ShadowTex"), nullptr);
}

TEST_F(MaterialCopies, ColourCurvesTintTheRenderersOwnCopyAndPictures) {
    // A hand that flashes red, next to another hand drawn with the same material, and a picture.
    WriteAsset("Anim/Flash.json", R"({ "states": [ { "name": "Flash", "clip": { "curves": [
        { "path": "Hand", "property": "color", "keys": [[0, "#FFFFFF"], [1, "#FF0000"]] },
        { "path": "Icon", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]] } ] } } ] })");
    // The curve paths "Hand" and "Icon" are looked up below the object with the Animator, so both
    // objects must carry these names and be children of Root. OtherHand stays outside.
    GameObject& root = GameObject::Create("Root");
    MeshRenderer& hand = Renderer("Hand");
    MeshRenderer& other = Renderer("OtherHand");
    hand.transform().SetParent(&root.transform());
    GameObject& icon = GameObject::Create("Icon");
    icon.transform().SetParent(&root.transform());
    auto& image = icon.AddComponent<Image>();
    auto& animator = root.AddComponent<Animator>();
    animator.controller = e().resources().Load<AnimatorController>("Anim/Flash");
    // The checks expect 30 frames to end half way between the keys at 0 and 1: green falls from 1
    // to 0.5, red stays 1, and the icon's alpha falls from 1 to 0.5.
    Frames(30);
    ASSERT_NE(hand.sharedMaterial(), shared) << "the curve tints the renderer's own copy";
    EXPECT_NEAR(hand.sharedMaterial()->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(hand.sharedMaterial()->color.r, 1.0f, 1e-3f);
    EXPECT_EQ(shared->color, Color(1, 1, 1, 1));
    EXPECT_EQ(other.sharedMaterial(), shared);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
}

}  // namespace
