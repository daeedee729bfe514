/*
 * Builds small UI scenes in code and feeds them pointer input. MakeCanvas comes first, since tests
 * hang their rectangles under the canvasObject it sets. Probes from AddTarget share the fixture's
 * one journal, so events on several targets keep their relative order. After Push, tests run a
 * frame for the widgets to react.
 */
#include "UIFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace ui_test {

Canvas& UITest::MakeCanvas(Camera* camera) {
    GameObject& g = GameObject::Create("Canvas");
    g.AddComponent<RectTransform>();
    Canvas& c = g.AddComponent<Canvas>();
    c.worldCamera = Ref<Camera>(camera);
    // A later call replaces this, so it points at the newest canvas.
    canvasObject = &g;
    e().ui().Layout();
    return c;
}

GameObject& UITest::MakeEventSystem() {
    GameObject& g = GameObject::Create("EventSystem");
    g.AddComponent<EventSystem>();
    return g;
}

RectTransform& UITest::AddRect(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                               glm::vec2 anchorMin, glm::vec2 anchorMax) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetParent(&parent.transform(), false);
    RectTransform& rt = g.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    // Size adds to the anchored span: {0, 0} between x anchors 0 and 0.25 of a 400-wide parent
    // gives 100.
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

PointerProbe& UITest::AddTarget(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos) {
    RectTransform& rt = AddRect(parent, name, size, pos);
    rt.gameObject().AddComponent<Image>();
    PointerProbe& p = rt.gameObject().AddComponent<PointerProbe>();
    p.label = name;
    p.journal = &journal;
    return p;
}

void UITest::Push(InputEvent::Kind kind, glm::vec2 screen, int button, int finger) {
    InputEvent ev;
    ev.kind = kind;
    ev.position = screen;
    ev.button = button;
    ev.finger = finger;
    e().input().Push(ev);
}

glm::vec2 UITest::Centre(const RectTransform& rt) {
    glm::vec2 p(0.0f);
    // A failure here marks the test failed but doesn't stop it; p is still returned.
    EXPECT_TRUE(RectTransformUtility::ScreenCenter(rt, p));
    return p;
}

std::vector<UIItem> UITest::OverlayItems() {
    e().ui().Layout();
    CameraPass pass;
    e().ui().AppendOverlayItems(pass);
    return pass.ui;
}

}  // namespace ui_test
