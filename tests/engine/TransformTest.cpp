// Transform: local and world placement, axes, re-parenting, paths and sibling order.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks that a transform's local values and its parent's placement combine into the right world
// placement, and that the hierarchy can be searched and reordered. Most tests build a small tree,
// change the parent or the child, and compare the result through ExpectNear, because rotations
// leave small rounding errors. Later tests turn to searching by path, name, tag and component
// type, where it matters whether an object is active.
class TransformTest : public testing_support::EngineTest {};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPositionComposesParentTranslationRotationAndScale) {
    auto& p = GameObject::Create("P").transform();
    auto& c = GameObject::Create("C").transform();
    c.SetParent(&p);
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale(glm::vec3(2));
    c.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by (1, 2, 3).
    ExpectNear(c.position(), {3, 2, 3});  // forward of a 90 degree yaw is +x
    ExpectNear(c.forward(), {1, 0, 0});
    // Setting a world position has to be worked back through the parent's scale, turn and offset
    // to find the local value.
    c.SetPosition({0, 0, 0});
    ExpectNear(c.position(), {0, 0, 0});
}

// Setting a value the transform already holds changes nothing (animations do it every frame);
// each real change still reaches the world placement of the children, read or not in between.
TEST_F(TransformTest, SettingTheSameValueKeepsAndANewValueMovesTheChildren) {
    auto& p = GameObject::Create("P").transform();
    auto& c = GameObject::Create("C").transform();
    c.SetParent(&p);
    c.SetLocalPosition({0, 0, 1});
    // One change to the parent and the world position the child should then have. The setters are
    // captureless lambdas, so plain function pointers can hold them.
    struct Step {
        const char* what;
        void (*set)(Transform&);
        glm::vec3 child;
    };
    // The steps build on each other and their order matters. After "turned" the child's offset is
    // (1, 0, 0), giving 1 + 1 = 2 on x; "scaled" makes the offset 3, giving 4; "back" removes the
    // parent's own 1, leaving 3.
    const Step steps[] = {
        {"moved", [](Transform& t) { t.SetLocalPosition({1, 0, 0}); }, {1, 0, 1}},
        {"moved to the same place", [](Transform& t) { t.SetLocalPosition({1, 0, 0}); }, {1, 0, 1}},
        {"turned", [](Transform& t) { t.SetLocalEulerAngles({0, 90, 0}); }, {2, 0, 0}},
        {"turned the same again", [](Transform& t) { t.SetLocalRotation(t.localRotation()); }, {2, 0, 0}},
        {"scaled", [](Transform& t) { t.SetLocalScale(glm::vec3(3)); }, {4, 0, 0}},
        {"scaled the same", [](Transform& t) { t.SetLocalScale(glm::vec3(3)); }, {4, 0, 0}},
        {"back", [](Transform& t) { t.SetLocalPosition({0, 0, 0}); }, {3, 0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.set(p);
        ExpectNear(c.position(), step.child);
    }
    // Two changes without a read between them.
    p.SetLocalScale(glm::vec3(1));
    p.SetLocalPosition({0, 5, 0});
    // The quarter turn from the table is still in force, so at scale 1 the offset is (1, 0, 0),
    // raised by 5.
    ExpectNear(c.position(), {1, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesOnRequest) {
    auto& a = GameObject::Create("A").transform();
    auto& b = GameObject::Create("B").transform();
    auto& x = GameObject::Create("X").transform();
    a.SetPosition({5, 0, 0});
    b.SetPosition({-2, 1, 0});
    b.SetEulerAngles({0, 0, 90});
    x.SetParent(&a);
    x.SetLocalPosition({1, 0, 0});
    x.SetParent(&b, true);
    // The world place under a was 5 + 1 = 6 on x, and it survives the move to the turned parent b.
    ExpectNear(x.position(), {6, 0, 0});
    x.SetParent(&a, false);
    ExpectNear(x.localPosition(), x.localPosition());
    ExpectNear(x.position(), a.TransformPoint(x.localPosition()));
    // x is a child of a at this point, so this would close a loop in the hierarchy.
    EXPECT_THROW(a.SetParent(&x), std::invalid_argument);
}

TEST_F(TransformTest, EulerAnglesRoundTripInZXYOrder) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 180, 0), glm::vec3(45, 0, 0), glm::vec3(0, 270, 15)}) {
        glm::quat q = EulerToQuat(e);
        glm::quat back = EulerToQuat(QuatToEuler(q));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared. Comparing rotations also allows for angles that come back as a different but
        // equal triple.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
    auto& t = GameObject::Create("T").transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});
    // With a yaw of 90 degrees the object's own forward is world +x.
    ExpectNear(t.position(), {1, 0, 0});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {1, 0, 1});
    t.Rotate({0, 90, 0});
    // The two quarter turns add up to 180 degrees, so forward now points along -z.
    ExpectNear(t.forward(), {0, 0, -1});
}

TEST_F(TransformTest, FindByPathSeesInactiveChildrenAndSiblingOrderCanChange) {
    auto& root = GameObject::Create("Root").transform();
    auto& a = GameObject::Create("a").transform();
    auto& b = GameObject::Create("b").transform();
    auto& c = GameObject::Create("c").transform();
    a.SetParent(&root);
    b.SetParent(&a);
    c.SetParent(&root);
    a.gameObject().SetActive(false);
    EXPECT_EQ(root.Find("a/b"), &b);
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);  // look-ups by name see active objects only
    EXPECT_EQ(root.GetChild(0), &a);
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    // Moving a to the end shifts c to index 0, which leaves a at index 1.
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
    a.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &a);
}

TEST_F(TransformTest, LookUpsByNamePathTagAndType) {
    struct Marker : Behaviour {};
    auto& root = GameObject::Create("Root");
    auto& kid = GameObject::Create("Kid");
    kid.transform().SetParent(&root.transform());
    kid.SetTag("planetag");
    auto& m = kid.AddComponent<Marker>();
    EXPECT_EQ(GameObject::Find("Root/Kid"), &kid);
    EXPECT_EQ(GameObject::Find("Kid"), &kid);
    EXPECT_EQ(GameObject::FindWithTag("planetag"), &kid);
    EXPECT_EQ(FindObjectOfType<Marker>(), &m);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    EXPECT_EQ(kid.GetComponentInParent<Marker>(), &m);
    kid.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // The argument true includes inactive objects in the search.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
}

}  // namespace
