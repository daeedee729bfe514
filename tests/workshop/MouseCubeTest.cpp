// The board mover: row steps and their counters, turns and their distances, refused moves, the
// sideways move and the throw-out.
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "support/WorkshopFixture.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"

namespace {

using Id = CLIENT_NOTIFI_ID;

// The board mover is driven here mostly by notifications, and the checks read its counters, the
// plate's position and the messages it sends back. A move takes about 0.1 s of game time, so each
// test lets it finish before the next request, except where the refusal itself is under test.
class Mover : public testing_support::WorkshopTest {
protected:
    // Geometry is set before Start(). ClearSent() drops what start-up sent, so later counts cover
    // the test's own requests. IsCanMove is set last and by hand, because the mover refuses row
    // steps and turns while it is false.
    void Ready(int maxHor, int maxVer, float stageDis = 0.28f) {
        StageGeometry(maxHor, maxVer, stageDis);
        Start();
        EnterLevel();
        Begin();
        Frames(1);
        ClearSent();
        CommonData::Instance().IsCanMove = true;
    }
    glm::vec3 Plate() { return mover()->transform().position(); }
};

// ver_count starts at 1 and bounces between the end rows: it climbs to 3 on -z steps, falls to 1
// on +z steps, then climbs again.
TEST_F(Mover, RowStepsWalkTheRowsAndBackForThreeRows) {
    Ready(10, 3);
    std::vector<int> counts;
    std::vector<std::string> kinds;
    float z = Plate().z;
    std::vector<float> dz;
    for (int i = 0; i < 7; ++i) {
        ClearSent();
        Send(Id::WORKSHOP_VERTICAL_M0VE);
        Seconds(0.2);
        counts.push_back(mover()->ver_count);
        // The "?" marks a step that announced neither direction, so it fails the comparison below
        // instead of passing unseen.
        kinds.push_back(Sent(Id::WORKSHOP_UP_M0VE) ? "-z" : Sent(Id::WORKSHOP_DOWN_M0VE) ? "+z" : "?");
        dz.push_back(Plate().z - z);
        z = Plate().z;
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 2, 1, 2, 3, 2}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"-z", "-z", "+z", "+z", "-z", "-z", "+z"}));
    for (size_t i = 0; i < dz.size(); ++i) EXPECT_NEAR(std::abs(dz[i]), 0.3f, 1e-4f) << i;
}

// The distances follow no single formula in max_hor: 4 gives 3.5 and 2 gives 1.5, but 3 also gives
// 1.5. Each is therefore listed.
struct TurnCase {
    int maxHor;
    float first, second;  // sideways shift of the first and second turn (stage_dis 1)
};

TEST_F(Mover, TurnsShiftByTheirTableDistancesAndAlternateSides) {
    for (TurnCase c : {TurnCase{4, -3.5f, 3.5f}, TurnCase{2, -1.5f, 1.5f}, TurnCase{3, -1.5f, 1.5f}}) {
        ResetEngine();
        MakeEngine();
        Ready(c.maxHor, 2, 1.0f);
        // Far enough right of the press that no turn comes near it.
        mover()->transform().SetPosition(Plate() + glm::vec3(6.0f, 0.0f, 0.0f));
        for (float shift : {c.first, c.second}) {
            float x = Plate().x;
            ClearSent();
            Send(Id::WORKSHOP_TURN_M0VE);
            EXPECT_EQ(Sent(shift < 0 ? Id::WORKSHOP_UP_M0VE : Id::WORKSHOP_DOWN_M0VE), 1) << c.maxHor;
            Seconds(0.1);
            EXPECT_NEAR(Plate().x - x, shift, 1e-3f) << "max_hor " << c.maxHor;
            Seconds(0.1);
        }
    }
}

struct PressCase {
    const char* name;
    float plateX;  // where the plate's centre stands before the turn (the press is at x 0)
    float shift;   // the turn's sideways shift
};

// Boards are 2.8 long with their anchors 1.35 from the centre; stage_dis 0.28 and max_hor 10 make
// the first turn's shift 9.5 steps (2.66) toward the press, which alone would throw a board away.
TEST_F(Mover, ATurnNeverCarriesTheBoardPastThePress) {
    // The far end stays one stage step (0.28) in front of the press: the centre at 0.28 - 1.35.
    for (PressCase c : {PressCase{"FarRight", 4.2f, -2.66f}, PressCase{"AtRest", 1.1f, -2.17f},
                        PressCase{"NearlyPassed", -1.2f, 0.0f}}) {
        ResetEngine();
        MakeEngine();
        Ready(10, 2);
        glm::vec3 p = Plate();
        mover()->transform().SetPosition({c.plateX, p.y, p.z});
        Send(Id::WORKSHOP_TURN_M0VE);
        Seconds(0.2);
        EXPECT_NEAR(Plate().x - c.plateX, c.shift, 1e-3f) << c.name;
        float right = mover()->transform().Find("RightHand")->position().x;
        float left = mover()->transform().Find("LeftHand")->position().x;
        EXPECT_GT(std::max(right, left), 0.0f) << c.name << ": the board is still in front of the press";
        EXPECT_EQ(game().currentCubeNum, 1) << c.name << ": no board change";
    }
}

