// The press head: its stroke and timed steps, how contacts become punches, misses, rewards, hand
// and obstacle hits, and the sounds, counts and vibrations they give. The fixture's press strokes
// down 0.2 s, up 0.1 s and rests 0.05 s; a punch counts 2.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/platform/Platform.h"
#include "support/WorkshopFixture.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"
#include "workshop/Punch.h"

namespace {

using Id = CLIENT_NOTIFI_ID;

class Press : public testing_support::WorkshopTest {
protected:
    // A level entered and started, the press waiting at the top.
    void Ready(const std::string& boards = "1,1") {
        Boards(boards);
        Start();
        EnterLevel();
        Begin();
        Frames(1);  // the head's first frame: it takes its row's timings
        ClearSent();
    }
    float CarriageY() { return Carriage()->transform().localPosition().y; }
    engine::Volume* HeadVolume() { return press()->gameObject().GetComponent<engine::Volume>(); }
    // Moves the board so that nothing lies under the press (the stroke touches nothing).
    void BoardAway() {
        glm::vec3 p = game().goOriginPanel->transform().position();
        game().goOriginPanel->transform().SetPosition({p.x, p.y, 5.0f});
    }
};

TEST_F(Press, StrokesDownUpAndRestsByTheRowsTimings) {
    Ready();
    BoardAway();
    CommonData& shared = CommonData::Instance();
    HoldGo();
    EXPECT_FALSE(shared.is_click_go);  // from the start of the stroke
    EXPECT_TRUE(press()->strokeUnderWay());
    Seconds(0.1);
    EXPECT_LT(CarriageY(), -0.05f);
    Seconds(0.1 - 1.0 / 60.0);
    EXPECT_LT(CarriageY(), -0.19f);  // nearly down
    EXPECT_EQ(Played("PressUp"), 0);
    Seconds(1.0 / 60.0);  // 0.2: at the bottom, the up-move begins
    EXPECT_EQ(Played("PressUp"), 1);
    EXPECT_FALSE(shared.is_click_go);
    Seconds(0.1);  // 0.3: back at the top; GO may be pressed again
    EXPECT_NEAR(CarriageY(), 0.0f, 1e-4f);
    EXPECT_TRUE(shared.is_click_go);
    EXPECT_TRUE(shared.IsCanMove);
    Seconds(0.05);  // 0.35: the rest is over, the next stroke starts, IsCanMove is cleared
    EXPECT_FALSE(shared.is_click_go);
    EXPECT_FALSE(shared.IsCanMove);
    Seconds(0.2);
    EXPECT_EQ(Played("PressUp"), 2);
}

TEST_F(Press, StopMidDownStillGoesUpAndEndsTheCycle) {
    Ready();
    BoardAway();
    HoldGo();
    Seconds(0.1);
    ReleaseGo();  // the controller stops the press
    Seconds(0.1);
    EXPECT_EQ(Played("PressUp"), 1);
    Seconds(0.1);
    EXPECT_TRUE(CommonData::Instance().is_click_go);  // SetClick still ran
    EXPECT_TRUE(HeadVolume()->enabled());
    Seconds(0.05);
    EXPECT_FALSE(CommonData::Instance().IsCanMove);  // SetCanMove still ran
    Seconds(1.0);
    EXPECT_NEAR(CarriageY(), 0.0f, 1e-4f);
    EXPECT_EQ(Played("PressUp"), 1);  // no further stroke
    EXPECT_FALSE(press()->strokeUnderWay());
}

TEST_F(Press, AStrokeThatTouchesNothingPlaysTheUpSoundAndLetsTheBoardSlide) {
    Ready();
    BoardAway();
    CommonData& shared = CommonData::Instance();
    HoldGo();
    shared.is_handmousecube_move_left = false;
    Seconds(0.2);
    EXPECT_EQ(Played("PressUp"), 1);
    EXPECT_TRUE(shared.is_handmousecube_move_left);
    EXPECT_EQ(Played("PressDown"), 0);
}

TEST_F(Press, APunchOnTheBoardMarksTheSpotAndDropsThePiecesOfItsCount) {
    Ready();
    HoldGo();
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 0; }, 1.0));
    EXPECT_EQ(SentArgs(Id::WORKSHOP_CREATEOBJECT).size(), 1u);
    EXPECT_FALSE(CommonData::Instance().is_handmousecube_move_left);  // the board halts under the head
    EXPECT_FALSE(HeadVolume()->enabled());
    EXPECT_EQ(Played("PressDown"), 1);
    EXPECT_EQ(press()->otherTag, "planetag");
    EXPECT_NE(game().tfColliderParent->transform().Find("newCollider_Name1"), nullptr);
}

