// Widgets placed by documents: every field settable by name, enum names checked with the file
// named, references between widgets, the enabled flag kept by copies, and a canvas template with
// its UI camera inside.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace ui_test {
namespace {

// Checks that JSON layouts become working widgets. Each test writes an asset, loads it as a
// Template, instantiates it and reads the fields back from the copy, so parsing, references and
// copying are tested together. The fixture adds nothing of its own: tests that need a canvas call
// MakeCanvas themselves.
class UIDocumentTest : public UITest {};

TEST_F(UIDocumentTest, WindowLayoutsSetWidgetFieldsByName) {
    // The document mixes plain numbers, flags, colours, enum names, nested objects and references,
    // so that each way of setting a field is used at least once. A "ref" is a path from the
    // window's root, which is why the slider names its own child as "m_mSlider/Fill".
    WriteAsset("UI/Windows/WorkshopWnd.json", R"({
        "name": "WorkshopWnd", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [ {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false} ],
        "children": [
            {"name": "Bar", "rect": {"size": [400, 40]}, "children": [
                {"name": "m_ProgressBar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                 "components": [ {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
                                  "fillAmount": 0.3, "color": "#00FF0080", "raycastTarget": false} ]},
                {"name": "m_ProgressText", "rect": {"size": [200, 40]},
                 "components": [ {"type": "Text", "text": "00:01:00", "fontSize": 28, "alignment": "MiddleRight",
                                  "bold": true, "outline": "#000000"} ]} ]},
            {"name": "m_BtnStart", "rect": {"size": [200, 100]}, "components": [
                {"type": "Image"},
                {"type": "Button", "targetGraphic": {"ref": "m_BtnStart"},
                 "colors": {"pressedColor": "#808080"}} ]},
            {"name": "m_mSlider", "rect": {"size": [300, 30]}, "components": [
                {"type": "Slider", "minValue": 1, "maxValue": 8, "wholeNumbers": true, "value": 3.4,
                 "direction": "BottomToTop", "fillRect": {"ref": "m_mSlider/Fill"}} ],
             "children": [ {"name": "Fill", "rect": {}} ]},
            {"name": "List", "rect": {}, "components": [
                {"type": "VerticalLayoutGroup", "padding": {"left": 4, "bottom": 20}, "spacing": 6,
                 "childAlignment": "UpperCenter", "childControlWidth": true},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"} ]}
        ]})");
    auto t = e().resources().Load<Template>("UI/Windows/WorkshopWnd");
    ASSERT_TRUE(t);
    MakeCanvas();
    GameObject& wnd = Instantiate(*t, &canvasObject->transform());
    // Paths start below the window's root, as the refs in the document do.
    auto find = [&](const char* path) { return &wnd.transform().Find(path)->gameObject(); };

    EXPECT_FLOAT_EQ(wnd.GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FALSE(wnd.GetComponent<CanvasGroup>()->blocksRaycasts);
    auto* bar = find("Bar/m_ProgressBar")->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(bar->fillOrigin, 2);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    // The colour's last two digits, 80 in hexadecimal, are 128 of 255, so alpha is about 0.502 and
    // not exactly a half.
    EXPECT_NEAR(bar->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(bar->raycastTarget);
    auto* text = find("Bar/m_ProgressText")->GetComponent<Text>();
    EXPECT_EQ(text->text(), "00:01:00");
    EXPECT_EQ(text->alignment, TextAlign::MiddleRight);
    EXPECT_TRUE(text->bold);
    auto* button = find("m_BtnStart")->GetComponent<Button>();
    // The ref names an object, while the field holds a graphic: the object's Image is what gets
    // bound.
    EXPECT_EQ(button->targetGraphic.get(), find("m_BtnStart")->GetComponent<Image>());  // the copy's own image
    EXPECT_FLOAT_EQ(button->colors.pressedColor.r, 128.0f / 255.0f);
    auto* slider = find("m_mSlider")->GetComponent<Slider>();
    // The document asks for 3.4; wholeNumbers rounds it to 3, which lies inside the range of 1 to
    // 8.
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
    // Here the same kind of ref yields a RectTransform, because that is what the field holds.
    EXPECT_EQ(slider->fillRect.get(), find("m_mSlider/Fill")->GetComponent<RectTransform>());
    auto* list = find("List")->GetComponent<VerticalLayoutGroup>();
    // Padding is a nested object, and the document names just two of its sides.
    EXPECT_EQ(list->padding.left, 4);
    EXPECT_EQ(list->padding.bottom, 20);
    EXPECT_EQ(list->childAlignment, TextAlign::UpperCenter);
    EXPECT_EQ(find("List")->GetComponent<ContentSizeFitter>()->verticalFit, FitMode::PreferredSize);
}

TEST_F(UIDocumentTest, AnUnknownEnumNameFailsTheLoadNamingTheFile) {
    // The misspelt enum name is the one fault in this document, so the error can be put down to
    // it.
    WriteAsset("UI/Windows/BadWnd.json", R"({"name": "BadWnd", "rect": {},
        "components": [ {"type": "Image", "imageType": "Slicd"} ]})");
    try {
        // The error must come from Load itself: a bad name is caught before anything is
        // instantiated.
        e().resources().Load<Template>("UI/Windows/BadWnd");
        FAIL() << "an unknown image type was accepted";
    } catch (const ResourceError& err) {
        std::string what = err.what();
        EXPECT_NE(what.find("BadWnd.json"), std::string::npos) << what;
        // The message quotes the offending value as well as the file, so whoever wrote the layout
        // can search for it.
        EXPECT_NE(what.find("\"Slicd\""), std::string::npos) << what;
    }
}

TEST_F(UIDocumentTest, SwitchedOffImagesStayOffInLayoutsAndCopies) {
    MakeCanvas();
    RectTransform& rt = AddRect(*canvasObject, "Content", {100, 100});
    rt.gameObject().AddComponent<Image>().SetEnabled(false);
    // This copies a live object, where the disabled flag was set by code. The second half of the
    // test reaches the same state from a document.
    GameObject& copy = Instantiate(rt.gameObject(), &canvasObject->transform());
    auto* image = copy.GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->enabled());
    // The canvas above the copy is active, so the image's own flag is the one thing holding it
    // off.
    EXPECT_FALSE(image->isActiveAndEnabled());

