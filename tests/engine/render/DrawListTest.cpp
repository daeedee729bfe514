// The render step's draw list: camera passes in depth order, culling by layer, render textures,
// which renderers, lights and projectors go in, and what reaches the device.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets up small scenes from real engine objects, has the render step turn them into a draw list,
// and checks what each camera pass holds. Shape and MakeCamera fill the scene, BuildDrawList reads
// it, and MeshNames reduces a pass to names so that its order can be compared. The list comes back
// by reference and is the same object that lastDrawList returns, so a test reads one list before
// it builds the next. Later tests swap the helpers for lights, projectors, a stub device or a
// scene document, but still judge the result by the passes.
class DrawLists : public testing_support::EngineTest {
protected:
    DrawLists() { red->name = "Red"; }

    // An empty mesh name leaves out the MeshFilter, which gives a renderer with nothing to draw.
    // The layer is defined by name on each call, so shapes naming the same layer are expected to
    // share its index.
    MeshRenderer& Shape(const std::string& name, const std::string& mesh, const std::string& layer = "Default") {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(e().layers().Define(layer));
        if (!mesh.empty()) g.AddComponent<MeshFilter>().mesh = Mesh::Builtin(mesh);
        auto& r = g.AddComponent<MeshRenderer>();
        // One shared material for all shapes, so a test can recognise it by comparing pointers
        // with red.get().
        r.SetSharedMaterial(red);
        return r;
    }
    Camera& MakeCamera(const std::string& name, float depth) {
        GameObject& g = GameObject::Create(name);
        // Away from the origin, so a pass that reports this camera position must have read it from
        // the transform.
        g.transform().SetPosition({0, 0, -10});
        auto& c = g.AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // Reads the name through each draw's mesh pointer, so it needs draws that have a mesh. A mesh
    // drawn with two materials appears twice.
    static std::vector<std::string> MeshNames(const CameraPass& p) {
        std::vector<std::string> out;
        for (const MeshDraw& m : p.meshes) out.push_back(m.mesh->name());
        return out;
    }

    // Initialised before the constructor's body runs, which is why the constructor can already
    // name it.
    std::shared_ptr<Material> red = std::make_shared<Material>();
};

TEST_F(DrawLists, HelloWorld_OneCameraFilmsOneBox) {
    MakeCamera("Main", 0);
    MeshRenderer& box = Shape("Box", "Box");
    box.transform().SetPosition({1, 2, 3});
    const DrawList& list = e().render().BuildDrawList();
    EXPECT_EQ(list.screen, glm::ivec2(540, 960));
    ASSERT_EQ(list.passes.size(), 1u);
    const CameraPass& pass = list.passes[0];
    // A null target stands for the screen; a camera with a render texture has that texture's
    // address here.
    EXPECT_EQ(pass.target, nullptr);
    // The viewport is x, y, width and height in pixels, here the whole 540x960 screen.
    EXPECT_EQ(pass.viewport, glm::ivec4(0, 0, 540, 960));
    ASSERT_EQ(pass.meshes.size(), 1u);
    // Comparing addresses relies on Builtin handing out the same mesh for the same name.
    EXPECT_EQ(pass.meshes[0].mesh, Mesh::Builtin("Box").get());
    EXPECT_EQ(pass.meshes[0].material, red.get());
    // glm matrices are stored by column, and the fourth column of a model matrix holds the
    // translation.
    EXPECT_EQ(glm::vec3(pass.meshes[0].model[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(&e().render().lastDrawList(), &list);
}

TEST_F(DrawLists, CamerasInDepthOrderWithCullingMasksAndRenderTextures) {
    Camera& main = MakeCamera("Main", 0);
    main.backgroundColor = Color(0, 0, 1, 1);
    // Given in fractions of the screen: x = 0.5 * 540 = 270, width = 270 and height = 0.5 * 960 =
    // 480, the viewport expected below.
    main.rect = {0.5f, 0, 0.5f, 0.5f};
    Camera& workshop = MakeCamera("WorkshopCamera", -1);
    auto rt = std::make_shared<RenderTexture>(512, 256);
    workshop.targetTexture = rt;
    workshop.clearFlags = ClearMode::DepthOnly;
    // One bit for each layer: Define returns the layer's index and the shift turns it into a mask
    // that lets through that layer alone.
    workshop.cullingMask = 1u << e().layers().Define("Workshop");
    Camera& off = MakeCamera("Off", -5);
    // Its depth of -5 would put it first, so a disabled camera that slipped in would change both
    // the count and the order.
    off.SetEnabled(false);

    Shape("Floor", "Plane");
    Shape("Board", "Box", "Workshop");
    // This and the next two shapes are in the filmed layer and each lacks one thing: an enabled
    // renderer, an active object, a mesh. Their absence therefore cannot be put down to the
    // culling mask.
    Shape("Disabled", "Sphere", "Workshop").SetEnabled(false);
    Shape("Hidden", "Sphere", "Workshop").gameObject().SetActive(false);
    Shape("NoMesh", "", "Workshop");
    Shape("Press", "Cylinder", "Workshop");

    const DrawList& list = e().render().BuildDrawList();
    ASSERT_EQ(list.passes.size(), 2u) << "the disabled camera films nothing";
    const CameraPass& first = list.passes[0];
    const CameraPass& second = list.passes[1];
    EXPECT_EQ(first.target, rt.get()) << "depth -1 before depth 0";
    EXPECT_EQ(first.viewport, glm::ivec4(0, 0, 512, 256));
    EXPECT_EQ(first.clear, ClearMode::DepthOnly);
    EXPECT_EQ(MeshNames(first), (std::vector<std::string>{"Box", "Cylinder"})) << "its layer only, in scene order";

    EXPECT_EQ(second.target, nullptr);
    EXPECT_EQ(second.viewport, glm::ivec4(270, 0, 270, 480));
    EXPECT_EQ(second.clearColor, Color(0, 0, 1, 1));
    // This camera's mask was left at its default, which takes in both layers; the three undrawable
    // shapes are missing here as well.
    EXPECT_EQ(MeshNames(second), (std::vector<std::string>{"Plane", "Box", "Cylinder"}));
    EXPECT_EQ(second.view, main.viewMatrix());
    EXPECT_EQ(second.projection, main.projectionMatrix());
    EXPECT_EQ(second.cameraPosition, glm::vec3(0, 0, -10));

    // 3 now lies above Main's 0, so the texture's pass moves from first to last. Depth has to be
    // read at each build, not when the camera is created.
    workshop.depth = 3;
    EXPECT_EQ(e().render().BuildDrawList().passes.back().target, rt.get()) << "a new depth changes the order";
}

// A texture that follows the screen is sized before it is filmed: the screen's size at its scale,
// again whenever screen or scale change; a whole fraction is stretched pixel for pixel (sampled
// nearest), any other scale filtered.
TEST_F(DrawLists, ATextureThatFollowsTheScreenTakesItsSizeAtItsScale) {
    Camera& camera = MakeCamera("WorkshopCamera", -1);
    // A starting size that no step expects, so a texture that was never resized fails at the first
    // step.
    auto rt = std::make_shared<RenderTexture>(16, 16);
    rt->FollowScreen(0.5f);
    camera.targetTexture = rt;
    // Screen and scale go in; size and filtered are what must come out. The steps share one
    // texture and run in order, and the last one depends on the size and filtering left by the
    // step before it.
    struct Step {
        glm::ivec2 screen;
        float scale;
        glm::ivec2 size;
        bool filtered;
    };
    // With an odd screen, 1081 * 0.5 = 540.5 becomes 541 and 1921 * 0.5 = 960.5 becomes 961.
    // Scales of 1/2 and 1/3 are whole fractions and turn filtering off; 3/4 is not, and keeps it
    // on.
    const Step steps[] = {
        {{540, 960}, 0.5f, {270, 480}, false},
        {{1080, 1920}, 0.5f, {540, 960}, false},  // the screen grew
        {{1080, 1920}, 1.0f / 3.0f, {360, 640}, false},
        {{1080, 1920}, 0.75f, {810, 1440}, true},
        {{1080, 1920}, 1.0f, {1080, 1920}, true},  // its own size: filtered as any picture
        {{1081, 1921}, 0.5f, {541, 961}, false},   // sides rounded
        {{1081, 1921}, 0.0f, {541, 961}, false},   // no longer following: it keeps its size
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.screen.x) + "x" + std::to_string(s.screen.y) + " at " + std::to_string(s.scale));
        // Screen and scale are both set before the build, and the texture is measured after it, so
        // the size checked is the one the camera films at.
        e().platform().SetScreenSize(s.screen);
        rt->FollowScreen(s.scale);
        const DrawList& list = e().render().BuildDrawList();
        EXPECT_EQ(glm::ivec2(rt->width(), rt->height()), s.size);
        ASSERT_EQ(list.passes.size(), 1u);
        EXPECT_EQ(list.passes[0].viewport, glm::ivec4(0, 0, s.size.x, s.size.y)) << "filmed at its new size";
        EXPECT_EQ(rt->filterLinear, s.filtered);
    }
}

// What is drawn follows the scene as it is now, not the order in which renderers were switched
// on: a renderer enabled again, an object moved under another, a child moved to the front.
TEST_F(DrawLists, SceneOrderWhateverTheOrderRenderersWereEnabledIn) {
    MakeCamera("Main", 0);
    MeshRenderer& a = Shape("A", "Box");
    Shape("B", "Sphere");
    MeshRenderer& c = Shape("C", "Cylinder");
    // Off and on again makes A the renderer enabled last. A list kept in order of enabling would
    // put Box at the end.
    a.SetEnabled(false);
    a.SetEnabled(true);
    // at() throws when there is no pass, so a missing camera shows up as a failed test instead of
    // a read past the end.
    EXPECT_EQ(MeshNames(e().render().BuildDrawList().passes.at(0)), (std::vector<std::string>{"Box", "Sphere", "Cylinder"}));

    c.transform().SetParent(&a.transform());
    MeshRenderer& d = Shape("D", "Plane");
    d.transform().SetParent(&a.transform());
    // A's children were C, then D; this makes them D, then C. Walking A, D, C and then the root B
    // gives Box, Plane, Cylinder, Sphere.
    d.transform().SetAsFirstSibling();
    EXPECT_EQ(MeshNames(e().render().BuildDrawList().passes.at(0)),
              (std::vector<std::string>{"Box", "Plane", "Cylinder", "Sphere"}))
        << "an object, then its children in sibling order, then the next root";

    // The same switching as for A, but through the whole object, and on a child.
    c.gameObject().SetActive(false);
    c.gameObject().SetActive(true);
    // A skinned renderer carries its mesh itself and needs no MeshFilter, so A can draw a Box and
    // a Quad. It is given no material and is still expected in the list.
    auto& second = a.gameObject().AddComponent<SkinnedMeshRenderer>();
    second.mesh = Mesh::Builtin("Quad");
    EXPECT_EQ(MeshNames(e().render().BuildDrawList().passes.at(0)),
              (std::vector<std::string>{"Box", "Quad", "Plane", "Cylinder", "Sphere"}))
        << "two renderers of one object in component order, before its children";
}

// A renderer type that no document names is drawn all the same: the render step does not look
// for components by their registered names.
TEST_F(DrawLists, RendererWithoutARegisteredNameIsDrawn) {
    // Declared inside the test and registered nowhere, so type() has nothing to return. The mesh
    // comes from the MeshFilter beside it.
    class PlainRenderer final : public Renderer {};
    MakeCamera("Main", 0);
    GameObject& g = GameObject::Create("Plain");
    g.AddComponent<MeshFilter>().mesh = Mesh::Builtin("Box");
    auto& r = g.AddComponent<PlainRenderer>();
    // If the type had a name, a lookup by name would find it and the test would pass without
    // proving anything.
    ASSERT_EQ(r.type(), nullptr) << "the test needs a type without a name";
    const CameraPass& pass = e().render().BuildDrawList().passes.at(0);
    ASSERT_EQ(pass.meshes.size(), 1u);
    EXPECT_EQ(pass.meshes[0].mesh, Mesh::Builtin("Box").get());
}

// Disabled, deactivated and destroyed renderers, lights and projectors leave the render step's
// list; nothing stale is drawn and nothing destroyed is looked at.
TEST_F(DrawLists, DisabledAndDestroyedDrawablesLeaveTheRenderStep) {
    MakeCamera("Main", 0);
    MeshRenderer& box = Shape("Box", "Box");
    MeshRenderer& ball = Shape("Ball", "Sphere");
    GameObject& lamp = GameObject::Create("Lamp");
    lamp.AddComponent<Light>();
    lamp.AddComponent<Projector>();
    // Two mesh renderers, the light and the projector. The camera is not part of this count.
    EXPECT_EQ(e().render().registeredCount(), 4u);
    box.SetEnabled(false);
    lamp.SetActive(false);
    // Box's renderer is off, and deactivating the lamp takes out both of its components: 4 - 1 - 2
    // leaves the ball.
    EXPECT_EQ(e().render().registeredCount(), 1u);
    // Enabled again first, so that the destruction below has a registered renderer to remove.
    box.SetEnabled(true);
    e().Destroy(&box.gameObject());
    // Destroys just the renderer component, where the line above destroys a whole object; both
    // ways must unregister.
    e().DestroyImmediate(&ball);
    // Gives a destruction that is put off to the end of the frame time to happen before the count.
    Frames(1);
    EXPECT_EQ(e().render().registeredCount(), 0u);
    // The camera is still there, so a pass exists and can be checked for being empty.
    const CameraPass& pass = e().render().BuildDrawList().passes.at(0);
    EXPECT_TRUE(pass.meshes.empty());
    EXPECT_TRUE(pass.lights.empty());
}

TEST_F(DrawLists, EveryMaterialDrawsTheMeshOnceAndNoneDrawsItPlain) {
    MakeCamera("Main", 0);
    auto paint = std::make_shared<Material>();
    MeshRenderer& car = Shape("Car", "Box");
    // Three slots with the middle one empty give two draws. With the single draw of Bare that
    // makes the three expected below.
    car.SetSharedMaterials({red, nullptr, paint});
    MeshRenderer& bare = Shape("Bare", "Sphere");
    // No slots at all differs from an empty slot: the mesh is still drawn once, with some material
    // that is not null.
    bare.SetSharedMaterials({});
    const CameraPass& pass = e().render().BuildDrawList().passes.at(0);
    ASSERT_EQ(pass.meshes.size(), 3u);
    EXPECT_EQ(pass.meshes[0].material, red.get());
    EXPECT_EQ(pass.meshes[1].material, paint.get()) << "an empty slot draws nothing";
    ASSERT_NE(pass.meshes[2].material, nullptr);
    EXPECT_EQ(pass.meshes[2].mesh->name(), "Sphere");
}

TEST_F(DrawLists, LightsAndProjectorsGoToEveryPass) {
    MakeCamera("A", 0);
    MakeCamera("B", 1);
    GameObject& sun = GameObject::Create("Sun");
    // Turned away from the default direction, so the check against forward() shows that the light
    // follows its transform.
    sun.transform().SetEulerAngles({90, 0, 0});
    auto& light = sun.AddComponent<Light>();
    // The type is left at its default, and the pass is expected to show this light as directional.
    light.intensity = 1.28f;
    GameObject& lamp = GameObject::Create("Lamp");
    lamp.transform().SetPosition({1, 2, 3});
    auto& point = lamp.AddComponent<Light>();
    point.type = LightType::Point;
    point.range = 4;
    GameObject& off = GameObject::Create("Off");
    // A third light, switched off, so the count of two below also shows that disabled lights stay
    // out.
    off.AddComponent<Light>().SetEnabled(false);

    GameObject& shadow = GameObject::Create("BlobShadow");
    auto& projector = shadow.AddComponent<Projector>();
    // 2 * 2 pixels of four bytes each make 16 bytes.
    auto shadowTex = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 0));
    auto shadowMat = std::make_shared<Material>();
    shadowMat->SetTexture("_ShadowTex", shadowTex);
    projector.SetSharedMaterial(shadowMat);
    GameObject& blank = GameObject::Create("NoPicture");
    // It has a material but no texture in it, so what keeps this projector out is the missing
    // picture.
    blank.AddComponent<Projector>().SetSharedMaterial(std::make_shared<Material>());