TEST_F(Press, ASpecialThreeBoardWithCountTwoSendsSixDropsThreePiecesAndCheersOnce) {
    Board(1, 2.8f, 3);
    Ready("1,1");
    HoldGo();
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 0; }, 1.0));
    EXPECT_EQ(Played("PunchSuccess"), 1);
    EXPECT_EQ(Played("Cheer"), 1);
    int pieces = int(Workshop("FallSlot")->transform().childCount());
    EXPECT_EQ(pieces, 1);
    Seconds(0.1);  // "CubeTime" later: the second piece
    EXPECT_EQ(int(Workshop("FallSlot")->transform().childCount()), 2);
    Seconds(0.1);
    EXPECT_EQ(int(Workshop("FallSlot")->transform().childCount()), 3);
    EXPECT_EQ(Played("PunchSuccess"), 3);
    Seconds(0.1);
    EXPECT_EQ(int(Workshop("FallSlot")->transform().childCount()), 3);  // three, no more
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 1; }, 1.0));
    EXPECT_EQ(Played("Cheer"), 1);  // once per board
}

TEST_F(Press, CreateObjectCarriesTheFallSlotAndCountTimesSpecial) {
    Board(1, 2.8f, 3);
    Ready("1,1");
    std::vector<int> counts;
    engine::GameObject* slot = nullptr;
    ExNotify::Instance().RegisterNotify(Id::WORKSHOP_CREATEOBJECT, NotificationEventHandler(this, "probe", [&](const NotifyArgs& a) {
        const auto* list = a.Params();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 2u);
        slot = (*list)[0].AsObjectOf<engine::GameObject>();
        counts.push_back((*list)[1].AsInt());
    }), this);
    HoldGo();
    ASSERT_TRUE(Until([&] { return !counts.empty(); }, 1.0));
    EXPECT_EQ(counts.front(), 6);
    EXPECT_EQ(slot, Workshop("FallSlot"));
    ExNotify::Instance().UnRegisterNotify(Id::WORKSHOP_CREATEOBJECT, this);
}

class FakePhone : public engine::PhoneActivity {
public:
    explicit FakePhone(std::vector<double>& times, engine::Engine& e) : times_(times), e_(e) {}
    void Vibrate(int64_t, int32_t) override { times_.push_back(e_.time().time()); }

private:
    std::vector<double>& times_;
    engine::Engine& e_;
};

TEST_F(Press, VibrationComesADownStrokeAfterTheContactAndNeverWhenSwitchedOff) {
    for (bool on : {true, false}) {
        ResetEngine();
        MakeEngine();
        std::vector<double> vibrations;
        Ready();
        e().platform().SetActivity(std::make_unique<FakePhone>(vibrations, e()));
        Quillon::Core::UserManager::Instance().Owner().Vibrate = on;
        HoldGo();
        ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 0; }, 1.0));
        double contact = SentTimes(Id::WORKSHOP_CREATEOBJECT).front();
        Seconds(0.5);
        if (on) {
            ASSERT_FALSE(vibrations.empty());
            EXPECT_NEAR(vibrations.front() - contact, 0.2, 1.0 / 60.0 + 1e-6);
        } else {
            EXPECT_TRUE(vibrations.empty());
        }
    }
}

TEST_F(Press, ReleasingAndHoldingAgainDuringTheRestNeverDoublesTheStroke) {
    Ready();
    BoardAway();
    HoldGo();
    Seconds(0.3);  // at the top, resting
    ReleaseGo();
    HoldGo();  // GO is taken again (is_click_go is back)
    Seconds(2.0);
    // One cycle: a stroke every 0.35 s, so 0.3 + 2.0 s hold about 7 up-moves, not twice that.
    EXPECT_LE(Played("PressUp"), 7);
    EXPECT_GE(Played("PressUp"), 6);
}

