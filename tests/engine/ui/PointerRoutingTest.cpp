// Pointer routing: which element gets the press, release, click, enter, exit and drag events.
// Overlay canvas on the 540x960 screen: canvas units are half a pixel, the centre is (270, 480).
#include <stdexcept>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace ui_test {
namespace {

using Journal = std::vector<std::string>;

// Feeds synthetic mouse and touch events to a canvas and checks which elements hear about them.
// SetUp builds the canvas and the event system, AddTarget puts probes on the canvas, and each
// probe appends "label:Event" to the shared journal as frames run. Most tests compare the whole
// journal, so a surplus event or a wrong order fails as surely as a missing one.
class PointerRoutingTest : public UITest {
protected:
    void SetUp() override {
        MakeCanvas();
        MakeEventSystem();
    }
    // A press and a release at points, each in its own frame.
    void Tap(glm::vec2 down, glm::vec2 up) {
        // The pointer stays where it was released, so a mouse tap leaves the element hovered and
        // no Exit follows it.
        MouseDown(down);
        Frames(1);
        MouseUp(up);
        Frames(1);
    }
    // A 200-unit element here covers x from 220 to 320 and y from 430 to 530 in screen pixels.
    static constexpr glm::vec2 kA{270, 480};  // centre of an element at canvas (0, 0)
    // 300 canvas units are 150 pixels, and 270 + 150 = 420. A 200-unit element here starts at x
    // 370, clear of the one at kA.
    static constexpr glm::vec2 kB{420, 480};  // centre of an element at canvas (300, 0)
};

TEST_F(PointerRoutingTest, APressAndReleaseOverOneElementClicksIt) {
    AddTarget(*canvasObject, "A", {200, 200});
    Tap(kA, kA + glm::vec2(5, 5));
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, TheReleaseGoesToThePressedElementWithoutAClickElsewhere) {
    AddTarget(*canvasObject, "A", {200, 200});
    AddTarget(*canvasObject, "B", {200, 200}, {300, 0});
    MouseDown(kA);
    Frames(1);
    MouseMove(kB);
    Frames(1);
    MouseUp(kB);
    Frames(1);
    // Hover and press are tracked apart: Exit and Enter follow the pointer, while Up returns to A,
    // which holds the press. B gets neither Up nor Click.
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up"}));
}

TEST_F(PointerRoutingTest, LeavingTheElementSendsExitHeldOrNot) {
    AddTarget(*canvasObject, "A", {200, 200});
    MouseMove(kA);
    Frames(1);
    MouseMove({10, 10});
    Frames(1);
    MouseDown(kA);
    Frames(1);
    MouseMove({10, 10});
    Frames(1);
    MouseMove(kA);  // coming back while held
    Frames(1);
    MouseUp(kA);
    Frames(1);
    // Leaving while held does not cancel the press. The pointer is back over A at the release, so
    // the click still comes.
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Exit", "A:Enter", "A:Down", "A:Exit", "A:Enter", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, APressAndReleaseWithinOneFrameAreBothHandled) {
    AddTarget(*canvasObject, "A", {200, 200});
    MouseDown(kA);
    // Both events are queued before the single frame runs, so they must be handled in order and
    // not reduced to the button's state at the end of the frame.
    MouseUp(kA);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, TheTopmostElementWinsAndLaterSiblingsAreOnTop) {
    PointerProbe& a = AddTarget(*canvasObject, "A", {200, 200});
    AddTarget(*canvasObject, "B", {200, 200});  // same place, later sibling
    Tap(kA, kA);
    EXPECT_EQ(journal, (Journal{"B:Enter", "B:Down", "B:Up", "B:Click"}));
    // Clearing the journal does not clear the hover: B is still entered, which is why the next
    // expected list starts with B:Exit.
    journal.clear();
    a.transform().SetAsLastSibling();
    MouseMove({5, 5});
    Frames(1);
    Tap(kA, kA);
    EXPECT_EQ(journal, (Journal{"B:Exit", "A:Enter", "A:Down", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, ElementsThatDoNotCatchThePointerLetItThrough) {
    struct Case {
        const char* what;
        std::function<void(GameObject& top)> make;
    };
    // Each case takes away one reason for Top to catch the pointer. AddTarget supplies the Image
    // that two of them change.
    const Case cases[] = {
        {"group that does not block", [](GameObject& top) { top.AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        {"not a raycast target", [](GameObject& top) { top.GetComponent<Image>()->raycastTarget = false; }},
        {"image switched off", [](GameObject& top) { top.GetComponent<Image>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& top) { top.SetActive(false); }},
    };
    for (const auto& c : cases) {
        // gtest runs SetUp once per test, not once per case, so the engine, canvas and event
        // system are rebuilt by hand. The journal belongs to the fixture and has to be emptied
        // separately.
        ResetEngine();
        MakeEngine();
        SetUp();
        journal.clear();
        AddTarget(*canvasObject, "A", {200, 200});
        // Top is the later sibling at the same place and would win the tap if it caught the
        // pointer, so events reaching A show that it let them through.
        PointerProbe& top = AddTarget(*canvasObject, "Top", {200, 200});
        c.make(top.gameObject());
        Tap(kA, kA);
        EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click"})) << c.what;
    }
}

TEST_F(PointerRoutingTest, EventsGoUpToTheNearestEnabledHandler) {
    PointerProbe& parent = AddTarget(*canvasObject, "Parent", {400, 400});
    RectTransform& icon = AddRect(parent.gameObject(), "Icon", {100, 100});
    icon.gameObject().AddComponent<Image>();  // catches the pointer, handles nothing
    PointerProbe& child = icon.gameObject().AddComponent<PointerProbe>();
    child.label = "Icon";
    child.journal = &journal;
    // The icon lies under kA and its image is what the pointer hits. With its own probe disabled,
    // the search for a handler climbs to Parent.
    child.SetEnabled(false);
    Tap(kA, kA);
    // Entering the icon enters its parent too; the disabled probe gets nothing.
    EXPECT_EQ(journal, (Journal{"Parent:Enter", "Parent:Down", "Parent:Up", "Parent:Click"}));
}

TEST_F(PointerRoutingTest, WithoutAnEnabledEventSystemNothingIsDelivered) {
    AddTarget(*canvasObject, "A", {200, 200});
    // The pointer is kept because current() returns null once the system is disabled, and the test
    // needs it to switch the system on again.
    EventSystem* es = EventSystem::current();
    ASSERT_TRUE(es);
    es->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(kA, kA);
    EXPECT_TRUE(journal.empty());
    es->SetEnabled(true);
    Tap(kA, kA);
    // Enter, Down, Up and Click. Had the ignored tap left a hover behind, Enter would be missing
    // here.
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(PointerRoutingTest, CanvasesWithAHigherSortingOrderAreOnTop) {
    Canvas& front = *canvasObject->GetComponent<Canvas>();
    front.sortingOrder = 5;
    AddTarget(*canvasObject, "Front", {200, 200});
    // MakeCanvas points canvasObject at the new canvas, so "Back" goes there; the first canvas had
    // to be set up beforehand.
    MakeCanvas();  // a second overlay canvas, made later, order 0
    AddTarget(*canvasObject, "Back", {200, 200});
    Tap(kA, kA);
    EXPECT_EQ(journal, (Journal{"Front:Enter", "Front:Down", "Front:Up", "Front:Click"}));
}

TEST_F(PointerRoutingTest, AMaskHidesWhatLiesOutsideItFromThePointer) {
    RectTransform& viewport = AddRect(*canvasObject, "Viewport", {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    AddTarget(viewport.gameObject(), "Inside", {100, 100});
    AddTarget(viewport.gameObject(), "Outside", {100, 100}, {300, 0});  // beyond the viewport's edge
    // kB is the centre of Outside, while the viewport ends at x 320. Without the mask this tap
    // would hit.
    Tap(kB, kB);
    EXPECT_TRUE(journal.empty());
    Tap(kA, kA);
    EXPECT_EQ(journal, (Journal{"Inside:Enter", "Inside:Down", "Inside:Up", "Inside:Click"}));
}

TEST_F(PointerRoutingTest, ADragBeginsPastTheThresholdAndTakesThePressOver) {
    RectTransform& list = AddRect(*canvasObject, "List", {600, 600});
    list.gameObject().AddComponent<Image>();
    DragProbe& drag = list.gameObject().AddComponent<DragProbe>();
    drag.label = "List";
    drag.journal = &journal;
    AddTarget(list.gameObject(), "Item", {200, 200});
    MouseDown(kA);
    Frames(1);
    MouseMove(kA + glm::vec2(0, 4));  // under the threshold of 10 pixels
    Frames(1);
    EXPECT_EQ(journal, (Journal{"Item:Enter", "Item:Down"}));
    MouseMove(kA + glm::vec2(0, 30));
    Frames(1);
    MouseMove(kA + glm::vec2(0, 40));
    Frames(1);
    MouseUp(kA + glm::vec2(0, 40));
    Frames(1);
    // The press is on Item, but the drag goes to its ancestor List. At 30 pixels, past the
    // threshold, one frame sends BeginDrag, Item's Up and the first Drag; the move to 40 sends the
    // second. Item had its Up early, so the release brings it neither another nor a Click. The
    // pointer stays within Item's 50 pixels above centre, hence no Exit.
    EXPECT_EQ(journal, (Journal{"Item:Enter", "Item:Down", "List:BeginDrag", "Item:Up", "List:Drag", "List:Drag",
                                "List:EndDrag"}));
    EXPECT_EQ(drag.lastPosition, kA + glm::vec2(0, 40));
}

TEST_F(PointerRoutingTest, TouchesPressClickAndLeaveWhenLifted) {
    PointerProbe& a = AddTarget(*canvasObject, "A", {200, 200});
    Push(InputEvent::Kind::TouchDown, kA, 0, 3);
    Frames(1);
    EXPECT_EQ(a.last.pointerId, 3);
    EXPECT_EQ(a.last.pressPosition, kA);
    // An overlay canvas has no camera, so the event carries null.
    EXPECT_EQ(a.last.pressEventCamera, nullptr);
    Push(InputEvent::Kind::TouchUp, kA, 0, 3);
    Frames(1);
    // A lifted finger is no longer anywhere, so Exit follows the click, unlike with the mouse.
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(PointerRoutingTest, APressOnACameraCanvasNamesItsCamera) {
    GameObject& camObject = GameObject::Create("UICamera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.orthographic = true;
    MakeCanvas(&cam);
    PointerProbe& a = AddTarget(*canvasObject, "A", {200, 200});
    // The tap point is read from the element's rectangle, so the layout is brought up to date
    // first.
    e().ui().Layout();
    Tap(Centre(*a.gameObject().GetComponent<RectTransform>()), kA);
    EXPECT_EQ(a.last.pressEventCamera, &cam);
    // A camera that is off shows nothing, and nothing on its canvas is hit: the pointer leaves.
    journal.clear();
    cam.SetEnabled(false);
    Tap(kA, kA);
    EXPECT_EQ(journal, (Journal{"A:Exit"}));
}

class Thrower : public Behaviour, public PointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

// The exception comes in the middle of a press. If it escaped the frame, Tap would not reach the
// release; Up and Click show that the press also survived.
TEST_F(PointerRoutingTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    PointerProbe& a = AddTarget(*canvasObject, "A", {200, 200});
    a.gameObject().AddComponent<Thrower>();
    Tap(kA, kA);
    EXPECT_TRUE(log::Contains("OnPointerDown"));
    EXPECT_TRUE(log::Contains("broken handler"));
    EXPECT_EQ(journal, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click"}));
}

}  // namespace
}  // namespace ui_test
