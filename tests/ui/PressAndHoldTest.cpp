// The press-and-hold widget (every case of its list, as one table) and the drag widget.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/UIDrag.h"
#include "support/GameFixture.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// Each test presses or drags a 300 by 300 element anchored at the middle of layer RootA; the
// layout is written once per test, and Element() makes a fresh copy from it on each call.
class Widgets : public testing_support::GameTest {
protected:
    Widgets() {
        StartServices();
        WriteAsset("Test/Go.json", R"({"name": "Go", "layer": "UI",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [300, 300]},
            "components": [{"type": "Image"}]})");
    }
    GameObject& Element() {
        auto t = e().resources().Load<Template>("Test/Go");
        GameObject& g = Instantiate(*t, &ui().RootA()->transform());
        Frames(1);
        return g;
    }
};

// One row of the table. The three counts and the order string describe the same events, so a new
// row must keep them in step: "LX" goes with 1, 0, 1.
struct HoldCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of characters
    // that GoogleTest accepts.
    const char* name;
    // Goes into durationThreshold and is measured on the scaled clock. At 0.5 the table needs ten
    // frames to fall short and forty to pass it, so its rows depend on the frame length.
    float threshold;
    // d down on the element, u up where the pointer is, o move off, n move back on, f one
    // frame, F ten frames, z time scale 0, r time scale 1 ("du" is a press and release within
    // one frame).
    const char* steps;
    int longPresses, clicks, exits;
    const char* order;  // the events in order: L long press, C click, X release
};

class PressAndHold : public Widgets, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PressAndHold, FiresTheRightEvents) {
    const HoldCase& c = GetParam();
    GameObject& go = Element();
    auto& trigger = go.AddComponent<LongPressOrClickEventTrigger>();
    trigger.durationThreshold = c.threshold;
    // The listeners hold a reference to this string, so it has to outlive the last frame that can
    // raise an event.
    std::string order;
    trigger.onLongPress.AddListener([&] { order += 'L'; });
    trigger.onClick.AddListener([&] { order += 'C'; });
    trigger.onClickExit.AddListener([&] { order += 'X'; });
    Frames(1);
    // The pointer position is kept in "at", so a release happens wherever the last 'o' or 'n' left
    // it. It starts on the element, which lets a script begin with 'd'.
    glm::vec2 on = CenterOf(go), off = on + glm::vec2(0, 300), at = on;
    // A letter without a case is skipped silently, so a typing error in a script changes the test
    // without failing it.
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
            case 'd': PointerDown(at); break;
            case 'u': PointerUp(at); break;
            case 'o': at = off; PointerMove(at); break;
            case 'n': at = on; PointerMove(at); break;
            case 'f': Frames(1); break;
            case 'F': Frames(10); break;
            case 'z': e().time().SetTimeScale(0.0f); break;
            case 'r': e().time().SetTimeScale(1.0f); break;
        }
    }
    // For "du" this is the only frame that runs after the press, so whatever the widget does per
    // frame gets its chance here.
    Frames(1);
    auto count = [&](char k) { return int(std::count(order.begin(), order.end(), k)); };
    EXPECT_EQ(count('L'), c.longPresses) << order;
    EXPECT_EQ(count('C'), c.clicks) << order;
    EXPECT_EQ(count('X'), c.exits) << order;
    // The string comparison also catches the right events in the wrong order, such as "CX" for
    // "XC", which the counts would let through.
    EXPECT_EQ(order, c.order);
}

// On release the exit comes before the click. In "dfofnFFFFFFu" sixty frames back on the element
// bring no long press, because sliding off ended the hold, yet the release there still clicks:
// "XC". In "dzFFFFFF" no scaled time passes and nothing is released, so the order stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressAndHold,
    ::testing::Values(
        HoldCase{"TapWithinOneFrameAtThresholdZero", 0.0f, "du", 0, 1, 1, "XC"},
        HoldCase{"ThresholdZeroFiresOnTheNextFrame", 0.0f, "dfu", 1, 0, 1, "LX"},
        HoldCase{"ReleaseBeforeTheThreshold", 0.5f, "dFu", 0, 1, 1, "XC"},
        HoldCase{"HoldPastTheThresholdThenRelease", 0.5f, "dFFFFu", 1, 0, 1, "LX"},
        HoldCase{"SlideOffAndBackDoesNotReArm", 0.5f, "dfofnFFFFFFu", 0, 1, 1, "XC"},
        HoldCase{"LongPressThenSlideOffAndReleaseElsewhere", 0.5f, "dFFFFFFofu", 1, 0, 1, "LX"},
        HoldCase{"ReleasedOffTheElementIsNoClick", 0.5f, "dfofu", 0, 0, 1, "X"},
        HoldCase{"FrozenClockHoldsTheLongPressBack", 0.1f, "dzFFFFFF", 0, 0, 0, ""},
        HoldCase{"TheLongPressComesWhenTheClockRunsAgain", 0.1f, "dzFFFFFFrFu", 1, 0, 1, "LX"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Widgets, HelpersAttachOneTriggerAndItsListenersAtRunTime) {
    GameObject& go = Element();
    int longs = 0, exits = 0;
    Quillon::UI::UIHelper::AddLongPressOrClickEvent(&go, [&] { ++longs; });
    Quillon::UI::UIHelper::AddLongPressExitEvent(&go, [&] { ++exits; });
    // The second helper has to reuse the component that the first one added; two triggers would
    // each handle the same press.
    EXPECT_EQ(go.GetComponents<LongPressOrClickEventTrigger>().size(), 1u);
    EXPECT_EQ(go.GetComponent<LongPressOrClickEventTrigger>()->durationThreshold, 0.0f);
    Frames(1);
    PointerDown(CenterOf(go));
    // With threshold 0 the long press is due on the first of these frames; the other two show that
    // holding on does not repeat it.
    Frames(3);
    PointerUp(CenterOf(go));
    Frames(1);
    EXPECT_EQ(longs, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(Widgets, DragFollowsThePointerWithOrWithoutTheGrabOffset) {
    for (bool precision : {false, true}) {
        SCOPED_TRACE(precision ? "precision" : "pivot");
        GameObject& go = Element();
        go.AddComponent<UIDrag>().m_isPrecision = precision;
        Frames(1);
        glm::vec2 centre = CenterOf(go);
        // Grabbing 40 to the right of the centre is what tells the two modes apart in x: precision
        // keeps the centre's x, the pivot mode ends 40 further right.
        glm::vec2 grab = centre + glm::vec2(40, 0);
        PointerDown(grab);
        Frames(1);
        // Each step gets its own frame, so the drag begins at the first one, 12 up, and not at the
        // final position.
        for (int i = 1; i <= 10; ++i) {
            PointerMove(grab + glm::vec2(0, 12.0f * float(i)));
            Frames(1);
        }
        PointerUp(grab + glm::vec2(0, 120));
        Frames(1);
        glm::vec2 now = CenterOf(go);
        // With precision the offset is the one at the drag's beginning, the first move past the
        // drag threshold (12 points up); without it the pivot sits under the pointer.
        glm::vec2 expected = precision ? centre + glm::vec2(0, 120 - 12) : grab + glm::vec2(0, 120);
        // Precision expects the centre moved by (0, 108), the other mode by (40, 120). The gaps of
        // 40 and 12 are well above the tolerance of 1.
        EXPECT_NEAR(now.x, expected.x, 1.0f);
        EXPECT_NEAR(now.y, expected.y, 1.0f);
        // The frame lets the destroy take effect before the next round puts its own element in the
        // same place.
        e().Destroy(&go);
        Frames(1);
    }
}

}  // namespace
