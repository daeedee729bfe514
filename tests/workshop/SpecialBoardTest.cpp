// Special boards (rewards, then obstacles, along x) and the small scene behaviours: delayed
// destroy, the press shadow, the spinner.
#include <set>

#include <gtest/gtest.h>

#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "support/WorkshopFixture.h"
#include "workshop/BlobShadow.h"
#include "workshop/DelayDestroy.h"
#include "workshop/Game.h"
#include "workshop/SpecialBoard.h"
#include "workshop/TransformRotate.h"

namespace {

using Id = CLIENT_NOTIFI_ID;

// A board whose "Min" and "Max" lie at world x -1 and 2 at its start place (root at 1.1).
std::string SpecialBoardDoc(const std::string& rewardVer, const std::string& rewardVerA, const std::string& hiderVer) {
    // The three arguments are pasted in as raw JSON, so each must be a complete object. The
    // obstacle set is the last parameter although it is written first in the text.
    return R"({"name": "Stage1", "position": [1.1, 0, 0], "components": [{"type": "SpecialBoard",
        "HiderVer": )" + hiderVer + R"(, "RewardVer": )" + rewardVer + R"(, "RewardVerA": )" + rewardVerA + R"(}],
      "children": [{"name": "Min", "position": [-2.1, 0, 0]}, {"name": "Max", "position": [0.9, 0, 0]},
        {"name": "ColliderParent"},
        {"name": "Plate", "tag": "planetag", "components": [{"type": "MouseCube"},
           {"type": "BoxVolume", "size": [2.8, 0.06, 0.5], "center": [0, -0.03, 0]}],
         "children": [{"name": "RightHand", "position": [1.35, 0, 0]}, {"name": "LeftHand", "position": [-1.35, 0, 0]}]}]})";
}

const char* kNone = R"({"MaxCount": 0, "MinCount": 0})";
// MaxCount is exclusive, so a MinCount of 2 with a MaxCount of 3 gives exactly two rewards.
const char* kTwoOfTwo = R"({"MaxCount": 3, "MinCount": 2, "AllReward": ["Model/Reward/Gift", "Model/Reward/Gem"], "RewardCount": [0.3, 0.3]})";

class Special : public testing_support::WorkshopTest {
protected:
    // Works on the engine that exists at the time of the call, so a test that wants its own seed
    // must make that engine first.
    void Ready(const std::string& doc) {
        BoardModel(1, doc);
        Board(2);
        Boards("1,1");
        Start();
        EnterLevel();
        Frames(1);  // the board's first frame: rewards and obstacles go down
    }
    // The x of each placed copy whose name starts with `prefix`, in placing order.
    std::vector<float> Placed(const std::string& prefix) {
        std::vector<float> xs;
        for (engine::Transform* c : game().goOriginPanel->transform().children())
            if (c->gameObject().name().rfind(prefix, 0) == 0) xs.push_back(c->position().x);
        return xs;
    }
};

TEST_F(Special, RewardsThenObstaclesFollowOneCursorAlongTheBoard) {
    // MinCount 1 with MaxCount 2 leaves exactly one obstacle to look for behind the two rewards.
    Ready(SpecialBoardDoc(kTwoOfTwo, kNone, R"({"MaxCount": 2, "MinCount": 1})"));
    std::vector<float> rewards = Placed("Gift");
    for (float x : Placed("Gem")) rewards.push_back(x);
    // Either reward may be drawn first, so the merged positions are sorted before they are
    // compared.
    std::sort(rewards.begin(), rewards.end());
    ASSERT_EQ(rewards.size(), 2u);
    // Each reward stands 0.1 past the cursor, and the cursor then moves to its x plus its
    // RewardCount of 0.3: 0.1 leads to 0.4, and 0.5 leads to 0.8.
    EXPECT_NEAR(rewards[0], 0.1f, 1e-4f);  // max(-1, 0) + 0.1
    EXPECT_NEAR(rewards[1], 0.5f, 1e-4f);  // 0.4 + 0.1
    std::vector<float> obstacles = Placed("ZhangAiWu");
    ASSERT_EQ(obstacles.size(), 1u);
    // From the cursor at 0.8 the obstacle is 0.2 or 0.3 further on, hence the two accepted
    // positions.
    EXPECT_TRUE(std::abs(obstacles[0] - 1.0f) < 1e-4f || std::abs(obstacles[0] - 1.1f) < 1e-4f) << obstacles[0];
}

