// Canvases: scaling from the reference resolution, screen-space-camera placement, and the
// conversions between screen points, world points and rectangles.
#include <cmath>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace ui_test {
namespace {

class CanvasTest : public UITest {
protected:
    // The offset and the 20 degree turn make sure that a canvas placed without regard to the
    // camera's position or rotation fails. Position and angles are set in world space after
    // parenting, so the camera stands in the same place with or without a parent. Both lens values
    // are set; orthographic decides which of them counts.
    Camera& MakeCamera(bool orthographic, GameObject* parent = nullptr) {
        GameObject& g = GameObject::Create("UICamera");
        if (parent) g.transform().SetParent(&parent->transform(), false);
        g.transform().SetPosition({3, -2, -10});
        g.transform().SetEulerAngles({0, 20, 0});
        Camera& cam = g.AddComponent<Camera>();
        cam.orthographic = orthographic;
        cam.orthographicSize = 8;
        cam.fieldOfView = 50;
        return cam;
    }
};

// The size is in canvas units and equals the screen divided by the scale: 1080x2400 at 1.25 gives
// 864x1920.
struct ScaleCase {
    glm::ivec2 screen;
    float match;
    float scale;
    glm::vec2 size;
};

TEST_F(CanvasTest, ScalesFromTheReferenceResolution) {
    // The reference is 1080x1920. On a 1080x2400 screen the width ratio is 1 and the height ratio
    // 2400 / 1920 = 1.25, and match picks between them. In the first two cases both ratios agree,
    // so match makes no difference.
    const ScaleCase cases[] = {
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},     // follows the width
        {{1080, 2400}, 1.0f, 1.25f, {864, 1920}},     // follows the height
    };
    Canvas& canvas = MakeCanvas();
    for (const auto& c : cases) {
        e().platform().SetScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        // One canvas serves all cases, so each layout has to pick up the new screen size and match
        // value.
        e().ui().Layout();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
        EXPECT_NEAR(canvas.rectTransform().rect().height, c.size.y, 1e-2f);
        // Overlay: the canvas's upper-right corner is the screen's.
        glm::vec3 corners[4];
        canvas.rectTransform().GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, float(c.screen.x), 1e-2f);
        EXPECT_NEAR(corners[2].y, float(c.screen.y), 1e-2f);
    }
}

TEST_F(CanvasTest, ACameraCanvasMapsCanvasUnitsToThePixelsTheCameraShows) {
    for (bool ortho : {false, true}) {
        // Each kind of camera gets a new engine; otherwise the first round's camera and canvas
        // would still be there in the second.
        ResetEngine();
        MakeEngine();
        Camera& cam = MakeCamera(ortho);
        Canvas& canvas = MakeCanvas(&cam);
        RectTransform& r = AddRect(*canvasObject, "Icon", {40, 40}, {200, -300});
        e().ui().Layout();
        glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(&cam, r.transform().position());
        // At a scale of 0.5 the icon belongs at 270 + 100 = 370 across and 480 - 150 = 330 up,
        // whichever projection is used.
        EXPECT_NEAR(screen.x, 270 + 200 * canvas.scaleFactor(), 1e-2f) << (ortho ? "orthographic" : "perspective");
        EXPECT_NEAR(screen.y, 480 - 300 * canvas.scaleFactor(), 1e-2f);
        // The canvas stands planeDistance in front of the camera, facing it.
        glm::vec3 toCanvas = canvasObject->transform().position() - cam.transform().position();
        // The dot product measures the distance along the view axis, so a sideways shift does not
        // count.
        EXPECT_NEAR(glm::dot(toCanvas, cam.transform().forward()), canvas.planeDistance, 1e-3f);
    }
}

