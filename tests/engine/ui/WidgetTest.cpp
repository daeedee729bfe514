// Controls: buttons and their listeners and colour states, sliders, toggles, input fields, and
// a scroll view with a vertical list of padded slots.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace ui_test {
namespace {

class WidgetTest : public UITest {
protected:
    void SetUp() override {
        MakeCanvas();
        MakeEventSystem();
    }
    Button& MakeButton(const std::string& name, glm::vec2 size = {200, 100}, glm::vec2 pos = {0, 0}) {
        RectTransform& rt = AddRect(*canvasObject, name, size, pos);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<Button>();
    }
    void Click(glm::vec2 p) {
        MouseDown(p);
        MouseUp(p);
        Frames(1);
    }
    static constexpr glm::vec2 kCentre{270, 480};
};

TEST_F(WidgetTest, ButtonListenersAreAddedAndRemoved) {
    Button& b = MakeButton("Btn");
    int first = 0, second = 0;
    b.onClick.AddListener([&] { ++first; });
    Click(kCentre);
    EXPECT_EQ(first, 1);
    // Replacing the handler, as the window helpers do: remove all, add one.
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { ++second; });
    Click(kCentre);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    b.onClick.RemoveAllListeners();
    Click(kCentre);
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTest, ButtonsRefuseClicksWhenNotInteractable) {
    Button& b = MakeButton("Btn");
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.SetInteractable(false);
    Click(kCentre);
    b.SetInteractable(true);
    auto& group = canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    Click(kCentre);
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    b.SetEnabled(false);  // a disabled behaviour gets no events
    Click(kCentre);
    EXPECT_EQ(clicks, 0);
    b.SetEnabled(true);
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AButtonTintsItsGraphicByState) {
    Button& b = MakeButton("Btn");
    Frames(1);
    auto* image = b.gameObject().GetComponent<Image>();
    EXPECT_EQ(b.currentState(), Selectable::State::Normal);
    EXPECT_EQ(image->tint(), b.colors.normalColor);
    MouseMove(kCentre);
    Frames(1);
    EXPECT_EQ(b.currentState(), Selectable::State::Highlighted);
    MouseDown(kCentre);
    Frames(1);
    EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
    EXPECT_EQ(image->tint(), b.colors.pressedColor);
    EXPECT_EQ(image->drawColor().r, b.colors.pressedColor.r * image->color.r);
    MouseUp(kCentre);
    Frames(1);
    EXPECT_EQ(b.currentState(), Selectable::State::Highlighted);
    b.SetInteractable(false);
    EXPECT_EQ(image->tint(), b.colors.disabledColor);
}

