// The controller's human side: the worker's hands, blood, obstacle stops, effects and the idle
// hint, and the blocking rules that keep a level from locking up.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/WorkshopFixture.h"
#include "ui/UIManager.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"
#include "workshop/Punch.h"

namespace {

using Id = CLIENT_NOTIFI_ID;
using Quillon::Logic::Game;

class Hands : public testing_support::WorkshopTest {
protected:
    void Ready(const std::string& boards = "1,1", int clickMove = 1) {
        Boards(boards, clickMove);
        Start();
        EnterLevel();
        Begin();
        Frames(1);
        ClearSent();
    }
    CommonData& shared() { return CommonData::Instance(); }
    glm::vec3 HandR() { return game().Hand_R->transform().position(); }
    glm::vec3 HandL() { return game().Hand_L->transform().position(); }
};

TEST_F(Hands, AHandHitBlocksGoAndTheBoardForExactlyThreeSeconds) {
    Ready();
    double hit = Now();
    Send(Id::WORKSHOP_TOBLOOD);
    EXPECT_TRUE(game().new_rightblood->activeSelf());
    EXPECT_FALSE(shared().is_click);
    EXPECT_FALSE(game().is_mouse_move);
    EXPECT_FALSE(press()->is_run_brush);
    Seconds(0.5);
    EXPECT_FALSE(game().new_rightblood->activeSelf());  // shown half a second
    ASSERT_TRUE(Until([&] { return shared().is_click; }, 5.0));
    EXPECT_NEAR(Now() - hit, 3.0, 1e-6);
    EXPECT_TRUE(game().is_mouse_move);
}

TEST_F(Hands, PausingLengthensTheBlockInRealTimeOnly) {
    Ready();
    Send(Id::WORKSHOP_TOBLOOD);
    e().time().SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_FALSE(shared().is_click);
    e().time().SetTimeScale(1.0f);
    Seconds(3.0);
    EXPECT_TRUE(shared().is_click);
}

TEST_F(Hands, AHandHitFiresTheFlinchOnTheHandAndItsColour) {
    Ready();
    // The hands ride on the board: find them through the controller.
    engine::Transform& right = game().Hand_R->transform();
    auto* hand = right.Find("hand_2/shou_you")->gameObject().GetComponent<engine::Animator>();
    auto* colour = right.Find("hand_2/shou_you/shou_youColor")->gameObject().GetComponent<engine::Animator>();
    Send(Id::WORKSHOP_TOBLOOD);
    EXPECT_TRUE(hand->IsTriggerSet("zhong"));
    EXPECT_TRUE(colour->IsTriggerSet("zhong"));
}

TEST_F(Hands, AnObstacleStopsThePressAndItsAnimationRunsForThePunchStopTime) {
    Ready();
    auto* jam = Workshop("PressFrame/Carriage/JamLamp")->GetComponent<engine::Animator>();
    HoldGo();
    Send(Id::WORKSHOP_HINDER_ANIM);
    EXPECT_FALSE(press()->is_run_brush);
    EXPECT_TRUE(jam->enabled());
    EXPECT_FALSE(shared().is_click);
    EXPECT_TRUE(game().is_mouse_move);  // the board is not stopped by an obstacle
    Seconds(1.5 - 1.0 / 60.0);
    EXPECT_TRUE(jam->enabled());
    EXPECT_FALSE(shared().is_click);
    Seconds(1.0 / 60.0);
    EXPECT_FALSE(jam->enabled());
    EXPECT_TRUE(shared().is_click);
}

TEST_F(Hands, AnObstacleStopThatEndsDuringTheNextBoardsEntranceDoesNotUnblockIt) {
    Ready("1,1,1");
    Send(Id::WORKSHOP_HINDER_ANIM);
    Seconds(1.2);
    Send(Id::WORKSHOP_GAME_REFRESH, 1);  // the board changes 0.3 s before the obstacle stop ends
    Frames(1);
    Seconds(0.4);  // the obstacle's SetBool would come now
    EXPECT_FALSE(shared().is_click);
    EXPECT_FALSE(game().is_mouse_move);
    EXPECT_TRUE(game().blocks() & Game::kBlockEntrance);
    // ...until the left hand has reached the new board: change 0.6 s + left hand 0.35 s.
    ASSERT_TRUE(Until([&] { return shared().is_click; }, 2.0));
    EXPECT_TRUE(game().is_mouse_move);
}

TEST_F(Hands, ABoardChangeNeverEndsABloodBlockEarly) {
    Ready("1,1,1");
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    Frames(1);
    Seconds(0.5);
    Send(Id::WORKSHOP_TOBLOOD);  // a hand hit during the entrance
    Seconds(0.6);  // SetHandPos comes meanwhile: the entrance is over, the blood is not
    EXPECT_FALSE(game().blocks() & Game::kBlockEntrance);
    EXPECT_FALSE(shared().is_click);
    EXPECT_FALSE(game().is_mouse_move);
    Seconds(2.5);
    EXPECT_TRUE(shared().is_click);
}

TEST_F(Hands, TheRightHandStaysPutWhileTheBoardStepsARow) {
    StageGeometry(10, 3);
    Ready();
    glm::vec3 before = HandR();
    shared().IsCanMove = true;
    Send(Id::WORKSHOP_VERTICAL_M0VE);  // a 0.1 s row step toward -z, announced
    EXPECT_EQ(Sent(Id::WORKSHOP_UP_M0VE), 1);
    Seconds(0.05);
    EXPECT_GT(glm::distance(HandR(), before), 0.05f);  // carried along for half the move
    Seconds(0.05);  // the 0.05 s tween back, starting at 0.05 s, has brought it back
    EXPECT_LT(glm::distance(HandR(), before), 0.01f);  // but for the plate's last step
    Seconds(0.05);  // and the hand takes hold of the board again where it stands
    EXPECT_NEAR(glm::distance(HandR(), before), 0.0f, 1e-4f);
}

TEST_F(Hands, EveryPlacementPutsAHandBackAtItsRestingHeightDepthAndTurn) {
    Ready("1,1,1");
    glm::vec3 restR = HandR();
    glm::quat turnR = game().Hand_R->transform().rotation();
    // Knock the hands about, as a turn or row step would carry them.
    game().Hand_R->transform().SetPosition(restR + glm::vec3(0, 0.3f, 0.4f));
    game().Hand_R->transform().SetEulerAngles({0, 180, 0});
    game().Hand_L->transform().SetPosition(HandL() + glm::vec3(0, 0.2f, -0.4f));
    glm::vec3 restL = HandL() - glm::vec3(0, 0.2f, -0.4f);
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    Frames(1);
    Seconds(1.2);
    EXPECT_NEAR(HandR().y, restR.y, 1e-4f);
    EXPECT_NEAR(HandR().z, restR.z, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(game().Hand_R->transform().rotation(), turnR)), 1.0f, 1e-4f);
    EXPECT_NEAR(HandL().y, restL.y, 1e-4f);
    EXPECT_NEAR(HandL().z, restL.z, 1e-4f);
    // And on the board's anchors.
    EXPECT_NEAR(HandR().x, mover()->transform().Find("RightHand")->position().x, 1e-3f);
    EXPECT_NEAR(HandL().x, mover()->transform().Find("LeftHand")->position().x, 1e-3f);
}