TEST_F(Special, ObstaclesPastMaxAreSkipped) {
    Ready(SpecialBoardDoc(kNone, kNone, R"({"MaxCount": 20, "MinCount": 19})"));
    std::vector<float> obstacles = Placed("ZhangAiWu");
    // Even with every gap at 0.3, six fit before 2: 0.3, 0.6 and so on up to 1.8.
    EXPECT_GE(obstacles.size(), 6u);
    for (float x : obstacles) EXPECT_LE(x, 2.0f + 1e-4f);
    EXPECT_LE(obstacles.size(), 10u);  // 19 tried, 0.2 to 0.3 apart from 0: at most 10 fit before 2
}

TEST_F(Special, ABoardGetsFromMinCountToMaxCountMinusOneRewards) {
    std::set<size_t> counts;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed is part of the engine's configuration, so each round needs a new engine and has
        // to lay the board out again from the start.
        ResetEngine();
        engine::EngineConfig config;
        config.seed = seed;
        MakeEngine(config);
        Ready(SpecialBoardDoc(R"({"MaxCount": 3, "MinCount": 0, "AllReward": ["Model/Reward/Gift", "Model/Reward/Gem"], "RewardCount": [0.3, 0.3]})",
                              kNone, kNone));
        counts.insert(Placed("Gift").size() + Placed("Gem").size());
    }
    // Comparing whole sets checks both directions: 0, 1 and 2 must each turn up within the 40
    // seeds, and 3 must not.
    EXPECT_EQ(counts, (std::set<size_t>{0, 1, 2}));
}

TEST_F(Special, APressOfCubeTypeOneUsesTheSecondRewardSet) {
    // Gem is only in the second set and Gift only in the first, so the name of the single reward
    // placed tells which set was used.
    const std::string second = R"({"MaxCount": 2, "MinCount": 1, "AllReward": ["Model/Reward/Gem"], "RewardCount": [0.3]})";
    const std::string first = R"({"MaxCount": 2, "MinCount": 1, "AllReward": ["Model/Reward/Gift"], "RewardCount": [0.3]})";
    for (int press : {1, 13}) {  // press 13 has cube_type 1
        ResetEngine();
        MakeEngine();
        BoardModel(1, SpecialBoardDoc(first, second, kNone));
        Board(2);
        Boards("1,1");
        Start();
        // The press is chosen between Start and EnterLevel. Ready leaves no gap there, which is
        // why its steps are written out in this test.
        Quillon::Core::UserManager::Instance().Owner().usedPunchId = press;
        EnterLevel();
        Frames(1);
        EXPECT_EQ(Placed("Gem").size(), press == 13 ? 1u : 0u) << press;
        EXPECT_EQ(Placed("Gift").size(), press == 13 ? 0u : 1u) << press;
    }
}

TEST_F(Special, TheSameRewardNeverFollowsItselfAcrossBoards) {
    Ready(SpecialBoardDoc(R"({"MaxCount": 3, "MinCount": 2, "AllReward": ["Model/Reward/Gift", "Model/Reward/Gem"], "RewardCount": [0.3, 0.3]})",
                          kNone, kNone));
    std::vector<std::string> order;
    // Placed would separate the two names, so the children are walked directly to keep Gift and
    // Gem in their common order.
    for (engine::Transform* c : game().goOriginPanel->transform().children()) {
        const std::string& n = c->gameObject().name();
        if (n.rfind("Gift", 0) == 0 || n.rfind("Gem", 0) == 0) order.push_back(n);
    }
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(order[0], order[1]);
    // RewIndex is held by the game, not by the board. After placing, it is the AllReward position
    // of the last reward: 0 for Gift, 1 for Gem.
    EXPECT_EQ(game().RewIndex, order[1].rfind("Gift", 0) == 0 ? 0 : 1);
}

