// The clock and the time scale: 0 freezes the game clock, timed calls, sequences and tweens.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks how the game clock drives delayed calls, sequences, tweens and OnFrame, using fixed steps
// of a sixtieth of a second. Counter gathers the evidence: calls for Invoke, resumed for the
// sequence and moved for the summed frame time. Begin starts both one-second waits together, so
// they should end on the same frame.
class Clock : public testing_support::EngineTest {};

class Counter : public Behaviour {
public:
    int calls = 0, resumed = 0;
    float moved = 0;
    void Begin() {
        Invoke("Call", 1.0f, [this] { ++calls; });
        StartSequence(Wait());
    }
    Sequence Wait() {
        co_await WaitSeconds(1.0);
        ++resumed;
    }
    void OnFrame(float dt) override { moved += dt; }
};

TEST_F(Clock, FixedStepAdvancesScaledAndUnscaledTime) {
    Frames(60);
    EXPECT_NEAR(e().time().time(), 1.0, 1e-9);
    EXPECT_NEAR(e().time().unscaledTime(), 1.0, 1e-9);
    EXPECT_EQ(e().time().frameCount(), 60u);
    e().time().SetTimeScale(0.5f);
    Frames(60);
    // The second 60 frames add 60/60 * 0.5 = 0.5 s of scaled time but a full second of unscaled
    // time.
    EXPECT_NEAR(e().time().time(), 1.5, 1e-9);
    EXPECT_NEAR(e().time().unscaledTime(), 2.0, 1e-9);
}

TEST_F(Clock, TimeScaleZeroFreezesTimedCallsSequencesTweensAndMotion) {
    GameObject& g = GameObject::Create("C");
    auto& c = g.AddComponent<Counter>();
    Frames(1);
    c.Begin();
    e().tweens().MoveWorld(g.transform(), {10, 0, 0}, 1.0f);
    e().time().SetTimeScale(0.0f);
    float before = c.moved;
    Frames(600);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(c.resumed, 0);
    EXPECT_EQ(g.transform().position().x, 0.0f);
    EXPECT_EQ(c.moved, before);
    // One frame before the freeze plus 600 during it; unscaled time goes on.
    EXPECT_NEAR(e().time().unscaledTime(), 601.0 / 60.0, 1e-9);
    e().time().SetTimeScale(1.0f);
    // Exactly the one second asked for, so the call, the wait and the tween finish here only if
    // the frozen frames counted for nothing.
    Frames(60);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.resumed, 1);
    EXPECT_FLOAT_EQ(g.transform().position().x, 10.0f);
}

TEST_F(Clock, TimedCallFiresAfterItsDelayAndIsDroppedWithItsBehaviour) {
    GameObject& g = GameObject::Create("C");
    auto& c = g.AddComponent<Counter>();
    c.Invoke("Call", 0.5f, [&c] { ++c.calls; });
    Frames(29);
    EXPECT_EQ(c.calls, 0);
    Frames(1);
    EXPECT_EQ(c.calls, 1);

    // The counter lives outside the component, so it can still be read after the component is
    // destroyed.
    int fired = 0;
    c.Invoke("Late", 0.5f, [&fired] { ++fired; });
    e().Destroy(&g);
    Frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(Clock, TimedCallStillFiresOnAnInactiveObject) {
    GameObject& g = GameObject::Create("C");
    auto& c = g.AddComponent<Counter>();
    c.Invoke("Call", 0.1f, [&c] { ++c.calls; });
    g.SetActive(false);
    Frames(10);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(Clock, RandomRangesHaveExclusiveIntAndInclusiveFloatBounds) {
    Random r(42);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawTop = sawTop || v == 2;
        float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    // Shows that 2, the highest value allowed, is really reached and the upper bound is not cut
    // one too low.
    EXPECT_TRUE(sawTop);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(4, 5), 4);
}

}  // namespace
