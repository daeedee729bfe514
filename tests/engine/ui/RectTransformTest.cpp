// Rectangles: anchors, pivot, stretch, offsets, layout after a parent resize, re-parenting, and
// rectangles read from documents and copied by Instantiate.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace ui_test {
namespace {

#define EXPECT_VEC2(a, b)                           \
    do {                                            \
        glm::vec2 va_ = (a), vb_ = (b);             \
        EXPECT_NEAR(va_.x, vb_.x, 1e-3f) << #a;     \
        EXPECT_NEAR(va_.y, vb_.y, 1e-3f) << #a;     \
    } while (0)

class RectTransformTest : public UITest {
protected:
    // A free-standing 400x200 parent rectangle (pivot in the middle) at the world origin.
    RectTransform& Parent() {
        GameObject& g = GameObject::Create("Parent");
        RectTransform& rt = g.AddComponent<RectTransform>();
        rt.SetSizeDelta({400, 200});
        return rt;
    }
};

struct PlacementCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, size, pos;
    UIRect rect;           // expected local rectangle
    glm::vec2 local;       // expected local position
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    const PlacementCase cases[] = {
        {"centre anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        {"lower-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -80}},
        {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, -5}, {-200, -40, 400, 40}, {0, 95}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {-10, -10}, {-30, -30, 30, 30}, {190, 90}},
    };
    RectTransform& parent = Parent();
    for (const auto& c : cases) {
        GameObject& g = GameObject::Create(c.what);
        g.transform().SetParent(&parent.transform(), false);
        RectTransform& rt = g.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.size);
        rt.SetAnchoredPosition(c.pos);
        EXPECT_EQ(rt.rect(), c.rect) << c.what;
        EXPECT_VEC2(glm::vec2(g.transform().localPosition()), c.local);
        EXPECT_VEC2(rt.anchoredPosition(), c.pos);
    }
}

