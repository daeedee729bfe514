// The second press: timings from the press-level row, contacts classified by the creation mark's
// position, consequences at the bottom of the stroke, and the quick-time window of the up-move.
// Its rows here: level 1 strokes down 0.3 s, up 0.2 s, rests 0.1 s; level 2 0.25, 0.15, 0.05.
// The head falls from 2.5 to 0.9 onto a spot at 0.9 and touches it in the last third of the fall.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "support/WorkshopFixture.h"
#include "workshop/Brush.h"
#include "workshop/MouseCube.h"

namespace {

using Id = CLIENT_NOTIFI_ID;

class BrushTest : public testing_support::WorkshopTest {
protected:
    void SetUp() override {
        Write("Config/cfg_pbrush.json",
              R"([{"id": 1, "down_speed": 0.3, "up_speed": 0.2, "stop_time": 0.1, "need_cube": 6},
                  {"id": 2, "down_speed": 0.25, "up_speed": 0.15, "stop_time": 0.05, "need_cube": 7}])");
        Start();
        mark = &engine::GameObject::Create("Mark");
        mark->SetTag("Create");
        mark->transform().SetPosition({0.1f, 0.0f, -0.5f});
        plate = &engine::GameObject::Create("Plate").AddComponent<MouseCube>();
        NewHead();
    }
    // A fresh head at the top, its spot below tagged `tag`.
    void NewHead(const std::string& tag = "Create") {
        if (head) e().DestroyImmediate(&head->gameObject());
        if (spot) e().DestroyImmediate(spot);
        engine::GameObject& h = engine::GameObject::Create("Head");
        h.transform().SetPosition({0, 2.5f, 0});
        auto& v = h.AddComponent<engine::BoxVolume>();
        v.isTrigger = true;
        v.size = glm::vec3(0.2f);
        head = &h.AddComponent<Brush>();
        head->SetAgent([this] { ++colliders; }, [this] { ++clips; });
        head->pMouseCube = plate;
        spot = &engine::GameObject::Create("Spot");
        spot->SetTag(tag);
        spot->transform().SetPosition({0, 0.9f, 0});
        spot->AddComponent<engine::BoxVolume>().size = glm::vec3(0.3f, 0.1f, 0.3f);
        colliders = clips = 0;
        Frames(1);  // the head starts: its row's timings
    }
    double Stroke() { return head->fDownSpeed + head->fUpSpeed + head->fStopTime; }

    engine::GameObject* mark = nullptr;
    engine::GameObject* spot = nullptr;
    MouseCube* plate = nullptr;
    Brush* head = nullptr;
    int colliders = 0, clips = 0;
};

TEST_F(BrushTest, HelloWorld_ACreateContactPunchesItsMarkAtTheBottomOfTheStroke) {
    double start = Now();
    head->Run();
    ASSERT_TRUE(Until([&] { return head->classification() == Brush::CL_Create; }, 1.0));
    EXPECT_LT(Now() - start, 0.3 - 1e-6);  // touched on the way down...
    EXPECT_EQ(colliders + clips, 0);        // ...but nothing happens before the bottom
    EXPECT_EQ(Played("PressDown"), 1);
    EXPECT_TRUE(plate->IsStop());
    EXPECT_TRUE(head->punched(Brush::PositionKey(mark->transform().position())));
    EXPECT_EQ(head->lastKey(), "0.10000-0.00000--0.50000");
    ASSERT_TRUE(Until([&] { return colliders > 0; }, 1.0));
    EXPECT_NEAR(Now() - start, 0.3, 1e-6);  // at the bottom: the marker and the piece
    EXPECT_EQ(clips, 1);
    EXPECT_EQ(Played("PressUp"), 1);
    ASSERT_TRUE(Until([&] { return head->classification() == Brush::CL_None; }, 1.0));  // lifted off
    EXPECT_FALSE(plate->IsStop());
    Seconds(0.2);
    EXPECT_NEAR(head->transform().localPosition().y, 2.5f, 1e-4f);
}

