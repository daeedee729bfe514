// Canvas draw items: filled, sliced and plain images, texts, group opacity, clipping, draw order,
// and which camera pass gets which canvas.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace ui_test {
namespace {

// Keeps the draw order and skips texts and clips, for which get_if returns null.
std::vector<UIQuad> Quads(const std::vector<UIItem>& items) {
    std::vector<UIQuad> out;
    for (const auto& i : items)
        if (auto* q = std::get_if<UIQuad>(&i)) out.push_back(*q);
    return out;
}

// Shoelace formula: the sum is positive when the corners run counter-clockwise with y upwards, and
// a 100x100 pixel quad gives 10000. The modulo joins the last corner to the first. A quad with a
// repeated corner still gives the right area, as the edge of no length adds nothing.
float Area(const UIQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 &p = q.corners[i], &n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return a * 0.5f;
}

// Every test starts with a canvas that has no camera, at a scale of 0.5 centred on (270, 480), so
// expected pixels are that centre plus half the canvas units.
class DrawItemsTest : public UITest {
protected:
    void SetUp() override { MakeCanvas(); }
    // A 200x200 canvas-unit image at the centre: 100x100 pixels from (220, 430) to (320, 530).
    Image& MakeImage(GameObject& parent, const std::string& name = "Img") {
        return AddRect(parent, name, {200, 200}).gameObject().AddComponent<Image>();
    }
};

// Origin 0 is the left or bottom edge and 1 the right or top one. In uv, x and y are the
// lower-left texture coordinate, z and w the upper-right.
struct FillCase {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    glm::vec2 min, max;  // expected pixels of the single quad
    glm::vec4 uv;
};

// A quarter from the right keeps 25 of the 100 pixels, from 295 to 320, with u from 0.75 to 1. The
// texture is cut off with the quad, not squeezed into what remains.
TEST_F(DrawItemsTest, LinearFillsCutTheQuadAndItsTextureCoordinates) {
    const FillCase cases[] = {
        {"from the left", FillMethod::Horizontal, 0, 0.25f, {220, 430}, {245, 530}, {0, 0, 0.25f, 1}},
        {"from the right", FillMethod::Horizontal, 1, 0.25f, {295, 430}, {320, 530}, {0.75f, 0, 1, 1}},
        {"from the bottom", FillMethod::Vertical, 0, 0.5f, {220, 430}, {320, 480}, {0, 0, 1, 0.5f}},
        {"from the top", FillMethod::Vertical, 1, 0.5f, {220, 480}, {320, 530}, {0, 0.5f, 1, 1}},
    };
    Image& img = MakeImage(*canvasObject);
    img.type = ImageType::Filled;
    for (const auto& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.SetFillAmount(c.amount);
        auto quads = Quads(OverlayItems());
        // Corner 0 is the lower-left and corner 2 the upper-right, so these two and their uvs fix
        // the whole upright quad.
        ASSERT_EQ(quads.size(), 1u) << c.what;
        EXPECT_NEAR(quads[0].corners[0].x, c.min.x, 1e-3f) << c.what;
        EXPECT_NEAR(quads[0].corners[0].y, c.min.y, 1e-3f) << c.what;
        EXPECT_NEAR(quads[0].corners[2].x, c.max.x, 1e-3f) << c.what;
        EXPECT_NEAR(quads[0].corners[2].y, c.max.y, 1e-3f) << c.what;
        EXPECT_NEAR(quads[0].uvs[0].x, c.uv.x, 1e-5f) << c.what;
        EXPECT_NEAR(quads[0].uvs[0].y, c.uv.y, 1e-5f) << c.what;
        EXPECT_NEAR(quads[0].uvs[2].x, c.uv.z, 1e-5f) << c.what;
        EXPECT_NEAR(quads[0].uvs[2].y, c.uv.w, 1e-5f) << c.what;
    }
    img.SetFillAmount(0.0f);
    // Nothing filled gives no quad at all, rather than one without width.
    EXPECT_TRUE(Quads(OverlayItems()).empty());
    // Amounts above 1 are clamped.
    img.SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
}

TEST_F(DrawItemsTest, RadialFillsCoverTheirShareOfTheRectangle) {
    Image& img = MakeImage(*canvasObject);
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    // On a square the swept share is the covered share at every eighth of a turn.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        img.SetFillAmount(amount);
        float area = 0;
        for (const UIQuad& q : Quads(OverlayItems())) {
            EXPECT_GE(Area(q), -1e-3f);  // counter-clockwise on the screen
            // The areas are summed over however many pieces the fill is cut into; together with
            // the bounds below, this catches missing parts and pieces outside the image.
            area += std::fabs(Area(q));
            for (const auto& p : q.corners) {
                EXPECT_GE(p.x, 220 - 1e-3f);
                EXPECT_LE(p.x, 320 + 1e-3f);
            }
        }
        EXPECT_NEAR(area, 10000.0f * amount, 1.0f) << amount;
    }
    // Half a turn clockwise from the bottom fills the left half.
    img.SetFillAmount(0.5f);
    for (const UIQuad& q : Quads(OverlayItems()))
        for (const auto& p : q.corners) EXPECT_LE(p.x, 270 + 1e-3f);
}