// Moving the canvas in front of its own child would move the camera too, and the distance would
// never close. The canvas therefore keeps its place and the camera is moved.
TEST_F(CanvasTest, ACameraInsideTheCanvasIsPutInFrontOfIt) {
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.transform().SetPosition({50, 0, 0});
    // The camera must already be a child of the root when the canvas is set up, so this test
    // builds the canvas by hand and sets canvasObject itself.
    Camera& cam = MakeCamera(true, &root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.worldCamera = Ref<Camera>(&cam);
    canvasObject = &root;
    RectTransform& r = AddRect(root, "Icon", {40, 40}, {-100, 100});
    // A layout that shifted the canvas a little each time would pass after one round but drift
    // over three.
    for (int i = 0; i < 3; ++i) e().ui().Layout();  // stays put, frame after frame
    EXPECT_NEAR(root.transform().position().x, 50.0f, 1e-4f);
    glm::vec2 screen = Centre(r);
    EXPECT_NEAR(screen.x, 270 - 100 * 0.5f, 1e-2f);
    EXPECT_NEAR(screen.y, 480 + 100 * 0.5f, 1e-2f);
}

TEST_F(CanvasTest, ScreenPointsMeetTheRectanglePlaneAndComeBack) {
    Camera& cam = MakeCamera(false);
    MakeCanvas(&cam);
    RectTransform& plate = AddRect(*canvasObject, "Plate", {600, 400}, {-100, 250});
    plate.transform().SetLocalEulerAngles({0, 30, 0});  // a plane turned away from the camera
    e().ui().Layout();
    // The points need not lie inside the plate: its centre is near (220, 605) and (500, 20) is far
    // below it. The conversion meets the endless plane through the rectangle.
    for (glm::vec2 point : {glm::vec2(100, 700), glm::vec2(270, 480), glm::vec2(500, 20)}) {
        glm::vec3 world;
        // An ASSERT, because world may be read only after the conversion has succeeded.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(plate, point, &cam, world));
        // On the plane, and projecting back onto the same pixel.
        glm::vec3 local = plate.transform().InverseTransformPoint(world);
        EXPECT_NEAR(local.z, 0.0f, 1e-3f);
        glm::vec2 back = RectTransformUtility::WorldToScreenPoint(&cam, world);
        EXPECT_NEAR(back.x, point.x, 1e-2f);
        EXPECT_NEAR(back.y, point.y, 1e-2f);
    }
    // The plate's own centre lies in the plate.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(plate, Centre(plate), &cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(plate, {1, 1}, &cam));

    // Edge-on to the view, or behind the camera: no point.
    RectTransform& edge = AddRect(*canvasObject, "Edge", {100, 100});
    // Turned 90 degrees from the camera's own rotation, the rectangle's plane runs along the view
    // direction. In an orthographic view all rays share that direction, so none crosses the plane
    // at a single point.
    edge.transform().SetRotation(cam.transform().rotation() * EulerToQuat({0, 90, 0}));
    cam.orthographic = true;
    glm::vec3 world;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(edge, {270, 480}, &cam, world));
    // Back to perspective, where the rays start at the camera; a plane 5 units behind it could
    // only be met at a negative distance.
    cam.orthographic = false;
    RectTransform& behind = AddRect(*canvasObject, "Behind", {100, 100});
    behind.transform().SetPosition(cam.transform().position() - cam.transform().forward() * 5.0f);
    behind.transform().SetRotation(cam.transform().rotation());
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(behind, {270, 480}, &cam, world));
}

TEST_F(CanvasTest, OverlayConversionsUseScreenPixelsAsWorldUnits) {
    MakeCanvas();
    RectTransform& r = AddRect(*canvasObject, "R", {200, 200}, {100, 0});
    glm::vec2 local;
    // R's centre is at 270 + 100 * 0.5 = 320 across and 480 up. The point is 10 pixels away on
    // both axes, which makes 20 canvas units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {330, 490}, nullptr, local));
    EXPECT_NEAR(local.x, (330 - 320) / 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, (490 - 480) / 0.5f, 1e-3f);
    // Without a camera the world x and y already are pixels, and z is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 56}), glm::vec2(12, 34));
}

}  // namespace
}  // namespace ui_test
