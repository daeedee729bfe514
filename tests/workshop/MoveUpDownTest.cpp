// The up-and-down mover: from rest it runs down first, turns at the two heights, calls its agent
// at every bottom, and a second SetDir() sends it up to rest. 10 units/s at 60 frames a second
// is 1/6 of a unit a frame.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "workshop/MoveUpDown.h"

namespace {

using Quillon::Logic::MoveUpDown;

class MoveUpDownTest : public testing_support::EngineTest {
protected:
    MoveUpDownTest() {
        engine::GameObject& g = engine::GameObject::Create("Plunger");
        g.transform().SetLocalEulerAngles({-90, 0, 0});  // its forward axis points up
        g.transform().SetPosition({0, 2.0f, 0});
        mover = &g.AddComponent<MoveUpDown>();
        mover->SetAgent([this] { ++agentCalls; });
        Frames(1);
    }
    float Y() { return mover->transform().position().y; }
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    MoveUpDown* mover = nullptr;
    int agentCalls = 0;
};

TEST_F(MoveUpDownTest, FromRestItOscillatesDownFirstAndASecondSetDirBringsItUpToRest) {
    Frames(5);
    EXPECT_FLOAT_EQ(Y(), 2.0f);  // at rest
    mover->SetDir();
    EXPECT_EQ(mover->dir(), MoveUpDown::Dir_Down);
    Frames(1);
    EXPECT_LT(Y(), 2.0f);  // down first
    ASSERT_GT(FramesUntil([&] { return agentCalls == 1; }), 0);
    EXPECT_LT(Y(), 0.9f);
    EXPECT_EQ(mover->dir(), MoveUpDown::Dir_Up);
    ASSERT_GT(FramesUntil([&] { return mover->dir() == MoveUpDown::Dir_Down; }), 0);
    EXPECT_GT(Y(), 2.5f);
    EXPECT_EQ(agentCalls, 1);  // the top calls nothing
    ASSERT_GT(FramesUntil([&] { return agentCalls == 2; }), 0);

    Frames(2);  // on the way up again
    mover->SetDir();
    EXPECT_EQ(mover->dir(), MoveUpDown::Dir_Reset);
    mover->SetDir();  // a further SetDir while going back changes nothing
    EXPECT_EQ(mover->dir(), MoveUpDown::Dir_Reset);
    ASSERT_GT(FramesUntil([&] { return mover->dir() == MoveUpDown::Dir_None; }), 0);
    float rest = Y();
    EXPECT_GT(rest, 2.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), rest);
    EXPECT_EQ(agentCalls, 2);
}

TEST_F(MoveUpDownTest, ASecondSetDirDuringTheDownRunTurnsItUpWithoutCallingTheAgent) {
    mover->SetDir();
    Frames(3);
    mover->SetDir();
    ASSERT_GT(FramesUntil([&] { return mover->dir() == MoveUpDown::Dir_None; }), 0);
    EXPECT_GT(Y(), 2.5f);
    EXPECT_EQ(agentCalls, 0);
}

TEST_F(MoveUpDownTest, NothingMovesWhileTheGameIsPaused) {
    mover->SetDir();
    Frames(2);
    float y = Y();
    e().time().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_EQ(mover->dir(), MoveUpDown::Dir_Down);
}

}  // namespace