    WriteAsset("UI/Windows/EntryWnd.json", R"({"name": "EntryWnd", "rect": {},
        "children": [ {"name": "Content", "rect": {}, "components": [ {"type": "Image", "enabled": false} ]} ]})");
    auto t = e().resources().Load<Template>("UI/Windows/EntryWnd");
    ASSERT_TRUE(t);
    GameObject& wnd = Instantiate(*t, &canvasObject->transform());
    auto* content = wnd.transform().Find("Content")->gameObject().GetComponent<Image>();
    EXPECT_FALSE(content->isActiveAndEnabled());
    // Switching the image on is enough to make it active, which shows that the document turned off
    // the component and not its object.
    content->SetEnabled(true);
    EXPECT_TRUE(content->isActiveAndEnabled());
}

TEST_F(UIDocumentTest, ACanvasTemplateFilmsItselfWithItsOwnCamera) {
    // The canvas refers to a camera that is its own child and is described after it, so the
    // reference can be bound only once the children exist.
    WriteAsset("Canvas.json", R"({
        "name": "Canvas", "rect": {}, "layer": "UI",
        "components": [ {"type": "Canvas", "worldCamera": {"ref": "UICamera"}, "planeDistance": 10} ],
        "children": [
            {"name": "UICamera", "components": [ {"type": "Camera", "orthographic": true, "depth": 5} ]},
            {"name": "RootA", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
            {"name": "RootB", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}
        ]})");
    auto t = e().resources().Load<Template>("Canvas");
    ASSERT_TRUE(t);
    GameObject& canvasCopy = Instantiate(*t);
    // The canvas takes its size from the camera's view of the screen, so the layout has to run
    // before any corners are read.
    e().ui().Layout();
    auto* canvas = canvasCopy.GetComponent<Canvas>();
    ASSERT_TRUE(canvas && canvas->renderCamera());
    // Compared by transform address: a reference still pointing into the template would fail here.
    EXPECT_EQ(&canvas->renderCamera()->transform(), canvasCopy.transform().Find("UICamera"));  // the copy's own
    auto* rootA = canvasCopy.transform().Find("RootA")->gameObject().GetComponent<RectTransform>();
    // RootA already fills the canvas with zero offsets, so this leaves it as it was, and its
    // upper-right corner should be the canvas's own.
    rootA->SetOffsetMax({0, 0});
    glm::vec3 corners[4];
    rootA->GetWorldCorners(corners);
    // On a camera canvas the corners are world positions, not pixels, so they are projected
    // through the canvas's camera. Corner 2 is the upper right and must land on the corner of the
    // 540x960 screen.
    glm::vec2 upperRight = RectTransformUtility::WorldToScreenPoint(canvas->renderCamera(), corners[2]);
    EXPECT_NEAR(upperRight.x, 540.0f, 1e-2f);
    EXPECT_NEAR(upperRight.y, 960.0f, 1e-2f);
}

}  // namespace
}  // namespace ui_test
