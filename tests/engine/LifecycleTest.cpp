// The behaviour lifecycle and the frame order, as written down in engine/core/Component.h and
// engine/core/Engine.h.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class Lifecycle : public testing_support::EngineTest {
protected:
    // The journal outlives each test, so it is emptied before the body runs and the expected lists
    // can be exact.
    Lifecycle() { Journal().clear(); }
    // Gives the object a Recorder whose own label marks its entries. The whole journal is emptied
    // on the way, so a test that calls this twice loses whatever was logged before the second
    // call.
    Recorder& Add(GameObject& g, const std::string& label) {
        auto& r = g.AddComponent<Recorder>();
        Journal().clear();  // AddComponent already logged create/enable under the default label
        r.label = label;
        return r;
    }
};

TEST_F(Lifecycle, HelloWorld_CreatedEnabledThenStartedOnTheNextFrameBeforeItsFirstStep) {
    GameObject& g = GameObject::Create("A");
    auto& r = g.AddComponent<Recorder>();
    // On an active object Create and Enable run inside AddComponent, before any frame; Start waits
    // for the frame and comes just before the first OnFrame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Create", "r:Enable"}));
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Create", "r:Enable", "r:Start", "r:Frame"}));
    EXPECT_EQ(r.frames, 1);
    g.SetActive(false);
    e().Destroy(&g);
    Frames(1);
    EXPECT_EQ(Journal().back(), "r:Destroy");
    // The object was already switched off before it was destroyed. Disable directly followed by
    // Destroy shows that destroying it does not disable it a second time.
    EXPECT_EQ(Journal()[Journal().size() - 2], "r:Disable");
}

TEST_F(Lifecycle, BehaviourAddedDuringAFrameStartsOnTheFollowingFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void OnFrame(float) override {
            if (spawned) return;
            // The flag limits the spawner to one recorder; without it the second frame would add
            // another.
            spawned = true;
            auto& r = gameObject().AddComponent<Recorder>();
            r.label = "late";
        }
    };
    GameObject& g = GameObject::Create("A");
    g.AddComponent<Spawner>();
    Frames(1);  // Spawner starts and adds the recorder inside its OnFrame
    // This drops the recorder's Create and Enable entries, which were logged during AddComponent,
    // before its label became "late".
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late:Start", "late:Frame"}));
}

TEST_F(Lifecycle, InactiveParentDefersCreationUntilActivated) {
    GameObject& parent = GameObject::Create("P");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    // With an inactive parent, AddComponent does not run Create yet. The label is therefore set in
    // time, and the later entry reads "c:Create" and not the default "r:Create".
    child.AddComponent<Recorder>().label = "c";
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c:Create", "c:Enable"}));
}

TEST_F(Lifecycle, EnabledFollowsOwnFlagAndEveryParent) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    b.transform().SetParent(&a.transform());
    Recorder& r = Add(b, "b");
    r.SetEnabled(false);
    a.SetActive(false);
    r.SetEnabled(true);  // still inactive through its parent
    a.SetActive(true);
    b.SetActive(false);
    // Only changes of the combined state are logged. Switching the recorder off gives the first
    // Disable; A going inactive and the recorder's flag going back on change nothing; A becoming
    // active gives Enable; B going inactive gives the last Disable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b:Disable", "b:Enable", "b:Disable"}));
    EXPECT_FALSE(r.isActiveAndEnabled());
}

TEST_F(Lifecycle, DisabledBehaviourNeverStartsOrStepsUntilEnabled) {
    GameObject& g = GameObject::Create("A");
    Recorder& r = Add(g, "x");
    r.SetEnabled(false);
    Frames(3);
    // Three frames pass without Start or Frame. Start is put off, not lost: it comes in the first
    // frame after the behaviour is enabled.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x:Disable"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x:Disable", "x:Enable", "x:Start", "x:Frame"}));
}

TEST_F(Lifecycle, ABehaviourThatStartsOffWaitsUntilADocumentOrTheGameSwitchesItOn) {
    // Both objects carry the same component type, and only the second document entry sets
    // "enabled", so any difference in the journal comes from that field.
    WriteAsset("Scenes/dormant.json", R"({"objects": [
        {"name": "Quiet", "components": [{"type": "Dormant", "label": "quiet"}]},
        {"name": "Awake", "components": [{"type": "Dormant", "label": "awake", "enabled": true}]}]})");
    ASSERT_TRUE(e().scenes().LoadSceneNow("dormant"));
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake:Enable", "awake:Frame"}));
    GameObject* quiet = GameObject::Find("Quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->GetComponent<testing_support::Dormant>()->enabled());
    // A copy keeps the switch of its original, on or off.
    Journal().clear();
    GameObject& quietCopy = Instantiate(*quiet);
    GameObject& awakeCopy = Instantiate(*GameObject::Find("Awake"));
    EXPECT_FALSE(quietCopy.GetComponent<testing_support::Dormant>()->enabled());
    EXPECT_TRUE(awakeCopy.GetComponent<testing_support::Dormant>()->enabled());
    // Only the copy of Awake logs Enable; the copy of Quiet is made without any entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake:Enable"}));
    quiet->GetComponent<testing_support::Dormant>()->SetEnabled(true);
    EXPECT_EQ(Journal().back(), "quiet:Enable");
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesTestAbsent) {
    GameObject& g = GameObject::Create("A");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&g.transform());
    Ref<GameObject> handle(&g), childHandle(&child);
    Ref<Recorder> rec(&g.AddComponent<Recorder>());
    e().Destroy(&g);
    EXPECT_TRUE(handle);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(rec);
    // Going through a handle whose object is gone throws, so code that may outlive the object
    // should test the handle first.
    EXPECT_THROW(handle->name(), MissingObjectError);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsScaledTime) {
    GameObject& g = GameObject::Create("A");
    Ref<GameObject> h(&g);
    e().Destroy(&g, 0.5f);
    // The delay runs out on the 30th frame that counts, which fits a step of 1/60 s: 30/60 is 0.5.
    // The 60 frames at time scale 0 add nothing to it, so one more frame at normal scale is
    // enough.
    Frames(29);
    EXPECT_TRUE(h);
    e().time().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(h);
    e().time().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject& g = GameObject::Create("A");
    Recorder& r = Add(g, "x");
    Ref<Recorder> h(&r);
    e().Destroy(&r);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
    // The request is made before the frame, yet the recorder still starts and steps in it; Disable
    // and Destroy follow at its end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x:Start", "x:Frame", "x:Disable", "x:Destroy"}));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void OnFrame(float) override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T").AddComponent<Thrower>();
    // The second behaviour shows that an exception in one hook does not keep others from stepping,
    // in this frame or the next.
    Recorder& r = Add(GameObject::Create("R"), "after");
    Frames(2);
    EXPECT_EQ(r.frames, 2);
    EXPECT_TRUE(log::Contains("OnFrame of "));
    EXPECT_TRUE(log::Contains("'T'"));
    EXPECT_TRUE(log::Contains("boom"));
}

TEST_F(Lifecycle, QuitCallsOnApplicationQuitOnce) {
    struct Quitter : Behaviour {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto& q = GameObject::Create("Q").AddComponent<Quitter>();
    e().Quit();
    e().Quit();
    // No frame runs between Quit and this check, so the hook is called inside Quit itself, and the
    // second request does not repeat it.
    EXPECT_EQ(q.quits, 1);
    EXPECT_TRUE(e().quitRequested());
}

}  // namespace
