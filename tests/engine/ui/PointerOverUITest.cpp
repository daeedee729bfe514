// Whether the pointer is over a widget, and whether a press went to one: what the world's drag
// controls ask so that they leave presses on buttons alone. Overlay canvas on the 540x960 screen.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace ui_test {
namespace {

// Journals the finger-down events after the widgets have had theirs.
class FingerProbe : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    bool lastStartedOverGui = false;

protected:
    void OnEnable() override {
        engine().gestures().Subscribe(FingerEvent::Down, *this, [this](const Finger& f) {
            lastStartedOverGui = f.startedOverGui;
            if (journal) journal->push_back(std::string("finger:Down") + (f.startedOverGui ? " over the UI" : ""));
        });
    }
    void OnDisable() override { engine().gestures().UnsubscribeAll(*this); }
};

class PointerOverUI : public UITest {
protected:
    void SetUp() override {
        MakeCanvas();
        eventSystem = &MakeEventSystem();
        AddTarget(*canvasObject, "Button", {200, 200});  // canvas (0, 0): around screen (270, 480)
        // A picture that catches rays but takes no press (a raw image showing a camera).
        AddRect(*canvasObject, "Picture", {200, 200}, {300, 0}).gameObject().AddComponent<RawImage>();
        e().ui().Layout();
    }
    static constexpr glm::vec2 kButton{270, 480};
    static constexpr glm::vec2 kPicture{420, 480};
    static constexpr glm::vec2 kNothing{270, 100};
    GameObject* eventSystem = nullptr;
};

TEST_F(PointerOverUI, OnlyAWidgetThatWouldTakeThePressCounts) {
    UISystem& ui = e().ui();
    EXPECT_TRUE(ui.IsPointerOverUI(kButton));
    EXPECT_FALSE(ui.IsPointerOverUI(kPicture));
    EXPECT_FALSE(ui.IsPointerOverUI(kNothing));
    eventSystem->SetActive(false);  // without an event system no widget takes anything
    EXPECT_FALSE(ui.IsPointerOverUI(kButton));
}

TEST_F(PointerOverUI, AMousePressOnAButtonIsTakenUntilItsRelease) {
    UISystem& ui = e().ui();
    MouseDown(kButton);
    Frames(1);
    EXPECT_TRUE(ui.PointerPressTaken(-1));
    MouseMove(kNothing);  // moving off the button does not give the press back
    Frames(1);
    EXPECT_TRUE(ui.PointerPressTaken(-1));
    MouseUp(kNothing);
    Frames(1);
    EXPECT_FALSE(ui.PointerPressTaken(-1));
    MouseDown(kPicture);
    Frames(1);
    EXPECT_FALSE(ui.PointerPressTaken(-1));
}

TEST_F(PointerOverUI, AFingerOnAButtonStartedOverTheUIAfterTheButtonHadItsPress) {
    FingerProbe& probe = GameObject::Create("Fingers").AddComponent<FingerProbe>();
    probe.journal = &journal;
    Push(InputEvent::Kind::TouchDown, kButton, 0, 1);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button:Enter", "Button:Down", "finger:Down over the UI"}));
    EXPECT_TRUE(e().gestures().GetFingers(true).empty());
    EXPECT_EQ(e().gestures().GetFingers(false).size(), 1u);
    Push(InputEvent::Kind::TouchDown, kPicture, 0, 2);
    Frames(1);
    EXPECT_FALSE(probe.lastStartedOverGui);
    EXPECT_EQ(e().gestures().GetFingers(true).size(), 1u);
    // A tap on the button within one frame is over the UI too, though the press is over.
    Push(InputEvent::Kind::TouchDown, kButton, 0, 3);
    Push(InputEvent::Kind::TouchUp, kButton, 0, 3);
    Frames(1);
    EXPECT_TRUE(probe.lastStartedOverGui);
}

}  // namespace
}  // namespace ui_test
