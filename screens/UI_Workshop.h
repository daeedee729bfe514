// The workshop window "WorkshopWnd": the control surface of a workshop level. It starts the level
// at once, pauses and resumes it (time scale 0 and 1), turns the hold on GO into begin and stop
// notifications for the workshop controller, counts the punched pieces with a floating "+N" over
// the fall slot, drives the speed meter and the press level, and on WORKSHOP_GAME_OVER ends the
// level as won. The window manager makes a fresh window for every level.
//
// GO is held, not pressed once: from the moment the hold passes its threshold until the release,
// the window starts the press (WORKSHOP_GAME_BEGIN) whenever GO is accepted (is_click and
// is_click_go) and it has not done so since GO was last refused. A hold that began while GO was
// refused (a board coming in, a bleeding hand, an obstacle, the press's own stroke, a pause)
// starts the press within a frame of GO being accepted again; in click-to-move levels it is the GO
// the new board waits for. While GO is held the idle hint never opens over it. A fresh touch
// still has to pass the threshold: a tap starts nothing.
//
// Row and turn taps are never lost: a tap the board mover refuses (the press forbids moves for
// part of every stroke, and one move runs at a time) waits, golden on its button, and runs the
// moment the mover may act again; at most one waits, the latest.
//
// The goal is on screen: under the count a bar runs to the level's last star threshold, with a
// star at each threshold (the level's stage row, or its drawn boards' values), and each star
// lights with a small burst as the count passes it.
//
// Every touch answers: a tap on GO too short to hold shows "按住不放" under it (the first three
// times in a run); a hand hit vibrates the phone and shows "小心手！" over the board; the first nail
// of a run explains itself ("钉子会卡住冲头"). A kind of board the player has never been shown
// says what it is in one line as it comes in (the text table's "board.intro.<id>"), once per record
// (the record's SeenBoards).
//
// A running level pauses whenever something lies over it: the settings panel, the help overlay,
// a question (leaving, quitting), the window losing focus or the page going to the background. It
// pauses through the start/pause path, and only the player resumes it: a tap on the pause card
// (over the dimmed workshop), P, or the start button. Under the card GO takes no touch. The home
// button asks first while the level runs ("LeaveWnd"): leaving loses the order's pieces.
//
// The screen is kept awake while the level runs, and may sleep again once it is paused, won or
// left (Platform::KeepScreenAwake): nobody watches a paused level, and a phone left on the
// level-enter screen should dim as any app's would.
//
// What the window adds, so that a level cannot lock up:
// - Leaving or closing always lets time run again (a paused level left to the lobby would
//   otherwise freeze everything after it).
// - One speed step at a time: a step waits 0.35 s, and punches meanwhile schedule no second one;
//   the bounds (cur_addsp below max_addsp) are checked again when it runs.
// - A press level below 1 (or not a whole number) is refused, so the press-level rows stay found.
// - The press level ("x{0}" and its bar) shows this level's value, from the opening (level 1) and
//   after every speed step; the bar is a display, not a control. The press level drives only the
//   second press's timings: the press in use strokes by its own row whatever the meter shows.
// - Each level opens the hold-to-play hint afresh (closing one left open), so that GO shows.
// - A stage row or camera that is missing leaves its part undone with a log line; the GO release
//   always sends WORKSHOP_GAME_STOP.
//
// Desktop keys: holding the space bar presses GO through its press-and-hold widget (threshold and
// release included); P clicks the start/pause button. A key acts only where a finger could: on
// a shown control that nothing covers. The space bar held while GO cannot be pressed presses it
// once it can (the threshold counts from then).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ProxyBase.h"
#include "engine/core/Tween.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace Quillon::UI {

class UI_Workshop : public UIBase {
public:
    void Init() override;