TEST_F(RectTransformTest, SettingOffsetMaxKeepsTheLowerLeftCorner) {
    RectTransform& parent = Parent();
    RectTransform& layer = AddRect(parent.gameObject(), "RootA", {-40, -60}, {5, 10}, {0, 0}, {1, 1});
    glm::vec2 lowerLeft = layer.offsetMin();
    layer.SetOffsetMax({0, 0});
    EXPECT_VEC2(layer.offsetMax(), glm::vec2(0, 0));
    EXPECT_VEC2(layer.offsetMin(), lowerLeft);
    EXPECT_VEC2(layer.sizeDelta(), glm::vec2(-25, -40));
    EXPECT_VEC2(layer.anchoredPosition(), glm::vec2(12.5f, 20));
    glm::vec3 corners[4];
    layer.GetWorldCorners(corners);
    EXPECT_VEC2(glm::vec2(corners[0]), glm::vec2(-200 + 25, -100 + 40));  // lower-left stayed
    EXPECT_VEC2(glm::vec2(corners[2]), glm::vec2(200, 100));              // upper-right at the parent's
    // A layer already filling its parent is unchanged by the fit.
    RectTransform& full = AddRect(parent.gameObject(), "RootB", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    full.SetOffsetMax({0, 0});
    EXPECT_VEC2(full.sizeDelta(), glm::vec2(0, 0));
    EXPECT_VEC2(full.anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(RectTransformTest, SettingOffsetMinKeepsTheUpperRightCorner) {
    RectTransform& parent = Parent();
    RectTransform& r = AddRect(parent.gameObject(), "R", {-40, -60}, {5, 10}, {0, 0}, {1, 1});
    glm::vec2 upperRight = r.offsetMax();
    r.SetOffsetMin({10, 10});
    EXPECT_VEC2(r.offsetMin(), glm::vec2(10, 10));
    EXPECT_VEC2(r.offsetMax(), upperRight);
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentIsResized) {
    RectTransform& parent = Parent();
    RectTransform& bar = AddRect(parent.gameObject(), "Bar", {-20, 40}, {0, -30}, {0, 1}, {1, 1});
    RectTransform& corner = AddRect(parent.gameObject(), "Corner", {30, 30}, {-20, -20}, {1, 1}, {1, 1});
    RectTransform& inBar = AddRect(bar.gameObject(), "Icon", {10, 10}, {4, 0}, {0, 0.5f}, {0, 0.5f});

    parent.SetSizeDelta({600, 300});

    EXPECT_FLOAT_EQ(bar.rect().width, 580.0f);  // stretched with the parent
    EXPECT_VEC2(bar.anchoredPosition(), glm::vec2(0, -30));
    EXPECT_VEC2(corner.anchoredPosition(), glm::vec2(-20, -20));
    EXPECT_VEC2(glm::vec2(corner.transform().position()), glm::vec2(300 - 20, 150 - 20));
    // The grandchild sits at its bar's left edge, which moved with the parent.
    EXPECT_VEC2(glm::vec2(inBar.transform().position()), glm::vec2(-290 + 4, 150 - 30));
}

TEST_F(RectTransformTest, TheLayoutPassCatchesUpWithAParentResizedThroughItsTransformChain) {
    // A canvas follows the screen: its layers (stretched) follow the canvas in the layout pass.
    MakeCanvas();
    RectTransform& layer = AddRect(*canvasObject, "RootA", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform& button = AddRect(layer.gameObject(), "Btn", {100, 100}, {0, 60}, {0.5f, 0}, {0.5f, 0});
    e().platform().SetScreenSize({1080, 2400});
    e().ui().Layout();
    EXPECT_FLOAT_EQ(layer.rect().height, 2400.0f / canvasObject->GetComponent<Canvas>()->scaleFactor());
    EXPECT_VEC2(button.anchoredPosition(), glm::vec2(0, 60));
    glm::vec2 screen = Centre(button);
    EXPECT_NEAR(screen.x, 540.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 60.0f * canvasObject->GetComponent<Canvas>()->scaleFactor(), 1e-2f);
}

// The pass skips its walk on frames that changed no rectangle, and still places what a walk
// would have placed: a new rectangle on first sight, and everything after a canvas comes back.
TEST_F(RectTransformTest, TheLayoutPassWalksOnlyAfterAChange) {
    MakeCanvas();
    RectTransform& layer = AddRect(*canvasObject, "RootA", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    e().ui().Layout();
    const uint64_t walked = e().ui().layoutSyncs();
    Frames(3);
    EXPECT_EQ(e().ui().layoutSyncs(), walked) << "nothing changed: no walk";

    // Placed through its transform only: the pass takes that position as it stands.
    GameObject& late = GameObject::Create("Late");
    late.transform().SetParent(&layer.transform(), false);
    RectTransform& lateRect = late.AddComponent<RectTransform>();
    late.transform().SetLocalPosition({25, 35, 0});
    e().ui().Layout();
    EXPECT_GT(e().ui().layoutSyncs(), walked);
    glm::vec2 placed = lateRect.anchoredPosition();

    // A taller screen moves the layer's centre; the late rectangle keeps its anchored position.
    e().platform().SetScreenSize({1080, 2400});
    e().ui().Layout();
    EXPECT_VEC2(lateRect.anchoredPosition(), placed);
    EXPECT_FLOAT_EQ(layer.rect().height, 2400.0f / canvasObject->GetComponent<Canvas>()->scaleFactor());

    // Down and up again: walked on the frame it is back.
    canvasObject->SetActive(false);
    Frames(2);
    const uint64_t before = e().ui().layoutSyncs();
    canvasObject->SetActive(true);
    e().ui().Layout();
    EXPECT_GT(e().ui().layoutSyncs(), before);
}

TEST_F(RectTransformTest, ReparentingWithoutKeepingWorldKeepsTheLocalLayout) {
    RectTransform& small = Parent();
    GameObject& bigObject = GameObject::Create("Big");
    RectTransform& big = bigObject.AddComponent<RectTransform>();
    big.SetSizeDelta({1000, 800});
    bigObject.transform().SetPosition({500, 0, 0});

    RectTransform& window = AddRect(small.gameObject(), "Wnd", {-10, -10}, {3, 4}, {0, 0}, {1, 1});
    window.transform().SetParent(&big.transform(), false);
    EXPECT_VEC2(window.anchoredPosition(), glm::vec2(3, 4));
    EXPECT_VEC2(window.sizeDelta(), glm::vec2(-10, -10));
    EXPECT_FLOAT_EQ(window.rect().width, 990.0f);

    // Keeping the world placement keeps the position on screen; the anchored position follows.
    RectTransform& badge = AddRect(small.gameObject(), "Badge", {20, 20}, {0, 0}, {0, 0}, {0, 0});
    glm::vec3 world = badge.transform().position();
    badge.transform().SetParent(&big.transform(), true);
    EXPECT_VEC2(glm::vec2(badge.transform().position()), glm::vec2(world));
    // World (-200, -100) is (-700, -100) under Big, whose lower-left anchor is at (-500, -400).
    EXPECT_VEC2(badge.anchoredPosition(), glm::vec2(-200, 300));
}

TEST_F(RectTransformTest, TheTransformStaysTheTruthForPosition) {
    RectTransform& parent = Parent();
    RectTransform& r = AddRect(parent.gameObject(), "R", {10, 10}, {0, 0}, {0, 0}, {0, 0});
    r.transform().SetPosition({-150, -50, 0});  // 50 right of and 50 above the lower-left anchor
    EXPECT_VEC2(r.anchoredPosition(), glm::vec2(50, 50));
    parent.SetSizeDelta({200, 100});  // the anchor moves; the anchored position stays
    EXPECT_VEC2(glm::vec2(r.transform().position()), glm::vec2(-100 + 50, -50 + 50));
}

TEST_F(RectTransformTest, DocumentRectanglesKeepTheirLayoutWhenCopiedUnderAnotherParent) {
    WriteAsset("UI/Windows/TestWnd.json", R"({
        "name": "TestWnd", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "children": [
            {"name": "Title", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                       "size": [300, 80], "pos": [0, -40]}},
            {"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [-100, 60], "pos": [0, 30]}}
        ]})");
    auto t = e().resources().Load<Template>("UI/Windows/TestWnd");
    ASSERT_TRUE(t);
    RectTransform& parent = Parent();
    GameObject& wnd = Instantiate(*t, &parent.transform());
    auto* title = wnd.transform().Find("Title")->gameObject().GetComponent<RectTransform>();
    auto* bar = wnd.transform().Find("Bar")->gameObject().GetComponent<RectTransform>();
    ASSERT_TRUE(title && bar);
    EXPECT_FLOAT_EQ(wnd.GetComponent<RectTransform>()->rect().width, 400.0f);
    EXPECT_VEC2(title->anchoredPosition(), glm::vec2(0, -40));
    EXPECT_VEC2(glm::vec2(title->transform().position()), glm::vec2(0, 100 - 40));
    EXPECT_FLOAT_EQ(bar->rect().width, 300.0f);
    EXPECT_VEC2(glm::vec2(bar->transform().position()), glm::vec2(0, -100 + 30));
}

TEST_F(RectTransformTest, WorldCornersRunFromLowerLeftClockwise) {
    MakeCanvas();  // overlay: canvas units are scaled by 0.5 into screen pixels
    RectTransform& r = AddRect(*canvasObject, "R", {200, 100}, {0, 0});
    glm::vec3 c[4];
    r.GetWorldCorners(c);
    EXPECT_VEC2(glm::vec2(c[0]), glm::vec2(270 - 50, 480 - 25));
    EXPECT_VEC2(glm::vec2(c[1]), glm::vec2(270 - 50, 480 + 25));
    EXPECT_VEC2(glm::vec2(c[2]), glm::vec2(270 + 50, 480 + 25));
    EXPECT_VEC2(glm::vec2(c[3]), glm::vec2(270 + 50, 480 - 25));
}

}  // namespace
}  // namespace ui_test
