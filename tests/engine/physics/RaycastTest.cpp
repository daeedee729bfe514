// Ray casts against volumes: nearest hit, layers, distance limits, oriented and flat boxes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Volume.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Casts rays at unit boxes and a flat mesh volume, and checks whether, where and on which object
// they hit. Box creates a volume on a named layer and Down builds a ray pointing straight down, so
// most expected distances follow from heights alone. The casts come straight after the objects are
// created or moved, with no frame run between, so a query has to see the current transforms,
// layers and enabled flags.
class Raycasts : public testing_support::EngineTest {
protected:
    BoxVolume& Box(const std::string& name, glm::vec3 position, const std::string& layer = "Default") {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        g.SetLayer(e().layers().Define(layer));
        return g.AddComponent<BoxVolume>();
    }
    static Ray Down(glm::vec3 from) { return Ray{from, {0, -1, 0}}; }
};

TEST_F(Raycasts, HelloWorld_NearestVolumeWithPointNormalAndDistance) {
    Box("Low", {0, 0, 0});
    Box("High", {0, 3, 0});
    auto hit = e().physics().Raycast(Down({0.2f, 10, 0.1f}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "High");
    EXPECT_EQ(hit->volume, hit->gameObject->GetComponent<BoxVolume>());
    // High's top face is at 3 + 0.5 = 3.5, so a ray from y = 10 travels 6.5. Low lies on the same
    // line further down and must lose.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0.2f, 3.5f, 0.1f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(Raycasts, OnlyTheLayersAskedForAreHit) {
    Box("Panel", {0, 0, 0}, "OriginPanel");
    Box("Cover", {0, 2, 0}, "Default");
    // The nearest box of the three, with its top at 4.5; just its layer keeps it from being the
    // hit.
    Box("Hidden", {0, 4, 0}, "Ignore Raycast");
    auto& physics = e().physics();

    auto any = physics.Raycast(Down({0, 10, 0}));
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject->name(), "Cover") << "\"Ignore Raycast\" is left out by default";

    auto panel = physics.Raycast(Down({0, 10, 0}), std::numeric_limits<float>::infinity(), "OriginPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject->name(), "Panel");

    int l = e().layers().NameToLayer("OriginPanel");
    // The mask form takes one bit per layer, at the index NameToLayer returns.
    auto masked = physics.Raycast(Down({0, 10, 0}), 100.0f, uint32_t(1u << l));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->gameObject->name(), "Panel");

    // An unknown layer name hits nothing, instead of falling back to all layers, and the name goes
    // to the log.
    EXPECT_FALSE(physics.Raycast(Down({0, 10, 0}), 100.0f, "NoSuchLayer"));
    EXPECT_TRUE(log::Contains("NoSuchLayer"));
}

TEST_F(Raycasts, MissesAndLimits) {
    BoxVolume& box = Box("Box", {0, 0, 0});
    auto& physics = e().physics();
    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        bool hit;
    };
    // The top face is at 0.5, so a ray from y = 10 needs 9.5: a limit of 9.0 misses and 9.6 hits.
    // A ray that starts inside the box does not hit it, and a zero direction gives a miss. The
    // slanted ray drops 5 while moving 5 along x and lands on the middle of the top face.
    const Case cases[] = {
        {"passes beside", Down({2, 10, 0}), 100.0f, false},
        {"points away", Ray{{0, 10, 0}, {0, 1, 0}}, 100.0f, false},
        {"too short", Down({0, 10, 0}), 9.0f, false},
        {"just long enough", Down({0, 10, 0}), 9.6f, true},
        {"starts inside", Down({0, 0.2f, 0}), 100.0f, false},
        {"unnormalised direction", Ray{{0, 10, 0}, {0, -5, 0}}, 9.6f, true},
        {"no direction", Ray{{0, 10, 0}, {0, 0, 0}}, 100.0f, false},
        {"slanted", Ray{{-5, 5.5f, 0}, glm::normalize(glm::vec3(1, -1, 0))}, 100.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics.Raycast(c.ray, c.maxDistance).has_value(), c.hit);
    }
    box.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(Down({0, 10, 0}))) << "a disabled volume is not hit";
}

TEST_F(Raycasts, OrientedAndFlatVolumes) {
    BoxVolume& turned = Box("Turned", {0, 0, 0});
    turned.transform().SetEulerAngles({0, 0, 45});  // a diamond seen from the front
    auto& physics = e().physics();
    auto top = physics.Raycast(Down({0, 10, 0}));
    ASSERT_TRUE(top);
    // The upper corner is half a diagonal above the centre, sqrt(0.5) or about 0.707, so the
    // distance is about 9.293. The miss at x = 0.72 lies just past the side corner.
    EXPECT_NEAR(top->distance, 10.0f - std::sqrt(0.5f), 1e-4f);
    EXPECT_FALSE(physics.Raycast(Down({0.72f, 10, 0}))) << "beyond the diamond's corner";

    // The drag control's case: a flat panel seen by the main camera from above.
    GameObject& panel = GameObject::Create("Panel");
    panel.SetLayer(e().layers().Define("OriginPanel"));
    panel.transform().SetPosition({5, 0, 0});
    panel.transform().SetLocalScale({10, 1, 10});
    panel.AddComponent<MeshFilter>().mesh = Mesh::Builtin("Plane");
    panel.AddComponent<MeshVolume>();
    GameObject& camObj = GameObject::Create("Camera");
    camObj.transform().SetPosition({5, 8, 0});
    camObj.transform().SetEulerAngles({90, 0, 0});  // looking down
    auto& camera = camObj.AddComponent<Camera>();
    // The middle of the viewport looks along the camera's forward axis, so the ray falls from
    // (5,8,0) onto the panel at (5,0,0).
    Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    auto hit = physics.Raycast(ray, std::numeric_limits<float>::infinity(), "OriginPanel");
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 0.0f, 1e-3f);
}

}  // namespace
