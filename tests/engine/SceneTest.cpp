// Scene loads: replacing the scene, objects that survive, background loads and the loaded event.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

using namespace engine;

namespace {

class Scenes : public testing_support::EngineTest {
protected:
    // Both documents are written before each test body. A scene is loaded by its file name without
    // the folder and the extension, so Scenes/first.json is "first".
    Scenes() {
        WriteAsset("Scenes/first.json", R"({"objects": [{"name": "Entry", "components": [{"type": "Recorder", "label": "entry"}]}]})");
        WriteAsset("Scenes/second.json", R"({"objects": [{"name": "Lobby"}, {"name": "Camera", "children": [{"name": "Eye"}]}]})");
    }
};

TEST_F(Scenes, LoadingReplacesTheSceneAndKeepsSurvivingObjects) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("first"));
    EXPECT_EQ(e().scenes().activeScene().name(), "first");
    GameObject& keeper = GameObject::Create("Keeper");
    e().DontDestroyOnLoad(keeper);
    Ref<GameObject> entry(GameObject::Find("Entry"));
    ASSERT_TRUE(entry);
    testing_support::Journal().clear();
    // LoadScene only records the request. The old scene is still there when the next frame begins,
    // unlike with LoadSceneNow, which is finished when it returns.
    e().scenes().LoadScene("second");
    Frames(1);
    EXPECT_FALSE(entry);
    // The frame runs first (the entry starts and steps), then the scene step replaces the scene.
    EXPECT_EQ(testing_support::Journal(),
              (std::vector<std::string>{"entry:Start", "entry:Frame", "entry:Disable", "entry:Destroy"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // Find also accepts a path through the parents, here Eye below Camera.
    EXPECT_NE(GameObject::Find("Camera/Eye"), nullptr);
    EXPECT_EQ(e().scenes().activeScene().name(), "second");
}

TEST_F(Scenes, BackgroundLoadCompletesInTheSecondSceneStepAndFiresTheEventOnce) {
    std::vector<std::string> loaded;
    // The empty first argument means the listener has no owner, so it does not depend on any
    // object staying alive.
    e().scenes().AddSceneLoaded({}, [&](Scene& s) { loaded.push_back(s.name()); });
    auto op = e().scenes().LoadSceneAsync("second");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Frames(1);
    // After the first frame the load is half done and none of its objects can be found; they
    // appear together with isDone in the second.
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Lobby"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
    // The extra frames would expose an event that fires again after the load is complete.
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
}

TEST_F(Scenes, MissingSceneIsLoggedAndNothingChanges) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("first"));
    // A missing document is noticed at the call itself: there is no operation to wait for, and the
    // active scene stays.
    EXPECT_EQ(e().scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_TRUE(log::Contains("scene 'nowhere' cannot be loaded"));
    EXPECT_FALSE(e().scenes().LoadSceneNow("nowhere"));
    EXPECT_EQ(e().scenes().activeScene().name(), "first");
}

// Whoever waits for a scene hears when it cannot come: missing, unreadable, or not buildable.
TEST_F(Scenes, EveryWayALoadFailsReachesTheFailureListenersWithTheReason) {
    // This text ends inside the array, so it cannot be parsed. The next one is valid JSON and
    // fails only when its unknown component type has to be built.
    WriteAsset("Scenes/unreadable.json", R"({"objects": [)");
    WriteAsset("Scenes/unbuildable.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    std::vector<std::string> failed;
    e().scenes().AddSceneLoadFailed({}, [&](const std::string& name, const std::string& error) {
        failed.push_back(name + ": " + error);
    });
    EXPECT_EQ(e().scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_FALSE(e().scenes().LoadSceneNow("unreadable"));
    auto op = e().scenes().LoadSceneAsync("unbuildable");
    Frames(2);
    // A failed load also ends as done, so isDone alone does not tell that the scene arrived; the
    // failure listener does.
    EXPECT_TRUE(op->isDone());
    // The three failures arrive in the order of the calls. A missing or unreadable document is
    // reported as "cannot be loaded", one that was read but could not be built as "is broken".
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_NE(failed[0].find("nowhere: cannot be loaded: there is no Scenes/nowhere document"), std::string::npos);
    EXPECT_NE(failed[1].find("unreadable: cannot be loaded: "), std::string::npos) << failed[1];
    EXPECT_NE(failed[1].find("unreadable.json: line 1"), std::string::npos) << failed[1];
    EXPECT_NE(failed[2].find("unbuildable: is broken: "), std::string::npos) << failed[2];
    EXPECT_NE(failed[2].find("unknown component type \"Nope\""), std::string::npos) << failed[2];
    EXPECT_EQ(log::Matching("scene 'unbuildable' is broken").size(), 1u);  // logged once
    e().scenes().LoadSceneNow("first");
    EXPECT_EQ(failed.size(), 3u);  // a load that works is no failure
}

TEST_F(Scenes, ListenerWithADestroyedOwnerIsNotCalled) {
    GameObject& owner = GameObject::Create("Owner");
    int calls = 0;
    // The owner belongs to the scene that is about to be replaced. It is already gone when the
    // loaded event is sent, so the listener is skipped and the count stays at 0.
    e().scenes().AddSceneLoaded(Ref<Object>(&owner), [&](Scene&) { ++calls; });
    e().scenes().LoadSceneNow("first");  // the owner goes with the old scene
    EXPECT_EQ(calls, 0);
}

}  // namespace