TEST_F(DrawItemsTest, SpritesGiveTextureCoordinatesAndSlicedImagesKeepTheirBorders) {
    auto tex = std::make_shared<Texture>(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    // The sprite is the left half of a 64 texel wide texture, so its right edge lies at u = 32 /
    // 64 = 0.5.
    auto sprite = std::make_shared<Sprite>(tex, glm::vec4(0, 0, 32, 32));
    Image& img = MakeImage(*canvasObject);
    img.sprite = sprite;
    auto quads = Quads(OverlayItems());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, tex.get());
    EXPECT_FLOAT_EQ(quads[0].uvs[2].x, 0.5f);

    img.type = ImageType::Sliced;
    img.border = {8, 8, 8, 8};
    quads = Quads(OverlayItems());
    // Borders on all four sides cut the image into three columns and three rows.
    ASSERT_EQ(quads.size(), 9u);
    // The lower-left corner piece keeps its 8 canvas units (4 pixels) and its 8 texels.
    EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, 4.0f, 1e-3f);
    EXPECT_NEAR(quads[0].uvs[2].x, 8.0f / 64.0f, 1e-5f);
    float area = 0;
    for (const auto& q : quads) area += Area(q);
    // The pieces have to add up to the whole image, so a gap or an overlap between them would
    // change the sum.
    EXPECT_NEAR(area, 10000.0f, 1e-2f);

    img.SetNativeSize();
    // The native size comes from the sprite's 32x32 rectangle, not from the 64x32 texture, and is
    // in canvas units.
    EXPECT_EQ(img.rectTransform()->rect().size(), glm::vec2(32, 32));
}

TEST_F(DrawItemsTest, RawImagesShowRenderTexturesThroughTheirUvRect) {
    auto target = std::make_shared<RenderTexture>(256, 512);
    RawImage& raw = AddRect(*canvasObject, "View", {200, 200}).gameObject().AddComponent<RawImage>();
    raw.texture = target;
    // The order is x, y, width, height, so u runs from 0.25 to 0.25 + 0.5 = 0.75.
    raw.uvRect = {0.25f, 0.0f, 0.5f, 1.0f};
    auto quads = Quads(OverlayItems());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, target.get());
    EXPECT_EQ(quads[0].uvs[0], glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(quads[0].uvs[2], glm::vec2(0.75f, 1.0f));
    raw.SetNativeSize();
    // The native size counts only the part shown: 256 * 0.5 = 128 wide and the full 512 high.
    EXPECT_EQ(raw.rectTransform()->rect().size(), glm::vec2(128, 512));
}

// Both groups apply to everything under the panel, a factor of 0.5 * 0.4 = 0.2. The image's own
// alpha of 0.5 brings it to 0.1, while the opaque text and its outline end at 0.2 each.
TEST_F(DrawItemsTest, GroupOpacityMultipliesThroughTheSubtree) {
    canvasObject->AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& panel = AddRect(*canvasObject, "Panel", {400, 400});
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.4f;
    Image& img = MakeImage(panel.gameObject());
    img.color = Color(1, 0, 0, 0.5f);
    Text& text = AddRect(panel.gameObject(), "Label", {200, 50}).gameObject().AddComponent<Text>();
    text.SetText("第1关");
    text.outline = Color(0, 0, 0, 1);
    auto items = OverlayItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(std::get<UIQuad>(items[0]).color.a, 0.5f * 0.5f * 0.4f, 1e-6f);
    const UIText& t = std::get<UIText>(items[1]);
    EXPECT_NEAR(t.color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(t.outline.a, 0.2f, 1e-6f);
    // The text holds characters of several bytes and must come through unchanged.
    EXPECT_EQ(t.text, "第1关");
}

// The centre is (270, 480 + 100 * 0.5) = (270, 530) and the size 100x30 pixels, hence (220, 515)
// to (320, 545). The font size is scaled by the same 0.5, from 40 to 20.
TEST_F(DrawItemsTest, TextsGetPixelRectanglesAndSizes) {
    Text& text = AddRect(*canvasObject, "Label", {200, 60}, {0, 100}).gameObject().AddComponent<Text>();
    text.SetText("LEVEL 3");
    text.fontSize = 40;
    text.alignment = TextAlign::MiddleCenter;
    auto items = OverlayItems();
    ASSERT_EQ(items.size(), 1u);
    const UIText& t = std::get<UIText>(items[0]);
    EXPECT_EQ(t.min, glm::vec2(220, 515));
    EXPECT_EQ(t.max, glm::vec2(320, 545));
    EXPECT_FLOAT_EQ(t.fontSize, 20.0f);
    EXPECT_EQ(t.align, TextAlign::MiddleCenter);
}

TEST_F(DrawItemsTest, ASwitchedOffImageHidesOnlyItself) {
    Image& back = MakeImage(*canvasObject, "Content");
    Text& child = AddRect(back.gameObject(), "Label", {100, 100}).gameObject().AddComponent<Text>();
    child.SetText("x");
    // This switches off the component only. Its object stays active, so the label below it is
    // still drawn.
    back.SetEnabled(false);
    auto items = OverlayItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<UIText>(items[0]));
    back.gameObject().SetActive(false);  // an inactive object hides its children too
    EXPECT_TRUE(OverlayItems().empty());
}

