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
    e().scenes().LoadScene("second");
    Frames(1);
    EXPECT_FALSE(entry);
    // The frame runs first (the entry starts and steps), then the scene step replaces the scene.
    EXPECT_EQ(testing_support::Journal(),
              (std::vector<std::string>{"entry:Start", "entry:Frame", "entry:Disable", "entry:Destroy"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Camera/Eye"), nullptr);
    EXPECT_EQ(e().scenes().activeScene().name(), "second");
}

TEST_F(Scenes, BackgroundLoadCompletesInTheSecondSceneStepAndFiresTheEventOnce) {
    std::vector<std::string> loaded;
    e().scenes().AddSceneLoaded({}, [&](Scene& s) { loaded.push_back(s.name()); });
    auto op = e().scenes().LoadSceneAsync("second");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Lobby"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
}

TEST_F(Scenes, MissingSceneIsLoggedAndNothingChanges) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("first"));
    EXPECT_EQ(e().scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_TRUE(log::Contains("scene 'nowhere' cannot be loaded"));
    EXPECT_FALSE(e().scenes().LoadSceneNow("nowhere"));
    EXPECT_EQ(e().scenes().activeScene().name(), "first");
}

TEST_F(Scenes, ListenerWithADestroyedOwnerIsNotCalled) {
    GameObject& owner = GameObject::Create("Owner");
    int calls = 0;
    e().scenes().AddSceneLoaded(Ref<Object>(&owner), [&](Scene&) { ++calls; });
    e().scenes().LoadSceneNow("first");  // the owner goes with the old scene
    EXPECT_EQ(calls, 0);
}

}  // namespace
