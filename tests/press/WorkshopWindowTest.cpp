// The workshop window on its shipped layout, in the shipped lobby scene (for the workshop camera):
// the opening, start and pause, GO through the press-and-hold widget (pointer and space bar), the
// task count with its floating texts, the speed step, the press level, leaving and winning.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/ExNotify.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "data/UserManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "press/UI_Workshop.h"
#include "support/GameFixture.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/RTCamera.h"
#include "ui/UIManager.h"

using namespace engine;
using Quillon::Core::RTCamera;
using Quillon::Core::RTCameraType;
using Quillon::UI::UI_WorkshopLogic;

namespace {

using Id = CLIENT_NOTIFI_ID;

// Base of the window tests below. Begin must run first, since it starts the services, loads the
// scene and creates the fall slot and the recorder; OpenWorkshop or another window follows. Tests
// then act by pointer, key or notification and judge by the widgets, the shared state and the
// notifications in sent_.
class WorkshopWindow : public testing_support::GameTest {
protected:
    // The services as start-up leaves them, the game scene, and a fall slot in the workshop
    // camera's view. `teaching`: the hint has been played before (GO shows at once).
    void Begin(glm::ivec2 screen = {540, 960}, bool teaching = true) {
        e().platform().SetScreenSize(screen);
        StartServices();
        // Set before a window opens, because the opening decides by it whether GO shows at once or
        // waits for the hint to end.
        owner().Teaching = teaching;
        ASSERT_TRUE(e().scenes().LoadSceneNow("lobby"));
        const Transform& cam = RTCamera::Get(RTCameraType::Workshop).transform();
        fallSlot_ = &GameObject::Create("TestFallSlot");
        // The slot lies in front of the camera but off its axis, to the right and below. A
        // floating text put at the screen's centre, or mirrored, would therefore miss the position
        // TaskCount expects.
        fallSlot_->transform().SetPosition(cam.position() + cam.forward() * 2.0f + cam.right() * 0.3f - cam.up() * 0.2f);
        // Handlers are registered by id when the component is enabled. `out` is still null at that
        // moment and On uses it unchecked, so none of the listed notifications may be sent before
        // Begin has set the pointer.
        struct Recorder : Behaviour {
            std::vector<std::pair<Id, std::string>>* out = nullptr;
            void OnEnable() override {
                for (Id id : {Id::WORKSHOP_ENTER_GAME, Id::WORKSHOP_START_CAMERA, Id::WORKSHOP_START_GAME,
                              Id::WORKSHOP_CLOSE, Id::WORKSHOP_GAME_BEGIN, Id::WORKSHOP_GAME_STOP,
                              Id::WORKSHOP_GAME_REFRESH, Id::WORKSHOP_VERTICAL_M0VE, Id::WORKSHOP_TURN_M0VE,
                              Id::CAMERA_OPENED, Id::LEVEL_COM_INIT, Id::LEVEL_COM_CLOSR, Id::LEVEL_CAN_CLICK,
                              Id::TIP_OPEN})
                    ExNotify::Instance().RegisterNotify(id, this, &Recorder::On);
            }
            // Id and argument text go in one pair in order of arrival, which lets tests compare
            // order as well as counts.
            void On(const NotifyArgs& a) { out->emplace_back(a.NotifyID, a.Args.ToText()); }
        };
        GameObject& r = GameObject::Create("Recorder");
        r.AddComponent<Recorder>().out = &sent_;
        // Keeps the recorder alive if a scene is loaded after this point.
        e().DontDestroyOnLoad(r);
        // What start-up and the scene load logged is dropped, so log checks speak only of what the
        // test itself causes.
        log::ClearCaptured();
    }
    Quillon::Core::UPlayer& owner() { return Quillon::Core::UserManager::Instance().Owner(); }
    CommonData& shared() { return CommonData::Instance(); }
    // Counts since Begin, or since the test last cleared sent_. Each comparison adds 0 or 1.
    int Count(Id id) const {
        int n = 0;
        for (const auto& s : sent_) n += s.first == id;
        return n;
    }
    // Searches from the newest entry back. The fallback text keeps a notification that was never
    // sent apart from one sent with an empty argument.
    std::string LastArg(Id id) const {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
            if (it->first == id) return it->second;
        return "(not sent)";
    }
    // A failed ASSERT in this helper ends only the helper, not the calling test, which then runs
    // on without a window.
    void OpenWorkshop() {
        ASSERT_NE(ui().OpenWndBy("WorkshopWnd"), nullptr);
        Frames(1);
    }
    // Valid only while the window is open: neither the window nor the component is checked for
    // null.
    UI_WorkshopLogic& Logic() { return *ui().FindOpen("WorkshopWnd")->GetComponent<UI_WorkshopLogic>(); }
    // Paths are relative to the workshop window in the back layer. A wrong path throws with its
    // name instead of giving a null pointer, so callers can chain calls. Windows in other layers,
    // such as SetUpWnd in RootC, are reached through At.
    GameObject& W(const std::string& path) {
        GameObject* g = At("Canvas/RootA/WorkshopWnd/" + path);
        if (!g) throw std::runtime_error("no " + path + " in the workshop window");
        return *g;
    }
    std::string TextOf(const std::string& path) { return W(path).GetComponent<Text>()->text(); }
    GameObject& Go() { return W("btn"); }
    // Sends what the press sends for a punch, the slot first and the piece count second, so the
    // window can be tested without a stroke or a contact.
    void Punch(int count) {
        ExNotify::Instance().SendNotification(Id::WORKSHOP_CREATEOBJECT,
                                              NotifyValue::List{NotifyValue(fallSlot_), NotifyValue(count)});
    }
    // Only queues the event. It takes effect when a frame runs, so callers follow it with Frames.
    void Key(const char* name, bool down) {
        InputEvent k;
        k.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        k.key = name;
        e().input().Push(k);
    }
    // Holds GO with the pointer for `frames` frames, then lets go.
    void HoldGo(int frames) {
        // The point is taken once, before the press, and used again for the release. The last
        // frame lets the release be handled before the caller checks anything. Tests pass 20
        // frames, a third of a second, which is long enough to count as a hold.
        glm::vec2 p = CenterOf(Go());
        PointerDown(p);
        Frames(frames);
        PointerUp(p);
        Frames(1);
    }
    float timeScale() { return e().time().timeScale(); }
    // Whether the open window is drawn last of all live windows (front layer first).
    bool DrawnOnTop(const std::string& name) {
        // Goes through the layers from front to back and through each layer from its last child,
        // which is drawn last. The first live window met decides the answer. Destroyed objects,
        // and objects that are not the open window of their name, are skipped, so a closed window
        // not yet removed cannot win. If `name` is not open, the result is false.
        GameObject* w = ui().FindOpen(name);
        for (RectTransform* root : {ui().RootC(), ui().RootB(), ui().RootA()}) {
            const auto& layer = root->transform().children();
            for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
                GameObject& g = (*it)->gameObject();
                if (!g.destroyed() && ui().FindOpen(g.name()) == &g) return &g == w;
            }
        }
        return false;
    }

