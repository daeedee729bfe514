// One frame runs its steps in the documented order: frame steps, timed calls, sequences,
// tweens, end of frame, destroys, scene activation, destroys again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> order;

class Probe : public Behaviour {
public:
    void OnStart() override {
        order.push_back("start");
        Invoke("Timed", 0.0f, [] { order.push_back("timed"); });
        StartSequence(Run());
        engine().tweens().Float(Ref<Object>(this), [this] { return v; }, [this](float x) {
            v = x;
            order.push_back("tween");
        }, 1.0f, 10.0f);
    }
    void OnFrame(float) override { order.push_back("frame"); }
    Sequence Run() {
        co_await NextFrame();
        order.push_back("sequence");
        co_await EndOfFrame();
        order.push_back("end-of-frame");
    }
    float v = 0;
};

class Doomed : public Behaviour {
    void OnDestroy() override { order.push_back("destroy"); }
};

class FrameOrder : public testing_support::EngineTest {};

TEST_F(FrameOrder, StepsRunInTheDocumentedOrder) {
    order.clear();
    WriteAsset("Scenes/next.json", R"({"objects": [{"name": "N"}]})");
    GameObject& g = GameObject::Create("P");
    g.AddComponent<Probe>();
    e().DontDestroyOnLoad(g);
    Frames(1);  // start, frame; the timed call at 0 s is due in this frame already
    order.clear();
    GameObject& d = GameObject::Create("D");
    d.AddComponent<Doomed>();
    e().Destroy(&d);
    e().scenes().AddSceneLoaded({}, [](Scene& s) { order.push_back("scene " + s.name()); });
    e().scenes().LoadScene("next");
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "sequence", "tween", "end-of-frame", "destroy", "scene next"}));
}

// The scene step is followed by a second round of destroys: what a scene-loaded handler
// destroys is gone in the same frame, before anything is drawn.
TEST_F(FrameOrder, DestroysAskedForInTheSceneStepHappenInThatFrame) {
    order.clear();
    WriteAsset("Scenes/next.json", R"({"objects": [{"name": "N"}]})");
    GameObject& d = GameObject::Create("D");
    d.AddComponent<Doomed>();
    e().DontDestroyOnLoad(d);
    Ref<GameObject> doomed(&d);
    e().scenes().AddSceneLoaded({}, [&](Scene& s) {
        order.push_back("scene " + s.name());
        e().Destroy(doomed.get());
    });
    e().scenes().LoadScene("next");
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scene next", "destroy"}));
    EXPECT_FALSE(doomed);
}

TEST_F(FrameOrder, TimedCallAtZeroRunsInTheFrameItWasMadeAfterTheFrameSteps) {
    order.clear();
    GameObject::Create("P").AddComponent<Probe>();
    Frames(1);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "start");
    EXPECT_EQ(order[1], "frame");
    EXPECT_EQ(order[2], "timed");
}

}  // namespace