// Several things under the head in one contact step: the most telling one wins.
TEST_F(Press, AMarkedSpotIsAMissEvenWithTheBoardUnderIt) {
    Ready();
    HoldGo();
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_CREATEOBJECT) > 0; }, 1.0));
    ReleaseGo();
    ASSERT_TRUE(Until([&] { return !press()->strokeUnderWay(); }, 1.0));
    // The board stands still (the slide blocked), so the next stroke lands on the marker.
    CommonData::Instance().is_handmousecube_move_left = false;
    int before = Sent(Id::WORKSHOP_CREATEOBJECT);
    glm::vec3 spot = game().tfColliderParent->transform().Find("newCollider_Name1")->position();
    glm::vec3 board = game().goOriginPanel->transform().position();
    game().goOriginPanel->transform().SetPosition(board - glm::vec3(spot.x, 0, 0));  // marker under the head
    Send(Id::WORKSHOP_GAME_BEGIN);
    CommonData::Instance().is_handmousecube_move_left = false;
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_COLLIDER) > 0; }, 1.0));
    EXPECT_EQ(SentArgs(Id::WORKSHOP_COLLIDER).front(), "0");
    EXPECT_EQ(press()->otherTag, "Collider");
    EXPECT_EQ(Played("PunchHollowClack"), 1);
    EXPECT_EQ(Sent(Id::WORKSHOP_CREATEOBJECT), before);  // no pieces for a miss
}

TEST_F(Press, TheHandUnderTheHeadWinsOverTheBoard) {
    Ready();
    // Bring the right hand's anchor right next to the press axis.
    glm::vec3 board = game().goOriginPanel->transform().position();
    float anchor = game().pMouseCube->transform().Find("RightHand")->position().x;
    game().goOriginPanel->transform().SetPosition(board - glm::vec3(anchor - 0.05f, 0, 0));
    game().SetHandPosR();
    HoldGo();
    CommonData::Instance().is_handmousecube_move_left = false;
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_TOBLOOD) > 0; }, 1.0));
    EXPECT_EQ(press()->otherTag, "hand");
    EXPECT_EQ(Sent(Id::WORKSHOP_CREATEOBJECT), 0);
    EXPECT_EQ(Played("HandOuch"), 1);
    EXPECT_EQ(Played("HandSquish"), 1);
    EXPECT_TRUE(Workshop("PressFrame/SwordHitMagicRed")->activeSelf());
    Seconds(1.05);
    EXPECT_FALSE(Workshop("PressFrame/SwordHitMagicRed")->activeSelf());
}

TEST_F(Press, AfterAnObstacleTheUpMovesStaySilentUntilAnotherContact) {
    Board(1, 2.8f, 1, R"(, {"template": "Model/ZhangAiWu/ZhangAiWu", "name": "Nail", "position": [-0.95, 0, 0], "layer": "DisappointedSound"})");
    Ready();
    HoldGo();
    ASSERT_TRUE(Until([&] { return Sent(Id::WORKSHOP_HINDER_ANIM) > 0; }, 1.0));
    EXPECT_EQ(press()->otherTag, "Hinder");
    EXPECT_EQ(Played("ObstacleClang"), 1);
    EXPECT_EQ(Played("Groan"), 1);  // the nail lies on the layer "DisappointedSound"
    int ups = Played("PressUp");
    Seconds(0.3);
    EXPECT_EQ(Played("PressUp"), ups);  // the obstacle's own up-move: silent
    // Strokes that touch nothing keep quiet too: otherTag is still the obstacle.
    BoardAway();
    Seconds(2.0);  // the obstacle stop is over
    HoldGo();
    Seconds(0.4);
    EXPECT_EQ(Played("PressUp"), ups);
}

TEST_F(Press, TheBordersContactSaysNothing) {
    Board(1, 2.8f, 1, R"(, {"name": "Edge", "tag": "SubtracteeBorder", "position": [-1.1, 0, 0], "components": [{"type": "BoxVolume", "size": [0.3, 0.2, 0.6]}]})");
    Ready();
    HoldGo();
    Seconds(0.3);
    EXPECT_EQ(press()->otherTag, "SubtracteeBorder");
    EXPECT_EQ(Played("PressDown"), 0);
    EXPECT_EQ(Sent(Id::WORKSHOP_CREATEOBJECT), 0);
    EXPECT_EQ(Sent(Id::WORKSHOP_COLLIDER), 0);
}

}  // namespace