    const DrawList& list = e().render().BuildDrawList();
    ASSERT_EQ(list.passes.size(), 2u);
    // Both cameras must get the same lights in scene order, the sun at 0 and the lamp at 1.
    for (const CameraPass& pass : list.passes) {
        ASSERT_EQ(pass.lights.size(), 2u);
        EXPECT_TRUE(pass.lights[0].directional);
        EXPECT_FLOAT_EQ(pass.lights[0].intensity, 1.28f);
        EXPECT_NEAR(glm::distance(pass.lights[0].direction, sun.transform().forward()), 0.0f, 1e-6f);
        EXPECT_FALSE(pass.lights[1].directional);
        EXPECT_EQ(pass.lights[1].position, glm::vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(pass.lights[1].range, 4.0f);
        ASSERT_EQ(pass.projectors.size(), 1u) << "a projector without a picture projects nothing";
        EXPECT_EQ(pass.projectors[0].texture, shadowTex.get());
    }
    projector.SetEnabled(false);
    EXPECT_TRUE(e().render().BuildDrawList().passes[0].projectors.empty());
}

TEST_F(DrawLists, ProjectorSeesWhatLiesAlongItsForwardAxis) {
    GameObject& g = GameObject::Create("BlobShadow");
    // Five units up and looking down: the origin lies 5 units ahead of it, and (0, 10, 0) lies 5
    // units behind.
    g.transform().SetPosition({0, 5, 0});
    g.transform().SetEulerAngles({90, 0, 0});  // pointing down
    auto& p = g.AddComponent<Projector>();
    p.orthographic = true;
    p.orthographicSize = 1;
    // Dividing by w gives normalised coordinates, in which a point is inside the volume when x, y
    // and z each lie between -1 and 1.
    auto clip = [&](glm::vec3 world) {
        glm::vec4 c = p.viewProjection() * glm::vec4(world, 1);
        return glm::vec3(c) / c.w;
    };
    glm::vec3 below = clip({0, 0, 0});
    // The origin is on the projector's axis, so it has to land in the middle of the picture.
    EXPECT_NEAR(below.x, 0, 1e-5f);
    EXPECT_NEAR(below.y, 0, 1e-5f);
    EXPECT_GT(below.z, -1);
    EXPECT_LT(below.z, 1);
    glm::vec3 above = clip({0, 10, 0});
    EXPECT_LT(above.z, -1) << "behind the projector lies outside its depth range";
    EXPECT_GT(std::abs(clip({2, 0, 0}).x), 1) << "outside its orthographic size";
}

TEST_F(DrawLists, RendererBoundsAreInWorldSpace) {
    MeshRenderer& plate = Shape("Plate", "Box");
    plate.transform().SetPosition({1, 2, 3});
    plate.transform().SetLocalScale({4, 1, 2});
    // The built-in box is one unit along each side, so its world size equals the scale.
    Bounds b = plate.bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.size, glm::vec3(4, 1, 2)), 0.0f, 1e-5f);
    // A quarter turn about y swaps the x and z extents: 4 by 1 by 2 becomes 2 by 1 by 4.
    plate.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::distance(plate.bounds().size, glm::vec3(2, 1, 4)), 0.0f, 1e-4f) << "turned a quarter";
    // Without a mesh the bounds shrink to a point at the object's position, so callers still get a
    // usable centre.
    MeshRenderer& none = Shape("None", "");
    none.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(none.bounds().center, glm::vec3(5, 0, 0));
    EXPECT_EQ(none.bounds().size, glm::vec3(0));
}