    engine::Button* m_BtnStart = nullptr;      // start / pause; its child "Text" is the label
    engine::Button* m_BtnReset = nullptr;      // leave to the lobby
    engine::Image* m_ProgressBar = nullptr;    // time bar (set at opening only)
    engine::Text* m_ProgressText = nullptr;
    engine::Image* m_Image = nullptr;          // the current press's punched piece
    engine::Text* m_LevelText = nullptr;       // "LEVEL {0}"
    engine::Text* m_TxtTask = nullptr;         // the count
    engine::Text* m_tip = nullptr;             // not driven
    engine::Text* m_TxtTip = nullptr;          // "提示:{0}"
    engine::Image* m_oh = nullptr;             // not driven
    engine::Image* m_miss = nullptr;           // not driven
    engine::Text* m_ClickCount = nullptr;      // template of the floating "+N"
    engine::GameObject* m_ClickNamList = nullptr;  // parent of the floating texts
    engine::Text* m_ShiChang = nullptr;        // vibration duration typed in
    engine::Text* m_LiDu = nullptr;            // vibration strength typed in
    engine::Text* m_Over = nullptr;            // not driven
    engine::GameObject* m_Brush = nullptr;     // press-level group
    engine::Button* m_BtnUpgrade = nullptr;    // not bound
    engine::Slider* m_mSlider = nullptr;       // press-level slider
    engine::Slider* m_Slider = nullptr;        // progress bar
    engine::Slider* m_Slider_ver = nullptr;    // second progress bar
    engine::Slider* m_speed_slider = nullptr;  // speed meter
    engine::Text* m_TxtLevel = nullptr;        // press level "x{0}"
    engine::Button* m_gobtn = nullptr;         // not bound
    engine::Button* m_move_btn = nullptr;      // GO
    engine::Button* m_retbtn = nullptr;        // step the board to the next row
    engine::Button* m_rotebtn = nullptr;       // turn the board
    engine::GameObject* QTE = nullptr;         // not driven
    engine::GameObject* redtip = nullptr;      // not driven
    engine::GameObject* m_perfect = nullptr;   // not driven
    engine::GameObject* m_too_slow = nullptr;  // not driven
    // The full-screen picture of the workshop camera (the floating texts are placed over it).
    engine::RectTransform* m_View = nullptr;
    // The pause card over the dimmed workshop: a tap on the card or its button resumes.
    engine::GameObject* m_PauseCard = nullptr;
    engine::Button* m_PauseCardTap = nullptr;
    engine::Button* m_BtnResume = nullptr;
    // Short lines over the play: the nudge under GO after a tap too short to hold, the red warning
    // after a hand hit, and the first nail's explanation.
    engine::GameObject* m_HoldNudge = nullptr;
    engine::GameObject* m_HandWarn = nullptr;
    engine::GameObject* m_NailTip = nullptr;
    engine::GameObject* m_BoardIntro = nullptr;  // a new kind of board says what it is
    // The goal under the count: a bar to the last star threshold with a star at each threshold.
    engine::GameObject* m_Goal = nullptr;
    engine::Image* m_GoalFill = nullptr;
    engine::GameObject* m_Stars[3] = {nullptr, nullptr, nullptr};
};

class UI_WorkshopLogic : public UI_Workshop {
public:
    enum class EGameState { None = 0, Run = 1, Over = 2 };
    static constexpr const char* kWindowName = "WorkshopWnd";
    // Esc is the home button (which asks first while a level runs).
    bool OnEsc() override {
        ClickAsFinger(m_BtnReset);
        return true;
    }

    static constexpr float kSpeedStepDelay = 0.35f;  // seconds from the filling punch to the step
    static constexpr float kMeterSeconds = 0.3f;     // the meter's move to a new value
    static constexpr float kFloatSeconds = 2.0f;     // life of a floating "+N"
    static constexpr float kFloatRise = 300.0f;      // canvas units it rises in its first second
    static constexpr int kMaxPressLevel = 8;
    static constexpr float kWaitingScale = 1.12f;  // a row or turn button whose tap waits
    static constexpr int kNudgesPerRun = 3;        // "按住不放" after a tap too short to hold GO
    static constexpr float kNudgeSeconds = 1.6f;
    static constexpr float kHandWarnSeconds = 1.2f;
    static constexpr float kNailTipSeconds = 2.8f;
    static constexpr float kBoardIntroSeconds = 3.5f;
    static constexpr float kBurstSeconds = 0.6f;  // a star of the goal lighting
    static constexpr int kHandVibrateMs = 250, kHandVibrateAmplitude = 180;
    static constexpr const char* kGoKey = "space";
    static constexpr const char* kPauseKey = "p";