TEST_F(BrushTest, EachTagHasItsConsequenceAtTheBottom) {
    struct Case {
        const char* tag;
        glm::vec3 mark;
        Brush::CL want;
        int colliders, clips, downSounds;
        bool holdsBoard;
    } cases[] = {
        {"Create", {0.1f, 0, -0.5f}, Brush::CL_Create, 1, 1, 1, true},
        {"Collider", {0.1f, 0, -0.5f}, Brush::CL_Collider, 1, 0, 1, true},
        // The mark where the last accepted contact left it (nowhere yet: the origin): a miss
        // that is no miss, unclassified.
        {"Collider", {0, 0, 0}, Brush::CL_None, 0, 0, 0, true},
        {"SubtracteeBorder", {0.1f, 0, -0.5f}, Brush::CL_Border, 0, 0, 0, true},
        {"planetag", {0.1f, 0, -0.5f}, Brush::CL_None, 0, 0, 0, true},
        {"Reward", {0.1f, 0, -0.5f}, Brush::CL_None, 0, 0, 0, false},  // not this press's tag
    };
    for (const Case& c : cases) {
        mark->transform().SetPosition(c.mark);
        NewHead(c.tag);
        int downs = Played("PressDown");
        head->Run();
        head->is_run_brush = false;  // this one stroke only
        Brush::CL seen = Brush::CL_None;
        bool held = false, movesForbidden = false;
        for (int i = 0; i < 30; ++i) {  // the whole down-move, and the bottom
            Frames(1);
            if (head->classification() != Brush::CL_None) seen = head->classification();
            held = held || plate->IsStop();
            movesForbidden = movesForbidden || !CommonData::Instance().IsCanMove;
        }
        EXPECT_EQ(seen, c.want) << c.tag;
        EXPECT_EQ(colliders, c.colliders) << c.tag;
        EXPECT_EQ(clips, c.clips) << c.tag;
        EXPECT_EQ(Played("PressDown") - downs, c.downSounds) << c.tag;
        EXPECT_EQ(held, c.holdsBoard) << c.tag;
        EXPECT_EQ(movesForbidden, std::string(c.tag) == "planetag") << c.tag;
        Seconds(0.3);  // up and away: the contact has ended
        EXPECT_FALSE(plate->IsStop()) << c.tag;
        EXPECT_TRUE(CommonData::Instance().IsCanMove) << c.tag;
    }
}

TEST_F(BrushTest, ASecondCreateContactAtAnUnchangedMarkDoesNothing) {
    head->Run();
    Seconds(Stroke());  // one stroke: a punch
    ASSERT_EQ(colliders, 1);
    int downs = Played("PressDown");
    Seconds(Stroke());  // the next, on the same mark
    EXPECT_EQ(colliders, 1);
    EXPECT_EQ(clips, 1);
    EXPECT_EQ(Played("PressDown"), downs);
    EXPECT_FALSE(plate->IsStop());  // an ignored contact holds nothing
    mark->transform().SetPosition({0.4f, 0.0f, -0.5f});  // the mark moves on: punched again
    Seconds(Stroke());
    EXPECT_EQ(colliders, 2);
    EXPECT_EQ(clips, 2);
}

TEST_F(BrushTest, TheQuickTimeWindowOpensAtSixtyFiveAndClosesAtNinetyFivePercentOfTheUpMove) {
    ASSERT_FLOAT_EQ(head->fUpSpeed, 0.2f);
    ClearSent();
    double start = Now();
    head->Run();
    bool perfectInside = false;
    for (int i = 0; i < 130; ++i) {  // steps of 0.01 s: two strokes and the second's window
        e().Frame(0.01);
        double upMove = Now() - start - 0.3;
        if (upMove > 0.14 && upMove < 0.18) perfectInside = perfectInside || CommonData::Instance().is_prefect;
    }
    std::vector<double> shows = SentTimes(Id::WORKSHOP_SHOW_QTE), hides = SentTimes(Id::WORKSHOP_HIDE_QTE);
    ASSERT_GE(shows.size(), 2u);
    ASSERT_GE(hides.size(), 2u);
    EXPECT_NEAR(shows[0] - start - 0.3, 0.13, 1e-6);
    EXPECT_NEAR(hides[0] - start - 0.3, 0.19, 1e-6);
    EXPECT_TRUE(perfectInside);
    EXPECT_FALSE(CommonData::Instance().is_prefect);
    // Every up-move has its own window: the next opens 0.13 s into the next up-move.
    EXPECT_NEAR(shows[1] - start - Stroke() - 0.3, 0.13, 1e-6);
}

TEST_F(BrushTest, OneCycleAtATimeUntilOver) {
    head->Run();
    Seconds(0.1);
    head->Run();  // mid-stroke: the cycle goes on as it is
    Seconds(0.85);
    EXPECT_EQ(Played("PressUp"), 2);  // at the bottoms at 0.3 and 0.9 s, none at 0.4 s
    ClearSent();
    head->Over();
    EXPECT_EQ(Sent(Id::WORKSHOP_SLEEP_BTN), 1);
    Seconds(2 * Stroke());
    EXPECT_EQ(Played("PressUp"), 2);  // the stroke under way had gone up already; none follows
}

TEST_F(BrushTest, TimingsFollowThePressLevelAndAMissingRowKeepsThem) {
    EXPECT_FLOAT_EQ(head->fDownSpeed, 0.3f);
    EXPECT_FLOAT_EQ(head->fStopTime, 0.1f);
    Quillon::Core::UserManager::Instance().Owner().BrushLevel = 2;
    ExNotify::Instance().SendNotification(Id::WS_BRUSH_UPGRADE);
    EXPECT_FLOAT_EQ(head->fDownSpeed, 0.25f);
    EXPECT_FLOAT_EQ(head->fUpSpeed, 0.15f);
    EXPECT_FLOAT_EQ(head->fStopTime, 0.05f);
    Quillon::Core::UserManager::Instance().Owner().BrushLevel = 9;
    ExNotify::Instance().SendNotification(Id::WS_BRUSH_UPGRADE);
    EXPECT_FLOAT_EQ(head->fDownSpeed, 0.25f);
    EXPECT_TRUE(engine::log::Contains("cfg_pbrush has no row 9"));
}

}  // namespace