    GameObject* fallSlot_ = nullptr;
    std::vector<std::pair<Id, std::string>> sent_;
};

TEST_F(WorkshopWindow, ALevelOpensAlreadyRunningAndShowsItsState) {
    Begin();
    owner().BrushLevel = 3;  // the press level the previous level ended with
    OpenWorkshop();
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "暂停");
    EXPECT_EQ(Count(Id::WORKSHOP_START_CAMERA), 1);
    EXPECT_EQ(Count(Id::WORKSHOP_START_GAME), 1);
    EXPECT_EQ(Count(Id::CAMERA_OPENED), 1);
    EXPECT_EQ(LastArg(Id::CAMERA_OPENED), Quillon::Core::RTCameraTypeName(RTCameraType::Workshop));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    RTCamera& cam = RTCamera::Get(RTCameraType::Workshop);
    EXPECT_TRUE(cam.Camera->enabled());
    EXPECT_FLOAT_EQ(cam.Camera->depth, -1.0f);
    EXPECT_EQ(W("m_View").GetComponent<RawImage>()->texture, cam.CamRenderTexture) << "the workshop fills the screen";

    EXPECT_EQ(TextOf("m_task/m_LevelText"), "第 1 单");
    EXPECT_EQ(TextOf("m_task/m_TxtTask"), "0");
    EXPECT_EQ(TextOf("m_TxtLevel"), "x1") << "this level's press level is shown, not the last level's";
    EXPECT_EQ(owner().BrushLevel, 1) << "the level starts at press level 1";
    EXPECT_FLOAT_EQ(W("m_Brush/m_mSlider").GetComponent<Slider>()->value(), 1.0f);
    EXPECT_EQ(shared().cur_addsp, 1);
    auto* piece = W("m_task/m_Image").GetComponent<Image>();
    ASSERT_TRUE(piece->sprite);
    EXPECT_EQ(piece->sprite->path(), "Textures/JinDu/Star");  // press 1 punches stars
    EXPECT_EQ(W("m_task/m_Image").GetComponent<RectTransform>()->sizeDelta(), glm::vec2(256, 256));

    EXPECT_TRUE(Go().activeInHierarchy()) << "the hint let GO show";
    EXPECT_TRUE(ui().CheckWndOpened("HoldToPlayWnd"));
    EXPECT_TRUE(W("m_Brush").activeSelf());
    EXPECT_TRUE(log::Matching("不存在请检查").empty()) << "every widget path is in the layout";
    for (const auto& line : log::Captured()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(WorkshopWindow, PauseFreezesTimeAndResumeOnlyStartsTheGameAgain) {
    Begin();
    OpenWorkshop();
    Click(W("m_BtnStart"));
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "开始");
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(Count(Id::WORKSHOP_START_GAME), 1);
    double frozen = e().time().time();
    Frames(30);
    EXPECT_EQ(e().time().time(), frozen);

    Click(W("m_BtnStart"));
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "暂停");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(Count(Id::WORKSHOP_START_GAME), 2);
    EXPECT_EQ(Count(Id::WORKSHOP_START_CAMERA), 1) << "the camera starts with the level only";
}

