// GO held through everything: the shipped workshop window over a real level (the lobby scene, the
// shipped tables and models), GO held with a finger and never let go while each kind of
// refusal comes and goes. Whatever refused GO, the press strokes again within a frame of GO being
// accepted; and a fresh tap, shorter than the hold threshold, starts nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "data/SaveExcelManager.h"
#include "data/UserManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "screens/UI_LevelCom.h"
#include "screens/UI_Workshop.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "workshop/Game.h"
#include "workshop/MouseCube.h"
#include "workshop/Punch.h"

using namespace engine;
using Quillon::Logic::Game;
using Quillon::UI::UI_WorkshopLogic;

namespace {

using Id = CLIENT_NOTIFI_ID;

class GoHeldInALevel : public testing_support::GameTest {
protected:
    // Level `level` entered as the order button enters it, GO shown at once.
    void Enter(int level) {
        e().platform().SetScreenSize({540, 960});
        StartServices();
        auto& owner = Quillon::Core::UserManager::Instance().Owner();
        owner.Level = level;
        owner.Teaching = true;
        ASSERT_TRUE(e().scenes().LoadSceneNow("lobby"));
        for (GameObject* g : e().scenes().activeScene().roots())
            for (Game* c : g->GetComponentsInChildren<Game>(true)) game_ = c;
        ASSERT_NE(game_, nullptr);
        Frames(2);
        ui().OpenWndBy("SetUpWnd");
        ui().OpenWndBy("LobbyWnd");
        Frames(1);
        ASSERT_TRUE(Go().activeInHierarchy());
    }
    Game& game() { return *game_; }
    Punch* press() { return game_->pBrush.get(); }
    UI_WorkshopLogic& window() { return *ui().FindOpen("WorkshopWnd")->GetComponent<UI_WorkshopLogic>(); }
    GameObject& Go() { return *At("Canvas/RootA/WorkshopWnd/btn"); }
    static bool Accepted() { return CommonData::Instance().is_click && CommonData::Instance().is_click_go; }
    bool Stroking() { return press() && press()->strokeUnderWay(); }
    uint64_t Begun() { return press() ? press()->strokesBegun() : 0; }

