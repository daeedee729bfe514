// Finger gestures: a finger's down, held and up events, the fingers this frame and their deltas,
// and subscribers that come and go while events go out.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives the gesture service through the engine's input queue and checks what its subscribers
// hear. A test queues raw touches with Down, Move and Up; Frame then runs one engine frame and
// returns the lines the FingerLog behaviours wrote during it. Listeners made by one test share the
// fixture's journal, so the order of its lines is the order of the calls across objects. Tests
// that compare journals run one frame after creating the listeners and before the first touch.
// Deltas are written cut to whole pixels.
std::string V(glm::vec2 v) { return "(" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + ")"; }

// Journals "label:down 0", "label:held 0 (dx,dy)", "label:up 0" and "label:frame".
class FingerLog : public Behaviour {
public:
    std::string label = "f";
    std::vector<std::string>* journal = nullptr;
    // Called after the down line is written, so a hook that throws or disables another listener
    // still leaves its own line.
    std::function<void(const Finger&)> onDown;

protected:
    void OnEnable() override {
        auto& g = engine().gestures();
        // The behaviour itself is the key for its three subscriptions, which lets OnDisable drop
        // them together.
        g.Subscribe(FingerEvent::Down, *this, [this](const Finger& f) {
            Note("down " + std::to_string(f.index));
            if (onDown) onDown(f);
        });
        g.Subscribe(FingerEvent::Held, *this,
                    [this](const Finger& f) { Note("held " + std::to_string(f.index) + " " + V(f.ScreenDelta())); });
        g.Subscribe(FingerEvent::Up, *this, [this](const Finger& f) { Note("up " + std::to_string(f.index)); });
    }
    void OnDisable() override { engine().gestures().UnsubscribeAll(*this); }
    void OnFrame(float) override { Note("frame"); }

private:
    void Note(const std::string& what) {
        // Listener sets the journal after AddComponent returns; anything noted before that is
        // dropped.
        if (journal) journal->push_back(label + ":" + what);
    }
};

class GesturesTest : public testing_support::EngineTest {
protected:
    FingerLog& Listener(const std::string& label) {
        FingerLog& f = GameObject::Create(label).AddComponent<FingerLog>();
        f.label = label;
        f.journal = &journal;
        return f;
    }
    void Touch(InputEvent::Kind kind, glm::vec2 at, int finger = 0) {
        InputEvent ev;
        ev.kind = kind;
        ev.position = at;
        ev.finger = finger;
        e().input().Push(ev);
    }
    void Down(glm::vec2 at, int finger = 0) { Touch(InputEvent::Kind::TouchDown, at, finger); }
    void Move(glm::vec2 at, int finger = 0) { Touch(InputEvent::Kind::TouchMove, at, finger); }
    void Up(glm::vec2 at, int finger = 0) { Touch(InputEvent::Kind::TouchUp, at, finger); }
    // This frame's events only.
    std::vector<std::string> Frame() {
        journal.clear();
        Frames(1);
        return journal;
    }

    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(GesturesTest, HelloWorld_AFingerGoesDownIsHeldEveryFrameAndLiftsBeforeTheFrameStep) {
    Listener("a");
    Frames(1);  // the listener starts
    Down({100, 100});
    EXPECT_EQ(Frame(), (Lines{"a:down 0", "a:held 0 (0,0)", "a:frame"}));
    Move({110, 130});
    EXPECT_EQ(Frame(), (Lines{"a:held 0 (10,30)", "a:frame"}));
    EXPECT_EQ(e().gestures().fingers().at(0).startScreenPosition, glm::vec2(100, 100));
    // No event is queued for this frame, yet a resting finger is still reported as held, with a
    // zero delta.
    EXPECT_EQ(Frame(), (Lines{"a:held 0 (0,0)", "a:frame"}));
    Up({110, 130});
    EXPECT_EQ(Frame(), (Lines{"a:up 0", "a:frame"}));
    EXPECT_EQ(e().gestures().fingers().size(), 1u);  // lifted this frame, still listed
    // GetFingers leaves out the lifted finger that fingers() keeps until the next frame.
    EXPECT_TRUE(e().gestures().GetFingers().empty());
    EXPECT_EQ(Frame(), (Lines{"a:frame"}));
    EXPECT_TRUE(e().gestures().fingers().empty());
}

TEST_F(GesturesTest, ATapWithinOneFrameIsDownAndUpWithoutBeingHeld) {
    Listener("a");
    Frames(1);
    Down({50, 60}, 2);
    Move({58, 60}, 2);
    Up({58, 60}, 2);
    EXPECT_EQ(Frame(), (Lines{"a:down 2", "a:up 2", "a:frame"}));
    ASSERT_EQ(e().gestures().fingers().size(), 1u);
    // The start is where the finger went down, not x = 58 where it lifted.
    EXPECT_EQ(e().gestures().fingers()[0].startScreenPosition, glm::vec2(50, 60));
    EXPECT_EQ(Frame(), (Lines{"a:frame"}));
}

TEST_F(GesturesTest, DeltasAreTheMeanOfTheFingersAndScaleToTheReferenceHeight) {
    Down({100, 100}, 0);
    Down({300, 300}, 1);
    Frames(1);
    Move({110, 100}, 0);
    Move({330, 340}, 1);
    Frames(1);
    Gestures& g = e().gestures();
    auto both = g.GetFingers();
    ASSERT_EQ(both.size(), 2u);
    // The fingers moved (10,0) and (30,40), so the mean is (20,20).
    EXPECT_EQ(Gestures::GetScreenDelta(both), glm::vec2(20, 20));
    EXPECT_EQ(g.GetScaledDelta(both), glm::vec2(20, 20));  // the 540x960 screen is the reference
    EXPECT_TRUE(g.GetFingers(false, 3).empty());
    // An empty list gives zero instead of a division by its size.
    EXPECT_EQ(Gestures::GetScreenDelta({}), glm::vec2(0, 0));
    e().platform().SetScreenSize({270, 480});
    // Height 480 is half the reference 960, so the mean of 20 is doubled to 40.
    EXPECT_EQ(g.GetScaledDelta(both), glm::vec2(40, 40));
}

TEST_F(GesturesTest, SubscribersMayLeaveWhileEventsGoOutAndGoneOnesAreNeverCalled) {
    FingerLog& a = Listener("a");
    FingerLog& b = Listener("b");
    FingerLog& c = Listener("c");
    Frames(1);
    a.onDown = [&](const Finger&) { b.SetEnabled(false); };  // b leaves before its turn
    Down({10, 10});
    EXPECT_EQ(Frame(), (Lines{"a:down 0", "c:down 0", "a:held 0 (0,0)", "c:held 0 (0,0)", "a:frame", "c:frame"}));
    a.onDown = nullptr;
    // With b disabled and c destroyed, six of the nine subscriptions must be gone after the next
    // frame.
    e().Destroy(&c.gameObject());
    Frames(1);
    EXPECT_EQ(e().gestures().subscriberCount(), 3u);  // a's three
    a.onDown = [](const Finger&) { throw std::runtime_error("broken finger handler"); };
    // Finger 0 was not lifted, so a second finger is needed to raise a new down event.
    Down({20, 20}, 1);
    Frames(1);
    EXPECT_TRUE(log::Contains("OnFingerDown"));
    EXPECT_TRUE(log::Contains("broken finger handler"));
}

}  // namespace