TEST_F(Special, ASetOfOneRewardIsDrawnAgainRatherThanNeverAgain) {
    Ready(SpecialBoardDoc(R"({"MaxCount": 3, "MinCount": 2, "AllReward": ["Model/Reward/Gift"], "RewardCount": [0.3]})",
                          kNone, kNone));
    // With a single entry, a strict ban on repeats would leave nothing to draw for the second
    // reward, so here the repeat is expected.
    EXPECT_EQ(Placed("Gift").size(), 2u);
    EXPECT_EQ(game().RewIndex, 0);
}

TEST_F(Special, AskToBeBroughtInEvenWithNothingPlaced) {
    Ready(SpecialBoardDoc(kNone, kNone, kNone));
    // All three sets are empty, yet the message must still go out, and only once.
    EXPECT_EQ(Sent(Id::WORKSHOP_MOVECUBE), 1);
}

class SmallBehaviours : public testing_support::WorkshopTest {};

TEST_F(SmallBehaviours, DelayDestroyEndsItsObjectAfterTheDelayOfInitOrOfItsModel) {
    Boards("1");
    Start();
    engine::GameObject& effect = e().CreateObject("Effect");
    // The Ref turns false once the object is gone, so it can be tested after the plain reference
    // `effect` is no longer usable.
    engine::Ref<engine::GameObject> ref(&effect);
    int called = 0;
    effect.AddComponent<DelayDestroy>().Init(0.8f, [&] { ++called; });
    // Stops one sixtieth of a second short of 0.8, so the next step is the one that must end the
    // object.
    Seconds(0.8 - 1.0 / 60.0);
    EXPECT_TRUE(ref);
    Seconds(1.0 / 60.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(called, 1);
    // Placed on a model with its delay set, without Init.
    Write("Model/TestVFX/Timed.json", R"({"name": "Timed", "components": [{"type": "DelayDestroy", "delay": 0.5}]})");
    engine::Ref<engine::GameObject> timed(&engine::Instantiate(*e().resources().Load<engine::Template>("Model/TestVFX/Timed")));
    // Here the half second has run but the object still lives, because the count starts at its
    // first frame. Two more sixtieths are enough to pass the delay.
    Seconds(0.5);
    EXPECT_TRUE(timed);  // counting from its first frame
    Seconds(2.0 / 60.0);
    EXPECT_FALSE(timed);
}

TEST_F(SmallBehaviours, TheShadowTakesThePictureOfThePressInUseAtLevelEntry) {
    Boards("1");
    Start();
    engine::GameObject& shadow = e().CreateObject("PressShadow");
    auto& projector = shadow.AddComponent<engine::Projector>();
    // The material starts without a picture, so the texture found at the end must have been set by
    // the shadow behaviour.
    projector.SetSharedMaterial(std::make_shared<engine::Material>());
    shadow.AddComponent<BlobShadow>();
    // The shadow is complete before the level is entered, since entry is when it takes its
    // picture.
    EnterLevel();
    EXPECT_EQ(projector.projectedTexture(), e().resources().Load<engine::Texture>("Textures/TouYing/Star_Shadow"));
}

TEST_F(SmallBehaviours, TheSpinnerStandsStillWhileTheGameIsPaused) {
    Boards("1");
    Start();
    engine::GameObject& spinner = e().CreateObject("Spinner");
    spinner.AddComponent<TransformRotate>().Init({0, 0, 1}, 90.0f);
    Seconds(1.0);
    // At 90 degrees a second one frame turns 1.5 degrees, so a tolerance of 1.6 allows for one
    // frame more or less.
    EXPECT_NEAR(spinner.transform().eulerAngles().z, 90.0f, 1.6f);
    e().time().SetTimeScale(0.0f);
    // Read after the time scale is set to 0, so any later change would be movement during the
    // pause.
    float z = spinner.transform().eulerAngles().z;
    Seconds(1.0);
    EXPECT_NEAR(spinner.transform().eulerAngles().z, z, 1e-4f);
}

}  // namespace