struct GoCase {
    const char* name;
    bool isClick, isClickGo;  // a blocked board; the press mid-stroke
    bool acceptedMidHold;     // the refusal ends while GO is still held
    int sidewaysSteps;        // CommonData.stage_7_count at the release
    int begins, refreshes;
};
void PrintTo(const GoCase& c, std::ostream* os) { *os << c.name; }

class GoHold : public WorkshopWindow, public ::testing::WithParamInterface<GoCase> {};

TEST_P(GoHold, AHeldGoStartsThePressOnceAcceptedAndTheReleaseAlwaysStopsIt) {
    const GoCase& c = GetParam();
    Begin();
    OpenWorkshop();
    shared().is_click = c.isClick;
    shared().is_click_go = c.isClickGo;
    shared().stage_7_count = c.sidewaysSteps;
    glm::vec2 p = CenterOf(Go());
    PointerDown(p);
    Frames(10);
    if (c.acceptedMidHold) shared().is_click = shared().is_click_go = true;  // as the press or controller would
    Frames(10);
    PointerUp(p);
    Frames(1);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_BEGIN), c.begins);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_REFRESH), c.refreshes);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_STOP), 1);
    EXPECT_EQ(ui().CheckWndOpened("HoldToPlayWnd"), c.begins == 0) << "an accepted hold closes the hint";
    EXPECT_EQ(Logic().is_addsp, c.begins == 1);
    if (c.refreshes) {
        EXPECT_EQ(LastArg(Id::WORKSHOP_GAME_REFRESH), "1");
        EXPECT_FALSE(shared().can_move);
        auto at = [&](Id id) {
            return std::find_if(sent_.begin(), sent_.end(), [id](const auto& s) { return s.first == id; }) - sent_.begin();
        };
        EXPECT_LT(at(Id::WORKSHOP_GAME_REFRESH), at(Id::WORKSHOP_GAME_STOP)) << "the board moves on before the stop";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoHold,
                         ::testing::Values(GoCase{"Accepted", true, true, false, 0, 1, 0},
                                           // A hold begun mid-stroke starts the press once the
                                           // stroke lets GO be taken, without a second touch.
                                           GoCase{"MidStroke", true, false, true, 0, 1, 0},
                                           GoCase{"BoardBlockedThroughout", false, true, false, 0, 0, 0},
                                           GoCase{"BoardBlockedThenFree", false, true, true, 0, 1, 0},
                                           // Stage 1 has ten sideways steps a row: the ninth ends it.
                                           GoCase{"LastSidewaysStep", true, true, false, 9, 1, 1},
                                           GoCase{"OneStepBeforeTheLast", true, true, false, 8, 1, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

class TaskCount : public WorkshopWindow, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(TaskCount, CountsAddUpAndEachFloatsOverTheFallSlot) {
    Begin(GetParam());
    OpenWorkshop();
    Transform& list = W("m_ClickNamList").transform();
    const Camera& cam = *RTCamera::Get(RTCameraType::Workshop).Camera;
    // The viewport point runs from 0 to 1 across the picture, so multiplying by the screen size
    // gives pixels: (0.5, 0.5) is (270, 480) on the 540 by 960 screen. A z of zero or less would
    // mean the slot is not in front of the camera and the point is useless.
    const glm::vec3 v = cam.WorldToViewportPoint(fallSlot_->transform().position());
    ASSERT_GT(v.z, 0.0f);
    const glm::vec2 slotOnScreen = glm::vec2(v.x, v.y) * glm::vec2(GetParam());
    const Camera* uiCamera = ui().UICamera();
    for (int count : {6, 2}) {
        Punch(count);
        // Checked first because childCount() - 1 on an empty list would wrap round to a huge
        // index. The newest copy is the last child.
        ASSERT_GE(list.childCount(), 1u);
        GameObject& copy = list.GetChild(list.childCount() - 1)->gameObject();
        EXPECT_TRUE(copy.activeInHierarchy());
        EXPECT_EQ(copy.GetComponent<Text>()->text(), "+" + std::to_string(count));
        glm::vec2 at = RectTransformUtility::WorldToScreenPoint(uiCamera, copy.transform().position());
        // Compared before another frame runs, since the text starts to rise from here and would
        // leave the tolerance of 1.5 pixels.
        EXPECT_NEAR(at.x, slotOnScreen.x, 1.5f);
        EXPECT_NEAR(at.y, slotOnScreen.y, 1.5f);
        Frames(1);
    }
    // The task text adds up pieces, 6 + 2 = 8, while finish_cube counts punches and so stands at
    // 2.
    EXPECT_EQ(TextOf("m_task/m_TxtTask"), "8");
    EXPECT_EQ(list.childCount(), 2u);
    EXPECT_EQ(Logic().finish_cube, 2);
    EXPECT_FALSE(W("m_ClickCount").activeSelf()) << "the template stays hidden";
    Frames(30);
    glm::vec2 risen = RectTransformUtility::WorldToScreenPoint(uiCamera, list.GetChild(0)->position());
    EXPECT_GT(risen.y, slotOnScreen.y) << "a floating text rises";
    // By now the younger text has lived 1 + 30 + 90 = 121 frames, just over two seconds at 60
    // frames a second, and the older one a frame more.
    Frames(90);
    EXPECT_EQ(list.childCount(), 0u) << "each goes after two seconds";
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskCount, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& param) {
                             return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
                         });

TEST_F(WorkshopWindow, AtTheTopSpeedTheMeterFillsAndStaysFull) {
    Begin();
    OpenWorkshop();
    // Without an accepted hold no speed step is ever scheduled, and the test would pass for the
    // wrong reason.
    HoldGo(20);  // the player has started the press
    shared().cur_addsp = 5;
    auto* meter = W("m_speed_slider").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(meter->maxValue(), 6.0f) << "press level 1 steps every six punches";
    // Twelve punches are twice what the meter holds. The six frames between them let the meter's
    // move run on, so a fall back or an overrun would show at the end.
    for (int i = 0; i < 12; ++i) {
        Punch(1);
        Frames(6);
    }
    Frames(60);
    EXPECT_FLOAT_EQ(meter->value(), meter->maxValue());
    // The count runs on past the meter's maximum, because only a speed step sets it back to 0.
    EXPECT_EQ(Logic().finish_cube, 12);
    EXPECT_EQ(shared().cur_addsp, 5);
    EXPECT_EQ(owner().BrushLevel, 1);
    EXPECT_FALSE(Logic().speedStepPending());
}

// One run of punches and the state it must leave. A step raises the speed by one and sets the
// press level to the new speed rather than adding one to it: from speed 4 with press level 1, both
// end at 5.
struct StepCase {
    const char* name;
    bool held;              // GO has been held in this level
    int startSpeed;         // cur_addsp before the punches
    int punches, duringWait;  // punches one frame apart; then more inside the step's wait
    int speed, pressLevel;  // after the step's time
    // Follows the press level after the step. In these rows it is the level plus five: 6 at level
    // 1, 7 at level 2, 10 at level 5.
    float meterMax;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SpeedStep : public WorkshopWindow, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpeedStep, OneStepPerFilledMeterWithinTheBounds) {
    const StepCase& c = GetParam();
    Begin();
    OpenWorkshop();
    if (c.held) HoldGo(20);
    shared().cur_addsp = c.startSpeed;
    auto* meter = W("m_speed_slider").GetComponent<Slider>();
    for (int i = 0; i < c.punches; ++i) {
        Punch(1);
        Frames(1);
    }
    for (int i = 0; i < c.duringWait; ++i) {
        Punch(1);
        Frames(3);
    }
    Frames(60);
    EXPECT_EQ(shared().cur_addsp, c.speed);
    EXPECT_EQ(owner().BrushLevel, c.pressLevel);
    EXPECT_EQ(TextOf("m_TxtLevel"), "x" + std::to_string(c.pressLevel)) << "each step shows at once";
    EXPECT_FLOAT_EQ(W("m_Brush/m_mSlider").GetComponent<Slider>()->value(), float(c.pressLevel));
    EXPECT_LE(shared().cur_addsp, shared().max_addsp);
    EXPECT_FLOAT_EQ(meter->maxValue(), c.meterMax);
    if (c.speed != c.startSpeed) {
        EXPECT_EQ(Logic().finish_cube, 0);
        EXPECT_FLOAT_EQ(meter->value(), 0.0f) << "the emptied meter is not refilled by a move begun before the step";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedStep,
    ::testing::Values(StepCase{"SixPunchesStepOnce", true, 1, 6, 0, 2, 2, 7.0f},
                      StepCase{"PunchesDuringTheWaitScheduleNoSecondStep", true, 1, 6, 5, 2, 2, 7.0f},
                      StepCase{"TheLastStepStopsAtTheTop", true, 4, 6, 5, 5, 5, 10.0f},
                      StepCase{"NoStepAtTheTop", true, 5, 12, 5, 5, 1, 6.0f},
                      StepCase{"NoStepBeforeGoWasHeld", false, 1, 12, 0, 1, 1, 6.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// The step must look at the speed again when its wait ends, not only when it is scheduled.
// Otherwise 4 would become 5 by the other road and then 6, past the maximum.
TEST_F(WorkshopWindow, ASpeedStepThatCameToTheTopDuringItsWaitDoesNothing) {
    Begin();
    OpenWorkshop();
    HoldGo(20);
    shared().cur_addsp = 4;
    // All six come within one frame, so the step is still waiting when the next line looks.
    for (int i = 0; i < 6; ++i) Punch(1);
    EXPECT_TRUE(Logic().speedStepPending());
    shared().cur_addsp = 5;  // another road raised it meanwhile
    Frames(30);
    EXPECT_FALSE(Logic().speedStepPending());
    EXPECT_EQ(shared().cur_addsp, 5);
    EXPECT_EQ(owner().BrushLevel, 1);
}

struct LevelCase {
    const char* name;
    float value;
    int pressLevel;  // BrushLevel afterwards (it is 1 after the opening)
    bool tip;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class PressLevel : public WorkshopWindow, public ::testing::WithParamInterface<LevelCase> {};

// Three outcomes: a whole value from 1 to 8 becomes the press level, 9 leaves it and opens a tip,
// and the other values here are dropped silently. 2.5 is not rounded. NaN must be refused before
// it is turned into an int, because that conversion is undefined in C++.
TEST_P(PressLevel, OnlyWholeLevelsFromOneToEightAreTaken) {
    const LevelCase& c = GetParam();
    Begin();
    OpenWorkshop();
    Logic().OnUpgradeClick(c.value);
    EXPECT_EQ(owner().BrushLevel, c.pressLevel);
    EXPECT_EQ(ui().CheckWndOpened("TipWnd"), c.tip);
    // Whatever was asked for, the speed step still finds its press-level row.
    HoldGo(20);
    // Thirteen punches are enough to fill the meter at the highest level taken, 8. At level 1,
    // where six would do, the surplus still gives only one step, so every case ends at speed 2.
    for (int i = 0; i < 13; ++i) Punch(1);
    Frames(30);
    EXPECT_EQ(shared().cur_addsp, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressLevel,
                         ::testing::Values(LevelCase{"Three", 3.0f, 3, false}, LevelCase{"Eight", 8.0f, 8, false},
                                           LevelCase{"Nine", 9.0f, 1, true}, LevelCase{"Zero", 0.0f, 1, false},
                                           LevelCase{"Negative", -2.0f, 1, false}, LevelCase{"Half", 2.5f, 1, false},
                                           LevelCase{"NotANumber", std::nanf(""), 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkshopWindow, ThePressLevelBarOnlyShowsTheLevel) {
    Begin();
    OpenWorkshop();
    // The pointer pressed at the slider's far right end, as a finger would.
    RectTransform& area = *W("m_Brush/m_mSlider/Handle Area").GetComponent<RectTransform>();
    glm::vec3 corners[4];
    area.GetWorldCorners(corners);
    glm::vec2 right = RectTransformUtility::WorldToScreenPoint(ui().UICamera(), (corners[2] + corners[3]) * 0.5f);
    right.x -= 1.0f;
    PointerDown(right);
    Frames(1);
    PointerMove(right - glm::vec2(100.0f, 0.0f));
    Frames(1);
    PointerUp(right);
    Frames(1);
    EXPECT_FLOAT_EQ(W("m_Brush/m_mSlider").GetComponent<Slider>()->value(), 1.0f) << "a finger moves nothing";
    EXPECT_FALSE(ui().CheckWndOpened("TipWnd"));
    EXPECT_EQ(owner().BrushLevel, 1) << "and saves nothing";
}

struct LeaveCase {
    const char* name;
    bool byButton;  // the leave button; else the window manager closes everything
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class PausedLeave : public WorkshopWindow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PausedLeave, LeavingAPausedLevelLetsTimeRunAgain) {
    Begin();
    OpenWorkshop();
    Click(W("m_BtnStart"));
    ASSERT_FLOAT_EQ(timeScale(), 0.0f);
    if (GetParam().byButton) {
        Click(W("m_BtnReset"));
        ASSERT_TRUE(ui().CheckWndOpened("LeaveWnd")) << "leaving a started level asks first";
        Click(*At("Canvas/RootC/LeaveWnd/root/m_BtnYes"));
    } else {
        ui().CloseAllWnd();
    }
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(ui().CheckWndOpened("WorkshopWnd"));
    EXPECT_EQ(Count(Id::WORKSHOP_CLOSE), GetParam().byButton ? 1 : 0);
    EXPECT_EQ(ui().CheckWndOpened("EntryWnd"), GetParam().byButton) << "leaving goes back to the first window";
    double before = e().time().time();
    Frames(10);
    EXPECT_GT(e().time().time(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PausedLeave,
                         ::testing::Values(LeaveCase{"LeaveButton", true}, LeaveCase{"ClosedAll", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkshopWindow, LeavingARunningLevelLeavesTheTimeScaleAlone) {
    Begin();
    OpenWorkshop();
    e().time().SetTimeScale(2.0f);  // an automation run at double speed
    Click(W("m_BtnReset"));
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "the question pauses the level under it";
    Click(*At("Canvas/RootC/LeaveWnd/root/m_BtnYes"));
    EXPECT_FLOAT_EQ(timeScale(), 2.0f);
}

// One press of the space bar. A row with stops 0 means that the key never reached GO; stops 1 with
// begins 0 means that GO was held and released but the press was not started.
struct KeyCase {
    const char* name;
    enum class Setup { None, MidStroke, Paused, PanelOverGo, HintStillPlaying } setup;
    int heldFrames;  // the space bar down, then up after this many frames
    int begins, stops;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SpaceBar : public WorkshopWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SpaceBar, HoldsGoThroughItsPressAndHoldWidget) {
    const KeyCase& c = GetParam();
    Begin({540, 960}, c.setup != KeyCase::Setup::HintStillPlaying);
    // Opened in every case, so the settings button is always there; only PanelOverGo clicks it to
    // unfold the panel over GO.
    ui().OpenWndBy("SetUpWnd");
    OpenWorkshop();
    switch (c.setup) {
        case KeyCase::Setup::MidStroke: shared().is_click_go = false; break;
        case KeyCase::Setup::Paused: Click(W("m_BtnStart")); break;
        case KeyCase::Setup::PanelOverGo: Click(*At("Canvas/RootC/SetUpWnd/m_SetUpButton")); break;
        default: break;
    }
    Key("space", true);
    Frames(c.heldFrames);
    // Rows that start the press are left out, and so are rows where GO cannot be reached. For the
    // rest, this shows that the key did hold the widget although no start followed.
    if (c.begins == 0 && c.stops == 1) {
        EXPECT_TRUE(Go().GetComponent<LongPressOrClickEventTrigger>()->pointerDown()) << "GO is held";
    }
    Key("space", false);
    Frames(2);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_BEGIN), c.begins);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_STOP), c.stops);
    // Holds for every row: a release must not leave GO pressed, whether or not the key had reached
    // it.
    EXPECT_FALSE(Go().GetComponent<LongPressOrClickEventTrigger>()->pointerDown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceBar,
    ::testing::Values(KeyCase{"Held", KeyCase::Setup::None, 20, 1, 1},
                      KeyCase{"TappedWithinTheThreshold", KeyCase::Setup::None, 2, 0, 1},
                      KeyCase{"MidStroke", KeyCase::Setup::MidStroke, 20, 0, 1},
                      // The pause card lies over GO: the key reaches nothing, as a finger would.
                      KeyCase{"Paused", KeyCase::Setup::Paused, 60, 0, 0},
                      KeyCase{"SettingsPanelOverGo", KeyCase::Setup::PanelOverGo, 20, 0, 0},
                      KeyCase{"GoNotShownYet", KeyCase::Setup::HintStillPlaying, 20, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkshopWindow, ThePKeyPausesAndResumesLikeTheButton) {
    Begin();
    OpenWorkshop();
    Key("p", true);
    Frames(1);
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "开始");
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    Key("p", false);
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "the key's release does nothing";
    Key("p", true);
    Frames(1);
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "暂停");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(Count(Id::WORKSHOP_START_GAME), 2);
    Key("p", false);
    Logic().m_BtnStart->SetInteractable(false);  // as after the level is won
    Key("p", true);
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(WorkshopWindow, TheRowAndTurnButtonsAskTheBoardToMove) {
    Begin();
    OpenWorkshop();
    Click(W("m_crl/m_retbtn"));
    Click(W("m_crl/m_rotebtn"));
    Click(W("m_crl/m_rotebtn"));
    EXPECT_EQ(Count(Id::WORKSHOP_VERTICAL_M0VE), 1);
    EXPECT_EQ(Count(Id::WORKSHOP_TURN_M0VE), 2);
}

TEST_F(WorkshopWindow, AHintLeftOpenFromBeforeIsOpenedAfreshSoGoShows) {
    Begin();
    ui().OpenWndBy("HoldToPlayWnd");  // the idle hint of an earlier level, never closed
    Frames(1);
    GameObject* oldHint = ui().FindOpen("HoldToPlayWnd");
    // Drops what the old hint sent on opening, so the count below belongs to the new one.
    sent_.clear();
    OpenWorkshop();
    EXPECT_EQ(Count(Id::LEVEL_CAN_CLICK), 1);
    EXPECT_TRUE(Go().activeInHierarchy());
    // Only the addresses are compared; the old hint may be gone by now and must not be used.
    EXPECT_NE(ui().FindOpen("HoldToPlayWnd"), oldHint);
}

TEST_F(WorkshopWindow, TheFirstHintShowsGoWhenItEndsAndNeverCoversIt) {
    Begin({540, 960}, false);
    OpenWorkshop();
    EXPECT_FALSE(Go().activeInHierarchy());
    // 140 frames are about 2.33 s, a little more than the animation takes.
    Frames(140);  // the hint animation runs 2.2 s
    ASSERT_TRUE(Go().activeInHierarchy());
    ASSERT_TRUE(ui().CheckWndOpened("HoldToPlayWnd"));
    // Over the hint's art, the pointer reaches GO wherever on it the finger lands.
    for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(0, 60), glm::vec2(60, 0), glm::vec2(-60, -40)}) {
        glm::vec2 p = CenterOf(Go()) + offset;
        GameObject* hit = e().ui().Raycast(p);
        ASSERT_NE(hit, nullptr);
        // A hit on a child of GO counts as well, since the widget's own parts may lie on top of
        // it.
        EXPECT_TRUE(hit == &Go() || hit->transform().IsChildOf(Go().transform())) << hit->Path();
    }
    HoldGo(20);
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_BEGIN), 1);
}

TEST_F(WorkshopWindow, FromTheOrderButtonToARunningLevelWithTheSettingsButtonOnTop) {
    Begin();
    ui().OpenWndBy("LevelEnterWnd");  // as the loading window leaves it
    ui().OpenWndBy("SetUpWnd");
    Frames(1);
    ExNotify::Instance().SendNotification(Id::LEVEL_ENTER_ANIME_END);
    Frames(1);
    Click(*At("Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn"));
    EXPECT_EQ(ui().OpenWindows(), (std::vector<std::string>{"SetUpWnd", "LobbyWnd", "WorkshopWnd", "HoldToPlayWnd"}));
    EXPECT_EQ(Count(Id::WORKSHOP_ENTER_GAME), 1);
    EXPECT_EQ(TextOf("m_BtnStart/Text"), "暂停");
    GameObject& gear = *At("Canvas/RootC/SetUpWnd/m_SetUpButton");
    EXPECT_EQ(e().ui().Raycast(CenterOf(gear)), &gear);
    EXPECT_TRUE(DrawnOnTop("SetUpWnd")) << "drawn over the workshop picture";
}

TEST_F(WorkshopWindow, TheHintLiesOverTheWorkshopAndATipOverEverything) {
    Begin();
    ui().OpenWndBy("SetUpWnd");
    OpenWorkshop();
    const auto& back = ui().RootA()->transform().children();
    auto place = [&](const char* name) {
        // Position among the children of the back layer; a higher index is drawn later and so lies
        // on top.
        return std::find(back.begin(), back.end(), &ui().FindOpen(name)->transform()) - back.begin();
    };
    EXPECT_GT(place("HoldToPlayWnd"), place("WorkshopWnd"));
    Logic().OnUpgradeClick(9.0f);  // past the top press level: a tip
    ASSERT_TRUE(ui().CheckWndOpened("TipWnd"));
    EXPECT_TRUE(DrawnOnTop("TipWnd"));
    GameObject& gear = *At("Canvas/RootC/SetUpWnd/m_SetUpButton");
    EXPECT_EQ(e().ui().Raycast(CenterOf(gear)), &gear) << "the tip takes no touch";
    // A hundred frames, about 1.7 s, are enough for the tip to close by itself, which gives the
    // top place back to the settings window.
    Frames(100);
    EXPECT_FALSE(ui().CheckWndOpened("TipWnd"));
    EXPECT_TRUE(DrawnOnTop("SetUpWnd"));
}

struct WinCase {
    const char* name;
    bool standIn;  // a stand-in level-complete window; else the shipped one
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class LevelWon : public WorkshopWindow, public ::testing::WithParamInterface<WinCase> {};

TEST_P(LevelWon, TheWonLevelGoesOnToTheLevelCompleteWindow) {
    const WinCase& c = GetParam();
    Begin();
    if (c.standIn)
        WriteAsset("UI/Windows/LevelComWnd.json", R"({"name": "LevelComWnd",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "UI_TipLogic"}]})");
    ui().OpenWndBy("SetUpWnd");
    // The workshop window is not opened here directly: opening the lobby brings it up, and the
    // punches below are counted by it.
    ui().OpenWndBy("LobbyWnd");
    Frames(1);
    Punch(3);
    Punch(1);
    ExNotify::Instance().SendNotification(Id::WORKSHOP_GAME_OVER);
    // The total of 3 + 1 = 4 pieces appears in the log line and again as the argument of
    // LEVEL_COM_INIT below.
    EXPECT_EQ(log::Matching("game level over true 4 1").size(), 1u);
    EXPECT_FALSE(ui().CheckWndOpened("WorkshopWnd"));
    EXPECT_FALSE(ui().CheckWndOpened("HoldToPlayWnd")) << "no hint over the next screen";
    EXPECT_TRUE(ui().CheckWndOpened("LevelComWnd"));
    EXPECT_TRUE(ui().CheckWndOpened("LobbyWnd"));
    EXPECT_EQ(Count(Id::LEVEL_COM_INIT), 1);
    EXPECT_EQ(LastArg(Id::LEVEL_COM_INIT), "4");
    EXPECT_EQ(Count(Id::LEVEL_COM_CLOSR), 0);
    EXPECT_EQ(log::Matching("on to the level-complete window").size(), 1u);
    if (!c.standIn) {
        Frames(1);
        EXPECT_TRUE(RTCamera::Get(RTCameraType::LevelCom).Camera->enabled());
        EXPECT_TRUE(DrawnOnTop("SetUpWnd")) << "the settings button stays over the level-complete picture";
        GameObject& gear = *At("Canvas/RootC/SetUpWnd/m_SetUpButton");
        EXPECT_EQ(e().ui().Raycast(CenterOf(gear)), &gear);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelWon, ::testing::Values(WinCase{"ToAStandIn", true},
                                                           WinCase{"ToTheShippedWindow", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

class Feedback : public WorkshopWindow {
protected:
    bool Shown(const char* path) { return W(path).activeInHierarchy(); }
    int Clicks() {
        int n = 0;
        for (const auto& shot : e().audio().recentOneShots())
            if (shot.clip && shot.clip->name() == "UiClick") ++n;
        return n;
    }
};

TEST_F(Feedback, ATapTooShortToHoldSaysHoldOnOnlyTheFirstThreeTimesInARun) {
    Begin();
    std::vector<bool> said;
    for (int level = 0; level < 2; ++level) {  // the count is the run's, not the level's
        OpenWorkshop();
        for (int tap = 0; tap < 3; ++tap) {
            HoldGo(2);  // released before the 0.1 s threshold
            said.push_back(Shown("m_HoldNudge"));
            Frames(120);
            EXPECT_FALSE(Shown("m_HoldNudge")) << "it goes again";
        }
        ui().CloseWndBy("WorkshopWnd");
        Frames(1);
    }
    EXPECT_EQ(said, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(Count(Id::WORKSHOP_GAME_BEGIN), 0) << "a tap starts nothing";
    OpenWorkshop();
    HoldGo(20);
    EXPECT_FALSE(Shown("m_HoldNudge")) << "a hold is not nudged";
}

TEST_F(Feedback, AHandHitVibratesAndWarnsInRedWhileTheSwitchAllows) {
    Begin();
    OpenWorkshop();
    for (bool vibrate : {true, false}) {
        owner().Vibrate = vibrate;
        log::ClearCaptured();
        ExNotify::Instance().SendNotification(Id::WORKSHOP_TOBLOOD);
        Frames(1);
        EXPECT_EQ(log::Matching("vibration of 250 ms at 180").size(), vibrate ? 1u : 0u);
        EXPECT_TRUE(Shown("m_HandWarn"));
        EXPECT_EQ(TextOf("m_HandWarn"), "小心手！");
        Frames(90);
        EXPECT_FALSE(Shown("m_HandWarn"));
    }
}

TEST_F(Feedback, TheFirstNailOfARunExplainsItselfOnce) {
    Begin();
    OpenWorkshop();
    ExNotify::Instance().SendNotification(Id::WORKSHOP_HINDER_ANIM);
    Frames(1);
    EXPECT_TRUE(Shown("m_NailTip"));
    EXPECT_EQ(TextOf("m_NailTip/Text"), "钉子会卡住冲头");
    Frames(200);
    EXPECT_FALSE(Shown("m_NailTip"));
    ExNotify::Instance().SendNotification(Id::WORKSHOP_HINDER_ANIM);
    Frames(1);
    EXPECT_FALSE(Shown("m_NailTip")) << "told once";
}

TEST_F(Feedback, EveryButtonAnswersWithTheClickSound) {
    Begin();
    ui().OpenWndBy("SetUpWnd");
    OpenWorkshop();
    for (const char* path : {"Canvas/RootA/WorkshopWnd/m_crl/m_retbtn", "Canvas/RootA/WorkshopWnd/m_crl/m_rotebtn",
                             "Canvas/RootA/WorkshopWnd/m_BtnStart",  // pause
                             "Canvas/RootA/WorkshopWnd/m_PauseCard/Card/m_BtnResume",
                             "Canvas/RootC/SetUpWnd/m_SetUpButton", "Canvas/RootC/SetUpWnd/m_DiBan/m_Close"}) {
        const int before = Clicks();
        Click(*At(path));
        EXPECT_GT(Clicks(), before) << path;
    }
}

TEST_F(Feedback, ANewKindOfBoardSaysWhatItIsOncePerRecord) {
    Begin();
    OpenWorkshop();
    auto comesIn = [&](int board) {
        ExNotify::Instance().SendNotification(Id::WORKSHOP_BOARD_SET_UP, board);
        Frames(1);
    };
    comesIn(1);  // a plain board: nothing to say
    EXPECT_FALSE(Shown("m_BoardIntro"));
    comesIn(5);
    ASSERT_TRUE(Shown("m_BoardIntro"));
    EXPECT_EQ(TextOf("m_BoardIntro/Text"), "钉子板：冲到钉子，冲床要停三秒");
    EXPECT_EQ(owner().SeenBoards, (std::vector<Quillon::Core::USeenBoard>{{5}}));
    Frames(240);
    EXPECT_FALSE(Shown("m_BoardIntro")) << "it goes again";
    comesIn(5);
    EXPECT_FALSE(Shown("m_BoardIntro")) << "once per record";
    comesIn(2);
    EXPECT_TRUE(Shown("m_BoardIntro"));
    EXPECT_EQ(owner().SeenBoards, (std::vector<Quillon::Core::USeenBoard>{{5}, {2}}));
}

}  // namespace