TEST_F(Hands, NearTheHandAPunchPlaysTheWhoaAndAHandEffect) {
    Ready();
    glm::vec3 board = game().goOriginPanel->transform().position();
    float anchor = mover()->transform().Find("RightHand")->position().x;
    game().goOriginPanel->transform().SetPosition(board - glm::vec3(anchor - 0.5f, 0, 0));  // hand 0.5 away
    game().SetHandPosR();
    game().CreateNewCollider();
    EXPECT_EQ(Played("Whoa"), 1);
    EXPECT_EQ(SentArgs(Id::WORKSHOP_COLLIDER), std::vector<std::string>{"1"});
    game().goOriginPanel->transform().SetPosition(board);  // far from the hand again
    game().SetHandPosR();
    game().CreateNewCollider();
    EXPECT_EQ(Played("Whoa"), 1);
}

TEST_F(Hands, EffectsAreDestroyedAfterTheirTime) {
    Ready();
    auto count = [&](const std::string& prefix) {
        int n = 0;
        for (engine::GameObject* g : e().scenes().activeScene().roots()) n += g->name().rfind(prefix, 0) == 0;
        return n;
    };
    Send(Id::WORKSHOP_COLLIDER, 0);
    Send(Id::WORKSHOP_LIHUA_VFX);
    Frames(1);
    EXPECT_EQ(count("VFX_Miss"), 1);
    EXPECT_EQ(count("VFX_LiHua"), 1);
    EXPECT_EQ(count("VFX_Star"), 1);
    Seconds(0.8);
    EXPECT_EQ(count("VFX_Miss"), 0);
    EXPECT_EQ(count("VFX_LiHua"), 1);
    Seconds(0.2);
    EXPECT_EQ(count("VFX_LiHua"), 0);
    EXPECT_EQ(count("VFX_Star"), 0);
}

class IdleHint : public Hands {
protected:
    bool HintOpen() { return Quillon::Core::UIManager::Instance().CheckWndOpened("HoldToPlayWnd"); }
};

TEST_F(IdleHint, OpensOncePerNewBoardThatGetsNoGoInClickToMoveMode) {
    Ready("1,1,1", 1);
    Send(Id::WORKSHOP_GAME_REFRESH, 1);  // as if the board had passed: arms the check
    game().isOpenCheck = true;
    game().lasterTime = Now();
    Seconds(5.0);
    EXPECT_FALSE(HintOpen());
    Seconds(0.1);
    EXPECT_TRUE(HintOpen());
    EXPECT_FALSE(game().isOpenCheck);
    Quillon::Core::UIManager::Instance().CloseWndBy("HoldToPlayWnd");
    Seconds(10.0);
    EXPECT_FALSE(HintOpen());  // once for this board
}

TEST_F(IdleHint, NeverOpensWithoutClickToMoveOrOutsidePlay) {
    Ready("1,1,1", 0);
    game().isOpenCheck = true;
    game().lasterTime = Now();
    Seconds(10.0);
    EXPECT_FALSE(HintOpen());
    ResetEngine();
    MakeEngine();
    Ready("1", 1);
    Send(Id::WORKSHOP_GAME_REFRESH, 1);  // the last board: the level ends
    game().isOpenCheck = true;  // even armed, the level is over
    game().lasterTime = Now();
    Seconds(10.0);
    EXPECT_FALSE(HintOpen());
}

TEST_F(IdleHint, HoldingGoOnTheNewBoardKeepsTheHintAway) {
    Ready("1,1,1", 1);
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    game().isOpenCheck = true;
    game().lasterTime = Now();
    Seconds(2.0);
    shared().can_move = true;  // GO held
    Seconds(10.0);
    EXPECT_FALSE(HintOpen());
}

}  // namespace
