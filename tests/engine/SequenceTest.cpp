// Step sequences: they run at once to their first wait, resume on time, and stop with their owner.
#include <gtest/gtest.h>

#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives coroutine sequences frame by frame and checks when they run, resume and end. Steps
// records its progress in log, so a test can tell how far a body got by counting entries after
// Frames. SequenceTest supplies one Steps component per test, and StartSequence hands its
// coroutine to the engine. Once the owner is destroyed its log is no longer there to read, so
// those checks ask the engine how many sequences still run.
class Steps : public Behaviour {
public:
    std::vector<std::string> log;
    Sequence WaitZero() {
        log.push_back("a");
        co_await WaitSeconds(0);
        log.push_back("b");
    }
    Sequence WaitLong(double s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("end");
    }
    Sequence Fails() {
        co_await NextFrame();
        throw std::runtime_error("sequence fault");
    }
    Sequence Forever() {
        for (;;) {
            // Logs before it waits, so starting it gives one entry at once and every resumed frame
            // adds one more.
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

class SequenceTest : public testing_support::EngineTest {
protected:
    Steps& steps() {
        // Creates the object on first use and keeps the pointer, which must not be followed after
        // the object has been destroyed.
        if (!s_) s_ = &GameObject::Create("S").AddComponent<Steps>();
        return *s_;
    }
    Steps* s_ = nullptr;
};

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitAndAZeroWaitResumesNextFrame) {
    steps().StartSequence(steps().WaitZero());
    EXPECT_EQ(steps().log, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(steps().log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SequenceTest, StartedFromAHandlerInsideAFrameAlsoRunsAtOnce) {
    struct Starter : Behaviour {
        Steps* target = nullptr;
        void OnFrame(float) override {
            // Clearing target keeps the second frame from starting another sequence, which would
            // add a second "a".
            if (target) { target->StartSequence(target->WaitZero()); target = nullptr; }
        }
    };
    auto& st = GameObject::Create("X").AddComponent<Starter>();
    st.target = &steps();
    Frames(1);  // Starter starts and steps in this frame, starting the sequence
    EXPECT_EQ(steps().log, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(steps().log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SequenceTest, WaitOfOneAndAHalfSecondsTakesNinetyFramesAtSixtyHertz) {
    steps().StartSequence(steps().WaitLong(1.5));
    // 1.5 s at 60 frames a second is 90 frames, so after 89 the log still holds just "begin".
    Frames(89);
    EXPECT_EQ(steps().log.size(), 1u);
    Frames(1);
    EXPECT_EQ(steps().log.back(), "end");
}

TEST_F(SequenceTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    steps().StartSequence(steps().Forever());
    Frames(2);
    size_t ticks = steps().log.size();
    steps().gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(steps().log.size(), ticks);
    steps().gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(steps().log.size(), ticks);  // deactivation ended it for good
    steps().StartSequence(steps().Forever());
    e().Destroy(&steps().gameObject());
    Frames(1);
    EXPECT_EQ(EngineInternals::Sequences(e()).running(), 0u);
}

TEST_F(SequenceTest, DisablingTheBehaviourAloneDoesNotStopIt) {
    steps().StartSequence(steps().Forever());
    steps().SetEnabled(false);
    Frames(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(steps().log.size(), 3u);
}

TEST_F(SequenceTest, AnExceptionIsLoggedAndEndsOnlyThatSequence) {
    steps().StartSequence(steps().Fails());
    steps().StartSequence(steps().Forever());
    // The first frame raises the fault; the second shows that Forever still gets its turn
    // afterwards.
    Frames(2);
    EXPECT_TRUE(log::Contains("sequence fault"));
    EXPECT_EQ(EngineInternals::Sequences(e()).running(), 1u);
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
    steps().gameObject().SetActive(false);
    steps().StartSequence(steps().WaitZero());
    EXPECT_TRUE(steps().log.empty());
    EXPECT_TRUE(log::Contains("cannot start"));
}

}  // namespace