TEST_F(Mover, ATurnFlipsThePlateEndForEndAndStepsARow) {
    Ready(10, 3);
    float yaw = mover()->transform().eulerAngles().y;
    float z = Plate().z;
    Send(Id::WORKSHOP_TURN_M0VE);
    Seconds(0.2);
    // remainder() folds the difference into -180..180, and abs() accepts either sense of rotation:
    // 180.3 becomes -179.7, then 179.7, within the half degree allowed.
    EXPECT_NEAR(std::abs(std::remainder(mover()->transform().eulerAngles().y - yaw, 360.0f)), 180.0f, 0.5f);
    EXPECT_NEAR(std::abs(Plate().z - z), 0.3f, 1e-4f);
}

TEST_F(Mover, AMoveIsRefusedWhileThePressForbidsItOrAnotherIsUnderWay) {
    Ready(10, 3);
    CommonData::Instance().IsCanMove = false;
    Send(Id::WORKSHOP_VERTICAL_M0VE);
    Send(Id::WORKSHOP_TURN_M0VE);
    // Both refusals carry the argument 4, and neither may touch the row counter or the turn flag.
    EXPECT_EQ(SentArgs(Id::WORKSHOP_DOTCAN_M0VE), (std::vector<std::string>{"4", "4"}));
    EXPECT_EQ(mover()->ver_count, 1);
    EXPECT_FALSE(mover()->turn_las_type);
    CommonData::Instance().IsCanMove = true;
    ClearSent();
    Send(Id::WORKSHOP_VERTICAL_M0VE);
    // The target is read straight after Send(), before any frame runs, and kept to show that the
    // refused requests do not divert the move.
    glm::vec3 target = CommonData::Instance().nextpos;
    Seconds(0.05);
    Send(Id::WORKSHOP_VERTICAL_M0VE);  // mid-move: refused, the board stays on its grid
    Send(Id::WORKSHOP_TURN_M0VE);
    EXPECT_EQ(Sent(Id::WORKSHOP_DOTCAN_M0VE), 2);
    Seconds(0.2);
    EXPECT_NEAR(glm::distance(Plate(), target), 0.0f, 1e-4f);
    EXPECT_EQ(mover()->ver_count, 2);
}

TEST_F(Mover, OnlyTheControllersSidewaysRequestCounts) {
    Ready(10, 3);
    CommonData& shared = CommonData::Instance();
    shared.stage_7_count = 0;
    // A direct call moves the plate without counting. Its target is the current x, so the plate
    // stays put, but its 0.2 s must still run out before the next request.
    mover()->HorizontalMove(Plate().x, 0.2f, nullptr);
    EXPECT_EQ(shared.stage_7_count, 0);
    Seconds(0.25);
    Send(Id::WORKSHOP_HORIZONTAL_M0VE);  // -stage_dis in 0.1 s
    EXPECT_EQ(shared.stage_7_count, 1);
    Seconds(0.2);
    EXPECT_NEAR(Plate().x, -0.28f, 1e-4f);  // an absolute x, not a distance
    shared.stage_7_count = 11;               // past max_hor: ignored
    Send(Id::WORKSHOP_HORIZONTAL_M0VE);
    EXPECT_EQ(shared.stage_7_count, 11);
}

TEST_F(Mover, AThrownOutBoardIsDestroyedOneSecondLaterNotAtOnce) {
    Ready(10, 3);
    // The Ref is taken before the refresh, since the controller moves on to another board. It
    // turns false once the old board is destroyed: still set at 0.95 s, empty at 1.05 s.
    engine::Ref<engine::GameObject> old = game().goOriginPanel;
    float x = old->transform().position().x;
    Send(Id::WORKSHOP_GAME_REFRESH, 1);
    Seconds(0.2);
    ASSERT_TRUE(old);
    EXPECT_NEAR(old->transform().position().x, 10.0f * x, 1e-3f);  // thrown to ten times its x
    Seconds(0.75);
    EXPECT_TRUE(old);
    Seconds(0.1);
    EXPECT_FALSE(old);
}

TEST_F(Mover, TheRefreshResetsTheCounters) {
    Ready(10, 3);
    Send(Id::WORKSHOP_VERTICAL_M0VE);
    Seconds(0.2);
    Send(Id::WORKSHOP_TURN_M0VE);
    Seconds(0.2);
    ASSERT_NE(mover()->ver_count, 1);
    // The pointer is kept from before the refresh so that the checks read the mover that made the
    // moves. They run without a frame in between: the reset happens within the message.
    MouseCube* m = mover();
    Send(Id::WORKSHOP_GAME_REFRESH, 0);
    EXPECT_EQ(m->ver_count, 1);
    EXPECT_EQ(m->hor_count, 1);
    EXPECT_TRUE(m->ver_type);
    EXPECT_FALSE(m->turn_las_type);
    EXPECT_FALSE(m->IsStop());
}

// The plate starts with a plain material, so finding the other one proves a replacement. The
// comparison is by identity, which relies on Load() returning the same shared object for the same
// path.
TEST_F(Mover, ThePlateTakesThePressesBoardMaterial) {
    Board(1, 2.8f, 1, "", R"(, {"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer", "materials": ["Materials/Plain"]})");
    Write("Materials/Plain.mat.json", R"({"shader": "Lit", "color": "#FFFFFF"})");
    Ready(10, 3);
    auto* renderer = mover()->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_FALSE(renderer->sharedMaterials().empty());
    EXPECT_EQ(renderer->sharedMaterials().front(), e().resources().Load<engine::Material>("Materials/BanCai/BanCai_T"));
}

}  // namespace
