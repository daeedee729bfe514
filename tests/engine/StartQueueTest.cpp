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

// The start and frame phases skip what cannot run without visiting it; whatever switches a
// waiting behaviour on (another's OnStart or OnFrame, its object coming up), it still starts on
// the next frame and steps after, also once the update list has been packed.
TEST_F(StartQueue, WaitingBehavioursSwitchedOnFromAnywhereStartAndStep) {
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    auto& byObject = hidden.AddComponent<Recorder>();
    byObject.label = "byObject";
    GameObject& g = GameObject::Create("G");
    auto& byStart = g.AddComponent<Recorder>();
    byStart.label = "byStart";
    byStart.SetEnabled(false);
    auto& byFrame = g.AddComponent<Recorder>();
    byFrame.label = "byFrame";
    byFrame.SetEnabled(false);
    struct Switcher : Behaviour {
        Behaviour* onStart = nullptr;
        Behaviour* onFrame = nullptr;
        int frames = 0;
        void OnStart() override { onStart->SetEnabled(true); }
        void OnFrame(float) override {
            if (++frames == 3) onFrame->SetEnabled(true);
        }
    };
    // Many short-lived behaviours, so that destroying them packs the update list.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 100; ++i) {
        crowd.push_back(&GameObject::Create("Crowd"));
        crowd.back()->AddComponent<Recorder>().label = "crowd";
    }
    auto& switcher = g.AddComponent<Switcher>();
    switcher.onStart = &byStart;
    switcher.onFrame = &byFrame;
    Frames(1);
    for (GameObject* c : crowd) e().Destroy(c);
    Journal().clear();

    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"byStart:Start"})) << "switched on in the start phase: the next frame";
    Frames(2);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"byStart:Start", "byFrame:Start"}));
    hidden.SetActive(true);
    Frames(1);
    EXPECT_EQ(Starts().back(), "byObject:Start");
    const int before = byFrame.frames;
    Frames(4);
    EXPECT_EQ(byFrame.frames, before + 4);
    EXPECT_EQ(byObject.frames, 5) << "started and stepped in the frame it came up, then four more";
    byObject.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(byObject.frames, 5) << "a switched-off behaviour does not step";
    byObject.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(byObject.frames, 6);
}

}  // namespace