// The mask is 200x200 pixels around (270, 480), which gives (170, 380) to (370, 580). It wraps its
// children in two clip items, one that turns clipping on and one that turns it off again.
TEST_F(DrawItemsTest, SiblingOrderIsDrawOrderAndMasksClipTheirChildren) {
    RectTransform& viewport = AddRect(*canvasObject, "Viewport", {400, 400});
    viewport.gameObject().AddComponent<RectMask2D>();
    Image& first = MakeImage(viewport.gameObject(), "First");
    first.color = Color(1, 0, 0);
    Image& second = MakeImage(viewport.gameObject(), "Second");
    second.color = Color(0, 1, 0);
    Image& after = MakeImage(*canvasObject, "After");
    after.color = Color(0, 0, 1);
    // Moves First behind Second within the viewport only, so the expected order is clip, Second,
    // First, clip off, After.
    first.transform().SetAsLastSibling();
    auto items = OverlayItems();
    ASSERT_EQ(items.size(), 5u);
    const UIClip& clip = std::get<UIClip>(items[0]);
    EXPECT_TRUE(clip.enabled);
    EXPECT_EQ(clip.min, glm::vec2(170, 380));
    EXPECT_EQ(clip.max, glm::vec2(370, 580));
    EXPECT_EQ(std::get<UIQuad>(items[1]).color, second.color);
    EXPECT_EQ(std::get<UIQuad>(items[2]).color, first.color);
    // Clipping has to end before the next sibling, or After would be cut by a mask it does not
    // belong to.
    EXPECT_FALSE(std::get<UIClip>(items[3]).enabled);
    EXPECT_EQ(std::get<UIQuad>(items[4]).color, after.color);
}

TEST_F(DrawItemsTest, CanvasesGoToTheirCamerasPassAndOverlaysToTheLastScreenPass) {
    // The return type is spelled out because a lambda without it would return the camera by value.
    auto camera = [&](const char* name, float depth, bool toTexture) -> Camera& {
        Camera& c = GameObject::Create(name).AddComponent<Camera>();
        c.depth = depth;
        c.orthographic = true;
        if (toTexture) c.targetTexture = std::make_shared<RenderTexture>(64, 64);
        return c;
    };
    Camera& scene = camera("Scene", 0, false);
    Camera& ui = camera("UICamera", 1, false);
    // It has the highest depth but films into a texture, so the overlay must pass it by and go to
    // UICamera, the last one on the screen.
    Camera& rt = camera("Workshop", 2, true);
    MakeImage(*canvasObject, "Overlay");  // the overlay canvas of SetUp
    // MakeCanvas points canvasObject at the new canvas. The overlay's image therefore has to be
    // made before this line and the camera's after it.
    MakeCanvas(&ui);
    MakeImage(*canvasObject, "OnCamera");
    e().ui().Layout();
    CameraPass scenePass, uiPass, rtPass;
    e().ui().AppendCanvasItems(scene, scenePass);
    e().ui().AppendCanvasItems(ui, uiPass);
    e().ui().AppendCanvasItems(rt, rtPass);
    EXPECT_TRUE(scenePass.ui.empty());
    EXPECT_TRUE(rtPass.ui.empty());
    ASSERT_EQ(uiPass.ui.size(), 2u);  // its own canvas, then the overlay on top
    // Both images have the same size and sit at the centre of their canvases, so they land on the
    // same pixels although only one goes through a camera.
    for (const auto& item : uiPass.ui) {
        const UIQuad& q = std::get<UIQuad>(item);
        EXPECT_NEAR(q.corners[0].x, 220, 1e-2f);
        EXPECT_NEAR(q.corners[2].y, 530, 1e-2f);
    }
}

}  // namespace
}  // namespace ui_test
