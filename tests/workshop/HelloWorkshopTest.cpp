// The workshop's "hello world": one level of two boards, from entry to the level's end. The player
// holds GO while the board slides under the press and lets go before the worker's right hand
// comes under it; each new board waits for GO again. Start here to see how the workshop tests
// drive a level.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "engine/core/Transform.h"
#include "support/WorkshopFixture.h"
#include "workshop/Game.h"
#include "workshop/Punch.h"

namespace {

class HelloWorkshop : public testing_support::WorkshopTest {};

TEST_F(HelloWorkshop, HoldingGoPunchesTwoBoardsAndEndsTheLevel) {
    Boards("1,1");
    Start();
    EnterLevel();  // the lobby window says so as it opens
    ASSERT_NE(press(), nullptr);
    EXPECT_EQ(game().cubeCount, 2);
    Begin();  // the workshop window starts the level at once
    EXPECT_TRUE(game().GetIsRun());
    bool holding = false;
    ASSERT_TRUE(Until([&] {
        CommonData& shared = CommonData::Instance();
        float hand = game().Hand_R->transform().position().x;
        bool handNear = hand < 0.6f;
        if (!holding && !handNear && shared.is_click && shared.is_click_go) {
            HoldGo();
            holding = true;
        } else if (holding && handNear) {
            ReleaseGo();
            holding = false;
        }
        return Sent(CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER) > 0;
    }, 30.0));
    EXPECT_EQ(Sent(CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER), 1);
    EXPECT_FALSE(game().GetIsRun());
    // About seven punches a board, each counting 2 pieces; no hand was hit.
    EXPECT_GE(Sent(CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT), 12);
    EXPECT_EQ(Sent(CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD), 0);
    EXPECT_EQ(Sent(CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE), 1);
}

}  // namespace