TEST_F(DrawLists, ReachesTheDeviceOnlyWhenThereIsOne) {
    // Stands in for a real device: it counts the frames it is handed and notes the meshes of the
    // first pass.
    struct CountingDevice : RenderDevice {
        int frames = 0;
        size_t meshes = 0;
        void Render(const DrawList& list) override {
            ++frames;
            // The list may have no passes, and then there is no first one to look into.
            meshes = list.passes.empty() ? 0 : list.passes[0].meshes.size();
        }
        bool ReadScreen(std::vector<uint8_t>&, int&, int&) override { return false; }
    };
    MakeCamera("Main", 0);
    Shape("Box", "Box");
    e().render().Render(nullptr);
    EXPECT_TRUE(e().render().lastDrawList().passes.empty()) << "no device: nothing is built";
    CountingDevice device;
    e().render().Render(&device);
    EXPECT_EQ(device.frames, 1);
    EXPECT_EQ(device.meshes, 1u);
}

TEST_F(DrawLists, SceneDocumentFieldsReachTheList) {
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502, is expected
    // below.
    WriteAsset("Materials/Paint.mat.json", R"({ "shader": "Unlit", "color": "#FF000080" })");
    // The two materials make the cylinder appear twice, Body adds the sphere, and Off and Camera
    // are disabled in the document and must add nothing.
    WriteAsset("Model/Lamp.json", R"({
      "name": "Lamp", "layer": "Workshop",
      "components": [
        { "type": "MeshFilter", "mesh": "Meshes/Cylinder" },
        { "type": "MeshRenderer", "materials": ["Materials/Paint", "Materials/Paint"] },
        { "type": "Light", "kind": "Point", "color": "#FFEECC", "intensity": 0.85, "range": 3 }
      ],
      "children": [
        { "name": "Body", "components": [ { "type": "SkinnedMeshRenderer", "mesh": "Sphere", "materials": ["Materials/Paint"] } ] },
        { "name": "Off", "components": [ { "type": "MeshFilter", "mesh": "Box" }, { "type": "MeshRenderer", "enabled": false } ] },
        { "name": "Camera", "components": [ { "type": "Camera", "depth": 2, "enabled": false } ] }
      ]
    })");
    auto t = e().resources().Load<Template>("Model/Lamp");
    // Stops the test here, because the template is dereferenced below.
    ASSERT_TRUE(t);
    MakeCamera("Main", 0);
    GameObject& lamp = Instantiate(*t);
    const DrawList& list = e().render().BuildDrawList();
    ASSERT_EQ(list.passes.size(), 1u) << "the template's camera is switched off";
    const CameraPass& pass = list.passes[0];
    EXPECT_EQ(MeshNames(pass), (std::vector<std::string>{"Cylinder", "Cylinder", "Sphere"}));
    EXPECT_EQ(pass.meshes[0].material->shader, ShaderKind::Unlit);
    EXPECT_NEAR(pass.meshes[0].material->color.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(pass.lights.size(), 1u);
    EXPECT_FALSE(pass.lights[0].directional);
    EXPECT_FLOAT_EQ(pass.lights[0].intensity, 0.85f);
    // Asking for the base class finds the skinned renderer, while asking for MeshRenderer does
    // not.
    EXPECT_NE(lamp.transform().Find("Body")->gameObject().GetComponent<Renderer>(), nullptr);
    EXPECT_EQ(lamp.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>(), nullptr)
        << "a skinned renderer is a renderer of its own kind";
}

}  // namespace
