// The shared round state: ResetForLevel, the one place the per-level fields are reset, resets
// exactly those and keeps what the game carries from one level to the next.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "support/EngineFixture.h"

namespace {

class SharedRoundState : public testing_support::EngineTest {};

TEST_F(SharedRoundState, ANewLevelResetsThePerLevelFieldsAndKeepsTheCarryOvers) {
    CommonData& shared = CommonData::Instance();
    shared.cur_addsp = 4;
    shared.is_click = false;
    shared.is_click_go = false;
    shared.Special_count = 3;
    // Carried over: the slide flag (the controller clears it at entry), the mover's turn flag,
    // the board count of sideways steps (reset per board), the board's target, the sliders.
    shared.is_handmousecube_move_left = true;
    shared.IsCanMove = false;
    shared.stage_7_count = 2;
    shared.nextpos = {1.0f, 2.0f, 3.0f};
    shared.slider_progress = 0.7f;

    shared.ResetForLevel();

    EXPECT_EQ(shared.cur_addsp, 1);
    EXPECT_TRUE(shared.is_click);
    EXPECT_TRUE(shared.is_click_go);
    EXPECT_EQ(shared.Special_count, 1);
    EXPECT_TRUE(shared.is_handmousecube_move_left);
    EXPECT_FALSE(shared.IsCanMove);
    EXPECT_EQ(shared.stage_7_count, 2);
    EXPECT_EQ(shared.nextpos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(shared.slider_progress, 0.7f);
}

}  // namespace