    bool IsGameStart = false;
    int64_t TotalTime = 60;
    int64_t RemainTime = 0;
    int TaskMaxCount = 30;
    int TaskCount = 0;
    std::string StageTip;
    EGameState eGameState = EGameState::None;
    bool is_addsp = false;
    bool is_first = true;
    int finish_cube = 0;
    int game_state = 0;

    void OnMemberVars() override;
    void SetInterestNotify() override;
    void Ready() override;
    void OnClear() override;
    void HandleNotification(const NotifyArgs& args) override;

    void OnStartClick();
    // The home button: while the level runs it asks first ("LeaveWnd"); LeaveLevel is the leave.
    void OnResetClick();
    void LeaveLevel();
    void OnGoLongPress();
    void OnGoLongPressExit();
    void OnReturnClick();
    void OnRoteClick();
    void OnUpgradeClick(float value);
    void AddTaskCount(engine::GameObject* pos, int count);
    void SetTaskCount();
    void DoAddSpvalue();
    void SetBrushLevel();
    void SetMax();
    void GameWin();
    // Not bound by the window: the layout may bind them to its two input fields.
    void SetVibrateShiChang();
    void SetVibrateLi();

    // Whether a speed step waits to run.
    bool speedStepPending() const { return mStepPending; }
    // Whether GO is held past its threshold (finger, mouse or space bar) and not released.
    bool goHeld() const { return mGoHeld; }
    // The level's star thresholds as the goal bar shows them (empty: no goal shown), and how many
    // of its stars are lit.
    const std::vector<int>& goalThresholds() const { return mThresholds; }
    int goalStarsLit() const { return mStarsLit; }
    // Whether the level has started and stands paused (the pause card shows).
    bool paused() const { return eGameState == EGameState::Run && game_state == 0; }

protected:
    void OnFrame(float dt) override;

private:
    void OnInitEvent();
    void OnInitContext();
    void OpenHoldToPlay();
    void OpenCamera();
    void SetStartBtn();
    void SetTimeCountdown();
    bool SpeedStepAllowed() const;
    void OnClick(engine::GameObject* pos, int count);
    void SetTextPos(engine::GameObject* pos, engine::GameObject& text);
    void RestoreTime();
    bool PlayCovered() const;
    void SetUpGoal();
    void UpdateGoal();
    void OnGoTap();
    void OnHandHit();
    void OnNailHit();
    void OnBoardSetUp(int board);
    // Shows a line for `seconds` (it pops in and fades out), starting over if it shows already.
    void Flash(engine::GameObject* line, float seconds, engine::Tween& tween);
    void ShowPauseCard();
    void OnResumeClick();
    void KeepScreenAwake();

    enum class BoardMove { None, Row, Turn };
    void AskBoardMove(BoardMove move);
    void RunWaitingMove();
    void ShowWaitingMove();
    static bool GoAccepted();
    void KeepGoHeld();
    void GoKeyDown();
    void GoKeyUp();
    void PauseKey();

    bool mStepPending = false;
    bool mPausedTime = false;  // this window set the time scale to 0
    float mScaleBeforePause = 1.0f;  // what leaving a paused level gives back
    bool mGoHeld = false;      // GO held past its threshold and not released yet
    bool mGoEngaged = false;   // the held GO has started the press since GO was last refused
    bool mGoKeyHeld = false;   // the space bar holds GO
    BoardMove mAskingMove = BoardMove::None;   // the request being sent right now
    BoardMove mWaitingMove = BoardMove::None;  // a tap the board mover refused, run when it may act
    engine::Tween mMeterTween;
    engine::Tween mNudgeTween, mHandWarnTween, mNailTipTween, mBoardIntroTween;
    engine::Tween mBurstTweens[3];
    std::vector<int> mThresholds;
    int mStarsLit = 0;
};

// The workshop window's proxy; nothing reads it.
class WorkshopProxy : public ProxyBase<WorkshopProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

}  // namespace Quillon::UI
