// The queue of behaviours waiting for OnStart, which is worked in place every frame: behaviours
// added during OnStart, and disabled ones that wait (possibly for long) until they are enabled.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class StartQueue : public testing_support::EngineTest {
protected:
    StartQueue() { Journal().clear(); }
    static std::vector<std::string> Starts() {
        std::vector<std::string> out;
        for (const auto& line : Journal())
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ":Start") == 0) out.push_back(line);
        return out;
    }
};

TEST_F(StartQueue, AddedDuringOnStartStartsNextFrameAndDisabledOnesWaitTheirTurn) {
    struct Spawner : Behaviour {
        void OnStart() override { gameObject().AddComponent<Recorder>().label = "spawned"; }
    };
    GameObject& g = GameObject::Create("A");
    auto& waiting = g.AddComponent<Recorder>();
    waiting.label = "waiting";
    waiting.SetEnabled(false);
    g.AddComponent<Spawner>();
    auto& plain = g.AddComponent<Recorder>();
    plain.label = "plain";
    Journal().clear();

    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"plain:Start"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"spawned:Start"}));
    Journal().clear();
    Frames(5);
    EXPECT_TRUE(Starts().empty()) << "a disabled behaviour does not start";
    waiting.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"waiting:Start"}));
    Journal().clear();
    Frames(1);
    EXPECT_TRUE(Starts().empty()) << "each starts once";
}

}  // namespace