    // One frame, counting the strokes that began in it.
    void Step() {
        const uint64_t was = Begun();
        Frames(1);
        ++frame_;
        if (Begun() > was) {
            strokes_ += int(Begun() - was);
            lastStroke_ = frame_;
        }
    }
    // Frames until `condition` holds, at most `seconds`; false on timeout.
    bool Until(const std::function<bool()>& condition, double seconds) {
        for (int i = 0; i < int(seconds * 60.0); ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // A finger on GO, so that the mouse stays free for the other buttons.
    void Press() { Finger(InputEvent::Kind::TouchDown); }
    void Release() { Finger(InputEvent::Kind::TouchUp); }
    void Finger(InputEvent::Kind kind) {
        InputEvent t;
        t.kind = kind;
        t.finger = 1;
        t.position = CenterOf(Go());
        e().input().Push(t);
    }
    // GO held and the press running: a few strokes landed.
    void HoldAndRun() {
        Press();
        ASSERT_TRUE(Until([&] { return strokes_ >= 2; }, 3.0)) << "GO held starts the press";
    }
    // From a refusal under way: frames until GO is accepted, then the frames to the next stroke.
    int FramesFromAcceptedToStroke(double limit = 12.0) {
        EXPECT_TRUE(Until([&] { return Accepted(); }, limit)) << "GO is accepted again";
        const int accepted = frame_;
        const int before = strokes_;
        EXPECT_TRUE(Until([&] { return strokes_ > before; }, 2.0)) << "the press strokes again";
        return lastStroke_ - accepted;
    }
    void SendToBus(Id id) { ExNotify::Instance().SendNotification(id); }
    void Key(const char* name, bool down) {
        InputEvent k;
        k.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        k.key = name;
        e().input().Push(k);
    }

    Game* game_ = nullptr;
    int frame_ = 0, strokes_ = 0, lastStroke_ = -1;
};

struct Refusal {
    const char* name;
    int level;  // 1..6 wait for GO on every new board; 7 on do not
    enum class Kind { BoardChange, HandHit, Nail, PressRest, PauseAndResume, SettingsOpenAndClosed } kind;
    int frames;  // at most this many frames from GO accepted to the next stroke
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Refusals : public GoHeldInALevel, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, TheHeldGoStrokesAgainWithinAFrameOfBeingAccepted) {
    const Refusal& c = GetParam();
    Enter(c.level);
    HoldAndRun();
    int limit = c.frames;
    switch (c.kind) {
        case Refusal::Kind::BoardChange: {
            const int board = game().currentCubeNum;
            ASSERT_TRUE(Until([&] { return game().currentCubeNum > board; }, 20.0)) << "the first board passes";
            EXPECT_FALSE(Accepted()) << "the next board comes in";
            break;
        }
        case Refusal::Kind::HandHit:
            SendToBus(Id::WORKSHOP_TOBLOOD);  // what the press sends when it lands on the hand
            EXPECT_FALSE(Accepted());
            break;
        case Refusal::Kind::Nail:
            SendToBus(Id::WORKSHOP_HINDER_ANIM);  // what the press sends when it lands on a nail
            EXPECT_FALSE(Accepted());
            break;
        case Refusal::Kind::PressRest: {
            // Let go mid-stroke and take hold again at once: the hold passes its threshold while
            // the stroke is still under way, and waits for the press's own rest to end.
            ASSERT_TRUE(Until([&] { return !CommonData::Instance().is_click_go; }, 1.0));
            Release();
            Step();
            Press();
            for (int i = 0; i < 8; ++i) Step();
            EXPECT_TRUE(window().goHeld()) << "held past the threshold while GO was refused";
            // The stroke under way rests before the next one begins, as every stroke does.
            limit += int(press()->fStopTime * 60.0f + 0.999f);
            break;
        }
        case Refusal::Kind::PauseAndResume:
            Key("p", true);
            Step();
            Key("p", false);
            ASSERT_TRUE(window().paused());
            for (int i = 0; i < 30; ++i) Step();
            Key("p", true);
            Step();
            Key("p", false);
            ASSERT_FALSE(window().paused());
            // A paused press stands mid-cycle: it goes on with its own rest, if it was in one.
            limit += int((press()->fUpSpeed + press()->fStopTime) * 60.0f + 0.999f);
            break;
        case Refusal::Kind::SettingsOpenAndClosed: {
            Click(*At("Canvas/RootC/SetUpWnd/m_SetUpButton"));
            Step();
            ASSERT_TRUE(window().paused()) << "the settings panel pauses the level under it";
            const int frozen = strokes_;
            for (int i = 0; i < 60; ++i) Step();
            EXPECT_EQ(strokes_, frozen) << "nothing runs under the panel";
            Click(*At("Canvas/RootC/SetUpWnd/m_DiBan/m_Close"));
            Step();
            EXPECT_TRUE(window().paused()) << "only the player resumes";
            Click(*At("Canvas/RootA/WorkshopWnd/m_PauseCard/Card/m_BtnResume"));
            ASSERT_FALSE(window().paused());
            limit += int((press()->fUpSpeed + press()->fStopTime) * 60.0f + 0.999f);
            break;
        }
    }
    EXPECT_LE(FramesFromAcceptedToStroke(), limit);
    EXPECT_TRUE(window().goHeld()) << "GO was never let go";

    // Let go; once the press has stopped, a tap shorter than the threshold starts nothing.
    Release();
    ASSERT_TRUE(Until([&] { return !Stroking() && Accepted(); }, 6.0));
    const int before = strokes_;
    Press();
    Step();
    Step();
    Release();
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(strokes_, before) << "a tap is not a hold";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(Refusal{"BoardChangeWaitingForGo", 1, Refusal::Kind::BoardChange, 1},
                      Refusal{"BoardChangeSlidingOn", 7, Refusal::Kind::BoardChange, 1},
                      Refusal{"HandHit", 7, Refusal::Kind::HandHit, 1},
                      Refusal{"Nail", 7, Refusal::Kind::Nail, 1},
                      Refusal{"PressRest", 7, Refusal::Kind::PressRest, 1},
                      Refusal{"PauseAndResume", 7, Refusal::Kind::PauseAndResume, 1},
                      Refusal{"SettingsOpenAndClosed", 7, Refusal::Kind::SettingsOpenAndClosed, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GoHeldInALevel, AHeldGoIsTheGoEachNewBoardWaitsFor) {
    Enter(1);  // two boards, each waiting for GO
    Press();
    ASSERT_TRUE(Until([&] { return ui().CheckWndOpened("LevelComWnd"); }, 120.0)) << "the level is won";
    const auto boards = log::Matching("has passed the press");
    EXPECT_EQ(boards.size(), 2u);
    for (const auto& line : boards) EXPECT_EQ(line.find(": 0 strokes landed"), std::string::npos) << line;
    EXPECT_TRUE(log::Matching("无操作时间").empty()) << "the idle hint never opened over the held GO";
}

TEST_F(GoHeldInALevel, ANewKindOfBoardSaysWhatItIsAsItComesIn) {
    Enter(5);  // boards 1, 5, 1: the nail board comes second
    GameObject& intro = *At("Canvas/RootA/WorkshopWnd/m_BoardIntro");
    Press();
    ASSERT_TRUE(Until([&] { return game().currentCubeNum == 2; }, 30.0));
    EXPECT_TRUE(Until([&] { return intro.activeInHierarchy(); }, 1.0)) << "as the nail board comes in";
    Release();
    const auto& seen = Quillon::Core::UserManager::Instance().Owner().SeenBoards;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Id, 5);
}

TEST_F(GoHeldInALevel, TheGoalBarShowsTheLevelsThresholdsFromTheStart) {
    for (int level : {3, 33}) {  // a stage row's, and a drawn level's (from its boards' star values)
        SCOPED_TRACE(level);
        ResetEngine();
        MakeEngine();
        Enter(level);
        const std::vector<int> shown = window().goalThresholds();
        ASSERT_EQ(shown.size(), 3u);
        const auto boards = Quillon::Core::SaveExcelManager::Instance().CubeNum;
        if (level == 33) {
            EXPECT_EQ(size_t(std::count(boards.begin(), boards.end(), ',') + 1), size_t(game().cubeCount))
                << "every board drawn at the entry: " << boards;
        }
        Press();
        ASSERT_TRUE(Until([&] { return ui().CheckWndOpened("LevelComWnd"); }, 300.0));
        auto* result = ui().FindOpen("LevelComWnd")->GetComponent<Quillon::UI::UI_LevelComLogic>();
        EXPECT_EQ(shown, result->Thresholds()) << "the goal is the result's";
    }
}

// The space bar held before GO shows: pressed while the first hint plays, or already down on the
// order screen before the workshop window opened (a player pressing too early and holding on).
struct EarlySpace {
    const char* name;
    bool downBeforeTheWindowOpens;
};
void PrintTo(const EarlySpace& c, std::ostream* os) { *os << c.name; }

class SpaceHeldEarly : public GoHeldInALevel, public ::testing::WithParamInterface<EarlySpace> {};

TEST_P(SpaceHeldEarly, TheSpaceBarHeldBeforeGoShowsPressesItWhenItDoes) {
    const EarlySpace& early = GetParam();
    e().platform().SetScreenSize({540, 960});
    StartServices();
    Quillon::Core::UserManager::Instance().Owner().Teaching = false;  // the first play: the hint runs
    ASSERT_TRUE(e().scenes().LoadSceneNow("lobby"));
    for (GameObject* g : e().scenes().activeScene().roots())
        for (Game* c : g->GetComponentsInChildren<Game>(true)) game_ = c;
    Frames(2);
    if (early.downBeforeTheWindowOpens) {
        Key("space", true);
        Frames(5);  // the key went down on the screen before, with no workshop window to see it
    }
    ui().OpenWndBy("LobbyWnd");
    Frames(60);
    ASSERT_FALSE(Go().activeInHierarchy()) << "the hint still plays";
    if (!early.downBeforeTheWindowOpens) Key("space", true);
    ASSERT_TRUE(Until([&] { return Go().activeInHierarchy(); }, 5.0));
    EXPECT_TRUE(Until([&] { return strokes_ >= 3; }, 3.0)) << "the press runs from the moment GO shows";
    Key("space", false);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceHeldEarly,
                         ::testing::Values(EarlySpace{"WhileTheHintPlays", false},
                                           EarlySpace{"BeforeTheWorkshopOpens", true}),
                         [](const auto& param) { return std::string(param.param.name); });

struct WaitingMove {
    const char* name;
    std::vector<const char*> taps;  // buttons tapped while the mover may not act, in order
    bool rowRuns, turnRuns;         // which move runs once it may
};
void PrintTo(const WaitingMove& c, std::ostream* os) { *os << c.name; }

class WaitingMoves : public GoHeldInALevel, public ::testing::WithParamInterface<WaitingMove> {};

TEST_P(WaitingMoves, ATapTheMoverRefusesWaitsAndRunsTheMomentItMayAct) {
    const WaitingMove& c = GetParam();
    Enter(7);
    HoldAndRun();
    CommonData& shared = CommonData::Instance();
    // The press forbids moves while it strokes down.
    ASSERT_TRUE(Until([&] { return !shared.IsCanMove && !shared.is_click_go; }, 2.0));
    GameObject* plate = game().pMouseCube ? &game().pMouseCube->gameObject() : nullptr;
    ASSERT_NE(plate, nullptr);
    const float z = plate->transform().position().z;
    const float yaw = plate->transform().eulerAngles().y;
    for (const char* tap : c.taps) {
        GameObject& button = *At(std::string("Canvas/RootA/WorkshopWnd/m_crl/") + tap);
        PointerDown(CenterOf(button));
        Step();
        PointerUp(CenterOf(button));
        Step();
    }
    ASSERT_FALSE(shared.IsCanMove) << "the taps fit in one down-stroke";
    GameObject& waiting = *At(std::string("Canvas/RootA/WorkshopWnd/m_crl/") + c.taps.back());
    EXPECT_GT(waiting.transform().localScale().x, 1.05f) << "the button shows its tap was taken";
    ASSERT_TRUE(Until([&] { return shared.IsCanMove; }, 1.0));
    for (int i = 0; i < 20; ++i) Step();  // the move (0.1 s, a turn 0.12 s) is over
    const float dz = plate->transform().position().z - z;
    const float turned = std::abs(std::remainder(plate->transform().eulerAngles().y - yaw, 360.0f));
    EXPECT_NEAR(std::abs(dz), c.rowRuns || c.turnRuns ? 0.3f : 0.0f, 1e-3f) << "one row step, by either move";
    EXPECT_NEAR(turned, c.turnRuns ? 180.0f : 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(waiting.transform().localScale().x, 1.0f) << "nothing waits any more";
    EXPECT_EQ(game().currentCubeNum, 1) << "the board is still there";
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitingMoves,
                         ::testing::Values(WaitingMove{"Row", {"m_retbtn"}, true, false},
                                           WaitingMove{"Turn", {"m_rotebtn"}, false, true},
                                           WaitingMove{"TheLatestTapWaits", {"m_retbtn", "m_rotebtn"}, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