TEST_F(WidgetTest, SliderValuesClampRoundAndNotifyOnlyOnChange) {
    RectTransform& rt = AddRect(*canvasObject, "Slider", {400, 40});
    Slider& s = rt.gameObject().AddComponent<Slider>();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetMaxValue(10);
    s.SetValue(3.6f);
    s.SetValue(3.6f);   // unchanged: no event
    s.SetValue(50.0f);  // clamped to 10
    s.SetValue(-1.0f);  // clamped to 0
    s.SetWholeNumbers(true);
    s.SetValue(2.4f);   // rounded to 2
    s.SetValue(2.2f);   // still 2: no event
    s.SetValueWithoutNotify(7);
    s.SetMaxValue(5);   // the value follows the limit
    EXPECT_EQ(seen, (std::vector<float>{3.6f, 10.0f, 0.0f, 2.0f, 5.0f}));
    EXPECT_FLOAT_EQ(s.value(), 5.0f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

TEST_F(WidgetTest, ASliderShowsItsValueAndFollowsThePointer) {
    RectTransform& rt = AddRect(*canvasObject, "Slider", {400, 40});
    Slider& s = rt.gameObject().AddComponent<Slider>();
    rt.gameObject().AddComponent<Image>();
    RectTransform& area = AddRect(rt.gameObject(), "Fill Area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform& fill = AddRect(area.gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    s.fillRect = Ref<RectTransform>(&fill);
    s.SetMaxValue(4);
    s.SetValue(1);
    EXPECT_EQ(fill.anchorMax(), glm::vec2(0.25f, 1.0f));
    EXPECT_FLOAT_EQ(fill.rect().width, 100.0f);
    // Press at three quarters of the bar (the bar spans 200 pixels around the centre), then drag.
    MouseDown({270 + 50, 480});
    Frames(1);
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    MouseMove({270 - 100, 480});
    Frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    MouseUp({270 - 100, 480});
    Frames(1);
}

TEST_F(WidgetTest, TogglesFlipOnClickAndShowTheirMark) {
    RectTransform& rt = AddRect(*canvasObject, "Toggle", {100, 100});
    rt.gameObject().AddComponent<Image>();
    RectTransform& mark = AddRect(rt.gameObject(), "Checkmark", {50, 50});
    Image& markImage = mark.gameObject().AddComponent<Image>();
    markImage.raycastTarget = false;
    Toggle& t = rt.gameObject().AddComponent<Toggle>();
    t.graphic = Ref<Graphic>(&markImage);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Click(kCentre);
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(markImage.enabled());
    Click(kCentre);
    t.SetIsOn(true);  // unchanged: no event
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(markImage.enabled());
}

TEST_F(WidgetTest, InputFieldsTakeKeysWhileSelected) {
    RectTransform& rt = AddRect(*canvasObject, "InputField", {300, 80});
    rt.gameObject().AddComponent<Image>();
    RectTransform& label = AddRect(rt.gameObject(), "m_ShiChang", {300, 80});
    Text& text = label.gameObject().AddComponent<Text>();
    text.raycastTarget = false;
    InputField& field = rt.gameObject().AddComponent<InputField>();
    field.textComponent = Ref<Text>(&text);
    field.contentType = InputContentType::IntegerNumber;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Button& other = MakeButton("Other", {100, 100}, {0, 600});

    auto key = [&](const char* name) {
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.key = name;
        e().input().Push(down);
        Frames(1);
        InputEvent up = down;
        up.kind = InputEvent::Kind::KeyUp;
        e().input().Push(up);
        Frames(1);
    };
    key("4");  // not selected: ignored
    Click(kCentre);
    EXPECT_TRUE(field.isFocused());
    for (const char* k : {"minus", "1", "2", "a", "3", "backspace"}) key(k);
    EXPECT_EQ(field.text(), "-12");
    EXPECT_EQ(text.text(), "-12");
    key("return");
    EXPECT_FALSE(field.isFocused());
    Click(kCentre);
    key("5");
    Click(Centre(*other.gameObject().GetComponent<RectTransform>()));  // a press elsewhere ends the edit
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12", "-125"}));
}

// A map-like scroll view: a 600x800 viewport holding a list of ten 200-high slots, anchored at
// the content's bottom edge, with padding 10 (left/right), 30 (top), 20 (bottom), spacing 5.
class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform& view = AddRect(*canvasObject, "m_ScrollView", {600, 800});
        view.gameObject().AddComponent<Image>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform& viewport = AddRect(view.gameObject(), "Viewport", {0, 0}, {0, 0}, {0, 0}, {1, 1});
        viewport.gameObject().AddComponent<RectMask2D>();
        content = &AddRect(viewport.gameObject(), "Content", {0, 0}, {0, 0}, {0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0, 0});
        for (int i = 1; i <= 10; ++i) {
            RectTransform& slot = AddRect(content->gameObject(), "Slot_" + std::to_string(i), {100, 200}, {0, 0},
                                          {0.5f, 0}, {0.5f, 0});
            slot.gameObject().AddComponent<Image>();
        }
        list = &content->gameObject().AddComponent<VerticalLayoutGroup>();
        list->padding = {10, 10, 30, 20};
        list->spacing = 5;
        list->childControlWidth = true;
        content->gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
        scroll->content = Ref<RectTransform>(content);
        scroll->viewport = Ref<RectTransform>(&viewport);
        Frames(1);
    }
    RectTransform* Slot(int i) {
        return content->transform().Find("Slot_" + std::to_string(i))->gameObject().GetComponent<RectTransform>();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* list = nullptr;
};

TEST_F(ScrollViewTest, TheListArrangesPaddedSlotsTopToBottom) {
    // Ten slots of 200 with nine gaps of 5, and the padding above and below.
    EXPECT_FLOAT_EQ(content->rect().height, 2045.0f + 30 + 20);
    // Anchored at the content's bottom: the anchored height counts from there (to the pivot).
    EXPECT_FLOAT_EQ(Slot(1)->anchoredPosition().y, 2095.0f - 30 - 100);
    EXPECT_FLOAT_EQ(Slot(10)->anchoredPosition().y, 20.0f + 100);
    EXPECT_FLOAT_EQ(Slot(3)->rect().width, 580.0f);
    EXPECT_FLOAT_EQ(Slot(3)->anchoredPosition().x, 0.0f);
    // A hidden slot takes no place.
    Slot(1)->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(content->rect().height, 1840.0f + 30 + 20);
    EXPECT_FLOAT_EQ(Slot(2)->anchoredPosition().y, 1890.0f - 30 - 100);
}

// The layout pass looks for lists, fitters and scroll views only while one is live: the count
// follows the view going down and up, and the list arranges again once it is back.
TEST_F(ScrollViewTest, TheLayoutPassCountsItsLiveListsFittersAndScrollViews) {
    EXPECT_EQ(e().ui().liveLayoutComponents(), 3);
    GameObject& view = scroll->gameObject();
    view.SetActive(false);
    EXPECT_EQ(e().ui().liveLayoutComponents(), 0);
    Slot(1)->gameObject().SetActive(false);
    Frames(1);
    view.SetActive(true);
    EXPECT_EQ(e().ui().liveLayoutComponents(), 3);
    Frames(1);
    EXPECT_FLOAT_EQ(content->rect().height, 1840.0f + 30 + 20) << "arranged without the hidden slot";
    list->SetEnabled(false);
    EXPECT_EQ(e().ui().liveLayoutComponents(), 2);
    e().Destroy(&view);
    Frames(1);
    EXPECT_EQ(e().ui().liveLayoutComponents(), 0);
}

TEST_F(ScrollViewTest, TheNormalisedPositionRunsFromTheBottomEndToTheTopEnd) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // starts at the top
    scroll->SetVerticalNormalizedPosition(0.0f);
    glm::vec3 c[4], v[4];
    content->GetWorldCorners(c);
    scroll->viewRect()->GetWorldCorners(v);
    EXPECT_NEAR(c[0].y, v[0].y, 1e-3f);  // the content's bottom end shows
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    Frames(1);  // the layout pass keeps a valid position
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollViewTest, DraggingScrollsTheContentWithinItsEnds) {
    // Drag up by 100 pixels (200 canvas units): the list moves up, showing lower slots.
    MouseDown(kCentre);
    Frames(1);
    for (int dy : {20, 60, 100}) {
        MouseMove(kCentre + glm::vec2(0, float(dy)));
        Frames(1);
    }
    MouseUp(kCentre + glm::vec2(0, 100));
    Frames(1);
    float extra = content->rect().height - 800.0f;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / extra, 1e-3f);
    // Dragging down past the top end stops at the top.
    MouseDown(kCentre);
    Frames(1);
    MouseMove(kCentre - glm::vec2(0, 400));
    Frames(1);
    MouseUp(kCentre - glm::vec2(0, 400));
    Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace ui_test
