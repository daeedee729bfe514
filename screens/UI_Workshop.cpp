#include "screens/UI_Workshop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "data/Util.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/DesktopKeys.h"
#include "screens/UI_LeaveLevel.h"
#include "screens/UI_LevelCom.h"
#include "ui/AudioManager.h"
#include "ui/BundleManager.h"
#include "ui/LoadingProxy.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/RTCamera.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/Vibrator.h"
#include "ui/WindowNames.h"

namespace Quillon::UI {

using Core::RTCameraType;
using Core::UIManager;
using Core::USeenBoard;

namespace {

engine::Slider* GetSlider(engine::GameObject* root, const std::string& path) {
    engine::GameObject* g = UIHelper::GetObject(root, path);
    return g ? g->GetComponent<engine::Slider>() : nullptr;
}

const PBrush* PressLevelRow(int level) { return Core::TableManager::Instance().GetPBrushByKey(level); }

// What a finger at the centre of the element would touch: the element itself (or a part of it),
// not a panel lying over it. `point` gets that centre.
bool Reachable(engine::GameObject& element, glm::vec2& point) {
    if (!element.activeInHierarchy()) return false;
    auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect || !engine::RectTransformUtility::ScreenCenter(*rect, point)) return false;
    engine::GameObject* hit = element.engine().ui().Raycast(point);
    return hit && (hit == &element || hit->transform().IsChildOf(element.transform()));
}

// The pointer record of a key standing in for a finger on the element.
engine::PointerEventData KeyPointer(engine::GameObject& element, glm::vec2 point) {
    engine::PointerEventData e;
    e.pointerId = -100;  // no mouse button and no finger has this id
    e.position = e.pressPosition = point;
    e.eligibleForClick = true;
    e.pointerEnter = &element;
    e.pointerPress = &element;
    return e;
}

template <class Handler, class Fn>
void EachLiveHandler(engine::GameObject& element, Fn&& fn) {
    for (const auto& c : element.components()) {
        auto* b = c->asBehaviour();
        auto* h = dynamic_cast<Handler*>(c.get());
        if (h && b && b->isActiveAndEnabled()) fn(*h);
    }
}

}  // namespace

// --- Layout ----------------------------------------------------------------------------------------

void UI_Workshop::Init() {
    engine::GameObject* root = &gameObject();
    m_BtnStart = UIHelper::GetButton(root, "m_BtnStart");
    m_BtnReset = UIHelper::GetButton(root, "m_BtnReset");
    m_ProgressBar = UIHelper::GetImage(root, "Bar/m_ProgressBar");
    m_ProgressText = UIHelper::GetText(root, "Bar/m_ProgressText");
    m_Image = UIHelper::GetImage(root, "m_task/m_Image");
    m_LevelText = UIHelper::GetText(root, "m_task/m_LevelText");
    m_TxtTask = UIHelper::GetText(root, "m_task/m_TxtTask");
    m_tip = UIHelper::GetText(root, "m_task/m_tip/Text");
    m_TxtTip = UIHelper::GetText(root, "m_txt/m_TxtTip");
    m_oh = UIHelper::GetImage(root, "miss/m_oh");
    m_miss = UIHelper::GetImage(root, "miss/m_miss");
    m_ClickCount = UIHelper::GetText(root, "m_ClickCount");
    m_ClickNamList = UIHelper::GetObject(root, "m_ClickNamList");
    m_ShiChang = UIHelper::GetText(root, "InputField/m_ShiChang");
    m_LiDu = UIHelper::GetText(root, "InputFieldLi/m_LiDu");
    m_Over = UIHelper::GetText(root, "m_Over");
    m_Brush = UIHelper::GetObject(root, "m_Brush");
    m_BtnUpgrade = UIHelper::GetButton(root, "m_Brush/m_BtnUpgrade");
    m_mSlider = GetSlider(root, "m_Brush/m_mSlider");
    m_Slider = GetSlider(root, "m_crl/m_Slider");
    m_Slider_ver = GetSlider(root, "m_crl/m_retbtn/m_Slider_ver");
    m_speed_slider = GetSlider(root, "m_speed_slider");
    m_TxtLevel = UIHelper::GetText(root, "m_TxtLevel");
    m_gobtn = UIHelper::GetButton(root, "m_crl/m_gobtn");
    m_move_btn = UIHelper::GetButton(root, "btn");
    m_retbtn = UIHelper::GetButton(root, "m_crl/m_retbtn");
    m_rotebtn = UIHelper::GetButton(root, "m_crl/m_rotebtn");
    QTE = UIHelper::GetObject(root, "m_crl/m_gobtn/QTE");
    redtip = UIHelper::GetObject(root, "m_crl/m_gobtn/redtip");
    m_perfect = UIHelper::GetObject(root, "m_perfect");
    m_too_slow = UIHelper::GetObject(root, "m_too slow");
    m_View = UIHelper::GetRectTransform(root, "m_View");
    m_PauseCard = UIHelper::GetObject(root, "m_PauseCard");
    m_PauseCardTap = UIHelper::GetButton(root, "m_PauseCard/Card");
    m_BtnResume = UIHelper::GetButton(root, "m_PauseCard/Card/m_BtnResume");
    m_HoldNudge = UIHelper::GetObject(root, "m_HoldNudge");
    m_HandWarn = UIHelper::GetObject(root, "m_HandWarn");
    m_NailTip = UIHelper::GetObject(root, "m_NailTip");
    m_BoardIntro = UIHelper::GetObject(root, "m_BoardIntro");
    m_Goal = UIHelper::GetObject(root, "m_Goal");
    m_GoalFill = UIHelper::GetImage(root, "m_Goal/m_GoalFill");
    for (int i = 0; i < 3; ++i) m_Stars[i] = UIHelper::GetObject(root, "m_Goal/m_Star" + std::to_string(i + 1));
}

// --- Window hooks ----------------------------------------------------------------------------------

void UI_WorkshopLogic::OnMemberVars() {
    eGameState = EGameState::None;
    TaskMaxCount = 0;
    RemainTime = TotalTime;
    StageTip = "0";
}

void UI_WorkshopLogic::SetInterestNotify() {
    mNotificationList = std::vector<CLIENT_NOTIFI_ID>{
        CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT,    CLIENT_NOTIFI_ID::WS_BRUSH_UPGRADE,
        CLIENT_NOTIFI_ID::WORKSHOP_WAKEUP_BTN,      CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN,
        CLIENT_NOTIFI_ID::WORKSHOP_SHOW_QTE,        CLIENT_NOTIFI_ID::WORKSHOP_HIDE_QTE,
        CLIENT_NOTIFI_ID::WORKSHOP_HIDE,            CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_SetMax,
        CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_GO,     CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Reset,
        CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Show,   CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Hide,
        CLIENT_NOTIFI_ID::WORKSHOP_RESETIMER,       CLIENT_NOTIFI_ID::WORKSHOP_TIMERCOME,
        CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER,       CLIENT_NOTIFI_ID::C_SCENE_LOAD_FINISHED,
        CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK,
        // The board mover's refusal of a row step or turn: the window keeps the tap waiting.
        CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE,
        // The press's hand and nail hits, answered on screen.
        CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD, CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM,
        // A board coming in, for the line that explains a new kind of board.
        CLIENT_NOTIFI_ID::WORKSHOP_BOARD_SET_UP};
}

void UI_WorkshopLogic::Ready() {
    OnInitEvent();
    OnInitContext();
    OnStartClick();  // the level runs at once
}

void UI_WorkshopLogic::OnClear() {
    RestoreTime();
    engine().platform().KeepScreenAwake(false);
}

void UI_WorkshopLogic::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT: {
            const NotifyValue::List* p = args.Params();
            if (!p || p->size() < 2) {
                engine::log::Error("the workshop window: WORKSHOP_CREATEOBJECT needs the fall slot and a count");
                return;
            }
            AddTaskCount((*p)[0].AsObjectOf<engine::GameObject>(), (*p)[1].AsInt());
            break;
        }
        case CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_SetMax: SetMax(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Show: UIHelper::SetActive(true, {m_Slider}); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Hide: UIHelper::SetActive(false, {m_Slider}); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_OVER: GameWin(); break;
        case CLIENT_NOTIFI_ID::WS_BRUSH_UPGRADE: SetBrushLevel(); break;
        case CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK: UIHelper::SetActive(true, {m_move_btn}); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD: OnHandHit(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM: OnNailHit(); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_BOARD_SET_UP: OnBoardSetUp(args.Args.AsInt()); break;
        case CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE:
            if (mAskingMove != BoardMove::None) mWaitingMove = mAskingMove;  // ours: it waits
            break;
        default: break;  // registered, nothing to do
    }
}

void UI_WorkshopLogic::OnInitEvent() {
    UIHelper::AddButtonClick(m_BtnStart, [this] { OnStartClick(); });
    UIHelper::AddButtonClick(m_BtnReset, [this] { OnResetClick(); });
    engine::GameObject* go = m_move_btn ? &m_move_btn->gameObject() : nullptr;
    UIHelper::AddLongPressOrClickEvent(go, [this] { OnGoLongPress(); });
    UIHelper::AddLongPressExitEvent(go, [this] { OnGoLongPressExit(); });
    if (auto* trigger = go ? go->GetComponent<LongPressOrClickEventTrigger>() : nullptr)
        trigger->onClick.AddListener([this] { OnGoTap(); });  // released before it was a hold
    UIHelper::AddButtonClick(m_retbtn, [this] { OnReturnClick(); });
    UIHelper::AddButtonClick(m_rotebtn, [this] { OnRoteClick(); });
    UIHelper::AddSliderEvent(m_mSlider, [this](float value) { OnUpgradeClick(value); });
    UIHelper::AddButtonClick(m_PauseCardTap, [this] { OnResumeClick(); });
    UIHelper::AddButtonClick(m_BtnResume, [this] { OnResumeClick(); });
}

void UI_WorkshopLogic::OnInitContext() {
    OpenHoldToPlay();
    CommonData::Instance().ResetForLevel();
    OpenCamera();
    SetStartBtn();
    SetUpGoal();
    SetTaskCount();
    SetTimeCountdown();
    SetBrushLevel();
    const auto& owner = Core::UserManager::Instance().Owner();
    if (m_LevelText) m_LevelText->SetText(Core::Texts::Format("workshop.level", owner.Level));
    if (m_TxtTip) m_TxtTip->SetText(Core::Texts::Format("workshop.tip", StageTip));
    UIHelper::SetActive(StageProxy::Instance().Stage() > 0, {m_Brush});
    OnUpgradeClick(1.0f);  // every level starts at press level 1
    // The press level shows this level's value, and its bar only shows it: a finger on it moves
    // nothing (the record's BrushLevel is the speed steps' to change).
    if (m_mSlider) {
        m_mSlider->colors.disabledColor = m_mSlider->colors.normalColor;
        m_mSlider->SetInteractable(false);
    }
    SetBrushLevel();
    // The meter fills toward the first step (its later maximums come with each step).
    if (const PBrush* row = PressLevelRow(owner.BrushLevel); row && m_speed_slider) {
        m_speed_slider->SetMaxValue(float(row->need_cube));
        m_speed_slider->SetValue(0.0f);
    }
}

void UI_WorkshopLogic::OpenHoldToPlay() {
    // A hint still open from before (the idle hint of a level won or left) would not run Ready
    // again, so GO would never show: it goes, and the new one starts from the beginning.
    UIManager& ui = UIManager::Instance();
    if (ui.CheckWndOpened(WindowNames::HoldToPlay)) ui.CloseWndBy(WindowNames::HoldToPlay);
    ui.OpenWndBy(WindowNames::HoldToPlay);
}

void UI_WorkshopLogic::OpenCamera() {
    if (!Core::RTCamera::CameraDict().count(RTCameraType::Workshop)) {
        engine::log::Error("the workshop window: no workshop camera is registered, so the workshop is not shown");
        return;
    }
    Core::RTCamera::OpenCamera(RTCameraType::Workshop);
}

// --- Start, pause, leave -------------------------------------------------------------------------

void UI_WorkshopLogic::SetStartBtn() {
    IsGameStart = !IsGameStart;
    engine::Text* label = m_BtnStart ? UIHelper::GetText(&m_BtnStart->gameObject(), "Text") : nullptr;
    if (label) label->SetText(Core::Texts::Get(IsGameStart ? "workshop.start" : "workshop.pause"));
}

void UI_WorkshopLogic::OnStartClick() {
    engine::Time& time = engine().time();
    if (game_state == 1) {
        game_state = 0;
        mScaleBeforePause = time.timeScale();
        time.SetTimeScale(0.0f);
        mPausedTime = true;
        SetStartBtn();
        ShowPauseCard();
        KeepScreenAwake();
        return;
    }
    game_state = 1;
    time.SetTimeScale(1.0f);
    mPausedTime = false;
    SetStartBtn();
    if (eGameState == EGameState::None) ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_CAMERA);
    eGameState = EGameState::Run;
    ShowPauseCard();
    KeepScreenAwake();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_START_GAME);
}

void UI_WorkshopLogic::KeepScreenAwake() {
    engine().platform().KeepScreenAwake(eGameState == EGameState::Run && game_state == 1);
}

void UI_WorkshopLogic::OnResumeClick() {
    if (paused()) OnStartClick();
}

void UI_WorkshopLogic::ShowPauseCard() {
    if (!m_PauseCard) return;
    // A window over the paused level (a question, the settings) brings its own dimming.
    const bool show = paused() && !PlayCovered();
    if (m_PauseCard->activeSelf() == show) return;
    m_PauseCard->SetActive(show);
    if (!show) return;
    // Over everything of the window but the two buttons a paused player may still want.
    m_PauseCard->transform().SetAsLastSibling();
    for (engine::Button* kept : {m_BtnReset, m_BtnStart})
        if (kept) kept->transform().SetAsLastSibling();
}

bool UI_WorkshopLogic::PlayCovered() const {
    if (UIManager::Instance().PlayCovered()) return true;
    const DesktopKeys* keys = DesktopKeys::Current();
    return keys && keys->helpShown();
}

void UI_WorkshopLogic::RestoreTime() {
    if (!mPausedTime) return;
    mPausedTime = false;
    engine().time().SetTimeScale(mScaleBeforePause);
    engine::log::Info("the workshop window leaves a paused level: time runs again");
}

void UI_WorkshopLogic::OnResetClick() {
    if (eGameState == EGameState::Run) {
        UIManager::Instance().OpenWndBy(UI_LeaveLevel::kWindowName);
        return;
    }
    LeaveLevel();
}

void UI_WorkshopLogic::LeaveLevel() {
    RestoreTime();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_CLOSE);
    LoadingProxy::Instance().EnterLobby();
}

void UI_WorkshopLogic::SetTimeCountdown() {
    if (m_ProgressText) m_ProgressText->SetText(Core::Util::sec_to_hms(RemainTime));
    if (m_ProgressBar) m_ProgressBar->SetFillAmount(TotalTime != 0 ? float(RemainTime) / float(TotalTime) : 0.0f);
}

// --- GO ------------------------------------------------------------------------------------------

bool UI_WorkshopLogic::GoAccepted() {
    const CommonData& shared = CommonData::Instance();
    return shared.is_click && shared.is_click_go;  // not a blocked board, not mid-stroke
}

void UI_WorkshopLogic::OnGoLongPress() {
    mGoHeld = true;
    KeepGoHeld();
}

void UI_WorkshopLogic::KeepGoHeld() {
    if (!mGoHeld || paused()) return;  // under the pause card GO does nothing
    CommonData& shared = CommonData::Instance();
    // A finger on GO is a player at work: the idle hint must not open over it.
    shared.can_move = true;
    if (!GoAccepted()) {
        mGoEngaged = false;  // whatever refused GO may also have stopped the press
        return;
    }
    if (mGoEngaged) return;
    mGoEngaged = true;
    is_addsp = true;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_BEGIN);
    shared.is_handmousecube_move_left = true;
    UIManager::Instance().CloseWndBy(WindowNames::HoldToPlay);
}

void UI_WorkshopLogic::OnGoLongPressExit() {
    mGoHeld = false;
    mGoEngaged = false;
    CommonData& shared = CommonData::Instance();
    if (const PStage* row = StageProxy::Instance().GetStageData()) {
        if (shared.stage_7_count >= row->max_hor - 1) {
            ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, 1);
            shared.can_move = false;
        }
    } else {
        engine::log::Warning(engine::Format(
            "the workshop window: there is no stage row {0}, so GO's release moves no board on", StageProxy::Instance().Stage()));
    }
    // Whatever else failed, the press must hear that GO is free again.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_GAME_STOP);
}

void UI_WorkshopLogic::OnReturnClick() { AskBoardMove(BoardMove::Row); }
void UI_WorkshopLogic::OnRoteClick() { AskBoardMove(BoardMove::Turn); }

void UI_WorkshopLogic::AskBoardMove(BoardMove move) {
    // The latest tap is the one that waits: at most one move is kept.
    mWaitingMove = BoardMove::None;
    mAskingMove = move;
    // The board mover answers a refusal at once (WORKSHOP_DOTCAN_M0VE), which keeps the move.
    ExNotify::Instance().SendNotification(move == BoardMove::Row ? CLIENT_NOTIFI_ID::WORKSHOP_VERTICAL_M0VE
                                                                 : CLIENT_NOTIFI_ID::WORKSHOP_TURN_M0VE);
    mAskingMove = BoardMove::None;
    ShowWaitingMove();
}

void UI_WorkshopLogic::RunWaitingMove() {
    if (mWaitingMove == BoardMove::None || paused() || !CommonData::Instance().IsCanMove) return;
    AskBoardMove(mWaitingMove);
}

void UI_WorkshopLogic::ShowWaitingMove() {
    // A waiting move's button stands out, a little larger and golden, until the move runs.
    auto show = [](engine::Button* button, bool waiting) {
        if (!button) return;
        button->transform().SetLocalScale(glm::vec3(waiting ? kWaitingScale : 1.0f));
        if (auto* image = button->gameObject().GetComponent<engine::Image>())
            image->color = waiting ? engine::Color(1.0f, 0.87f, 0.42f, 1.0f) : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    };
    show(m_retbtn, mWaitingMove == BoardMove::Row);
    show(m_rotebtn, mWaitingMove == BoardMove::Turn);
}

// --- The goal --------------------------------------------------------------------------------------

void UI_WorkshopLogic::SetUpGoal() {
    const auto& owner = Core::UserManager::Instance().Owner();
    const PPunch* press = Core::TableManager::Instance().GetPPunchByKey(owner.usedPunchId);
    mThresholds = UI_LevelComLogic::ThresholdsFor(owner.Level, press ? press->cube_count : 1);
    mStarsLit = 0;
    const bool shown = mThresholds.size() == 3 && mThresholds.back() > 0;
    UIHelper::SetActive(shown, {m_Goal});
    if (!shown) {
        engine::log::Warning(engine::Format("the workshop window: level {0} has no three star thresholds to show", owner.Level));
        mThresholds.clear();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!m_Stars[i]) continue;
        auto* rect = m_Stars[i]->GetComponent<engine::RectTransform>();
        const float at = std::clamp(float(mThresholds[size_t(i)]) / float(mThresholds.back()), 0.0f, 1.0f);
        if (rect) rect->SetAnchors({at, 0.5f}, {at, 0.5f});
        for (const char* part : {"On", "Burst"})
            if (engine::Transform* t = m_Stars[i]->transform().Find(part)) t->gameObject().SetActive(false);
        if (engine::Transform* off = m_Stars[i]->transform().Find("Off")) off->gameObject().SetActive(true);
    }
}

void UI_WorkshopLogic::UpdateGoal() {
    if (mThresholds.empty()) return;
    if (m_GoalFill) m_GoalFill->SetFillAmount(float(TaskCount) / float(mThresholds.back()));
    while (mStarsLit < 3 && TaskCount >= mThresholds[size_t(mStarsLit)]) {
        const int i = mStarsLit++;
        engine::GameObject* star = m_Stars[i];
        if (!star) continue;
        if (engine::Transform* on = star->transform().Find("On")) on->gameObject().SetActive(true);
        if (engine::Transform* off = star->transform().Find("Off")) off->gameObject().SetActive(false);
        if (engine::Transform* burst = star->transform().Find("Burst")) Flash(&burst->gameObject(), kBurstSeconds, mBurstTweens[i]);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->StarChime(i));  // each a step higher
    }
}

// --- What a touch and a hit say ------------------------------------------------------------------

namespace {
struct RunNotes {  // what this run of the game has told the player already
    int nudges = 0;
    bool nailTold = false;
};
RunNotes& Notes() { return engine::Engine::Current().ClassData<RunNotes>(); }
}  // namespace

void UI_WorkshopLogic::OnGoTap() {
    RunNotes& notes = Notes();
    if (notes.nudges >= kNudgesPerRun) return;
    ++notes.nudges;
    Flash(m_HoldNudge, kNudgeSeconds, mNudgeTween);
}

void UI_WorkshopLogic::OnHandHit() {
    if (Core::UserManager::Instance().Owner().Vibrate) Core::Vibrator::Vibrate(kHandVibrateMs, kHandVibrateAmplitude);
    Flash(m_HandWarn, kHandWarnSeconds, mHandWarnTween);
}

void UI_WorkshopLogic::OnNailHit() {
    RunNotes& notes = Notes();
    if (notes.nailTold) return;
    notes.nailTold = true;
    Flash(m_NailTip, kNailTipSeconds, mNailTipTween);
}

void UI_WorkshopLogic::OnBoardSetUp(int board) {
    const std::string key = "board.intro." + std::to_string(board);
    if (!Core::Texts::Has(key)) return;  // a kind with nothing new to say
    auto& users = Core::UserManager::Instance();
    auto& seen = users.Owner().SeenBoards;
    if (std::any_of(seen.begin(), seen.end(), [board](const USeenBoard& b) { return b.Id == board; })) return;
    seen.push_back({board});
    users.MaybeChanged();
    if (m_BoardIntro)
        if (engine::Transform* t = m_BoardIntro->transform().Find("Text"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->SetText(Core::Texts::Get(key));
    Flash(m_BoardIntro, kBoardIntroSeconds, mBoardIntroTween);
}

void UI_WorkshopLogic::Flash(engine::GameObject* line, float seconds, engine::Tween& tween) {
    if (!line) return;
    tween.Kill();
    line->SetActive(true);
    engine::Ref<engine::GameObject> ref(line);
    auto progress = std::make_shared<float>(0.0f);
    auto step = [progress, ref](float t) {
        *progress = t;
        if (!ref) return;
        // A quick pop to a little over full size, then still, then a fade in the last fifth.
        const float pop = t < 0.08f ? 0.6f + 0.5f * (t / 0.08f) : t < 0.14f ? 1.1f - (t - 0.08f) / 0.06f * 0.1f : 1.0f;
        ref->transform().SetLocalScale(glm::vec3(pop));
        const float shown = std::min(1.0f, (1.0f - t) / 0.2f);
        if (auto* group = ref->GetComponent<engine::CanvasGroup>()) group->alpha = shown;
    };
    tween = engine()
                .tweens()
                .Float(engine::Ref<engine::Object>(line), [progress] { return *progress; }, std::move(step), 1.0f, seconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([ref] {
                    if (ref) ref->SetActive(false);
                });
}

// --- Task count and speed ------------------------------------------------------------------------

void UI_WorkshopLogic::AddTaskCount(engine::GameObject* pos, int count) {
    TaskCount += count;
    SetTaskCount();
    OnClick(pos, count);
}

bool UI_WorkshopLogic::SpeedStepAllowed() const {
    const CommonData& shared = CommonData::Instance();
    return is_addsp && shared.cur_addsp < shared.max_addsp && shared.cur_addsp >= shared.min_addsp && shared.is_use_addap;
}

void UI_WorkshopLogic::SetTaskCount() {
    if (m_TxtTask) m_TxtTask->SetText(std::to_string(TaskCount));
    UpdateGoal();
    const auto& owner = Core::UserManager::Instance().Owner();
    if (const PPunch* press = Core::TableManager::Instance().GetPPunchByKey(owner.usedPunchId)) {
        Core::BundleManager::Instance().SetAssetBundleSprite(m_Image, Core::Const::SPRITE_JINDU, press->Image_clip);
        if (m_Image && m_Image->sprite) m_Image->SetNativeSize();
    } else {
        engine::log::Warning(
            engine::Format("the workshop window: there is no press row {0} for the piece picture", owner.usedPunchId));
    }
    if (is_first) {
        is_first = false;
        return;
    }
    ++finish_cube;
    if (m_speed_slider) {
        // One move at a time, each from where the meter stands: an older one would keep writing.
        mMeterTween.Kill();
        engine::Slider* meter = m_speed_slider;
        mMeterTween = engine().tweens().Float(engine::Ref<engine::Object>(meter), [meter] { return meter->value(); },
                                              [meter](float v) { meter->SetValue(v); }, float(finish_cube), kMeterSeconds);
    }
    if (mStepPending || !SpeedStepAllowed()) return;
    const PBrush* row = PressLevelRow(owner.BrushLevel);
    if (!row) {
        engine::log::Warning(engine::Format(
            "the workshop window: Config/cfg_pbrush has no press level {0}, so the speed stays", owner.BrushLevel));
        return;
    }
    if (finish_cube < row->need_cube) return;
    // One step at a time: the punches that land during its wait add to the meter only.
    mStepPending = true;
    Invoke("DoAddSpvalue", kSpeedStepDelay, [this] { DoAddSpvalue(); });
}

void UI_WorkshopLogic::DoAddSpvalue() {
    mStepPending = false;
    // Checked again now: the speed may have reached its top since the step was scheduled.
    if (!SpeedStepAllowed()) return;
    CommonData& shared = CommonData::Instance();
    finish_cube = 0;
    mMeterTween.Kill();  // its move toward the old count must not refill the emptied meter
    if (m_speed_slider) m_speed_slider->SetValue(0.0f);
    OnUpgradeClick(float(shared.cur_addsp + 1));
    shared.cur_addsp += 1;
    SetBrushLevel();
    const int level = Core::UserManager::Instance().Owner().BrushLevel;
    if (const PBrush* row = PressLevelRow(level); row && m_speed_slider) m_speed_slider->SetMaxValue(float(row->need_cube));
}

void UI_WorkshopLogic::OnUpgradeClick(float value) {
    if (value > float(kMaxPressLevel)) {
        UIHelper::ShowTips(Core::Texts::Get("workshop.press_level_top"));
        return;
    }
    // Press level 0 (or 2.5) has no press-level row: every later speed look-up would fail.
    if (!(value >= 1.0f) || value != std::round(value)) {
        engine::log::Warning(engine::Format("the workshop window: press level {0} refused (a whole number from 1 to {1})",
                                            value, kMaxPressLevel));
        return;
    }
    Core::UserManager::Instance().UpgradeBrush(value);
}

void UI_WorkshopLogic::SetBrushLevel() {
    const int level = Core::UserManager::Instance().Owner().BrushLevel;
    if (m_TxtLevel) m_TxtLevel->SetText(engine::Format("x{0}", level));
    if (m_mSlider) m_mSlider->SetValueWithoutNotify(float(level));  // shown, not asked for again
}

void UI_WorkshopLogic::SetMax() {
    const CommonData& shared = CommonData::Instance();
    for (engine::Slider* s : {m_Slider, m_Slider_ver}) {
        if (!s) continue;
        s->SetMaxValue(shared.slider_progress);
        s->SetValue(shared.cur_slider_progress);
    }
}

namespace {

// A vibration field's text into `out`; a text that is no whole number is logged and leaves it.
void ReadVibrationField(const engine::Text* field, const char* what, int& out) {
    if (!field) return;
    const std::string& text = field->text();
    int v = 0;
    if (engine::ReadWholeNumber(text, v))
        out = v;
    else
        engine::log::Warning(std::string("the workshop window: the vibration ") + what + " \"" + text +
                             "\" is not a whole number");
}

}  // namespace

void UI_WorkshopLogic::SetVibrateShiChang() { ReadVibrationField(m_ShiChang, "duration", CommonData::Instance().ShiChang); }

void UI_WorkshopLogic::SetVibrateLi() { ReadVibrationField(m_LiDu, "strength", CommonData::Instance().LiDu); }

// --- Floating "+N" -------------------------------------------------------------------------------

void UI_WorkshopLogic::OnClick(engine::GameObject* pos, int count) {
    if (!m_ClickCount || !m_ClickNamList) return;
    engine::GameObject& copy = engine::Instantiate(m_ClickCount->gameObject(), &m_ClickNamList->transform());
    copy.SetActive(true);
    SetTextPos(pos, copy);
    if (auto* text = copy.GetComponent<engine::Text>()) text->SetText("+" + std::to_string(count));
    engine().Destroy(&copy, kFloatSeconds);
    // It rises quickly and fades at the end of its two seconds, so that quick punches do not stack
    // on one spot.
    engine::Ref<engine::GameObject> ref(&copy);
    const glm::vec3 start = copy.transform().localPosition();
    const engine::Color fill = m_ClickCount->color, edge = m_ClickCount->outline;
    auto progress = std::make_shared<float>(0.0f);
    auto step = [progress, ref, start, fill, edge](float t) {
        *progress = t;
        if (!ref) return;
        const float rise = engine::ApplyEase(engine::Ease::OutQuad, std::min(1.0f, 2.0f * t));
        ref->transform().SetLocalPosition(start + glm::vec3(0.0f, kFloatRise * rise, 0.0f));
        const float shown = std::min(1.0f, (1.0f - t) / 0.35f);
        if (auto* text = ref->GetComponent<engine::Text>()) {
            text->color.a = fill.a * shown;
            text->outline.a = edge.a * shown;
        }
    };
    engine()
        .tweens()
        .Float(engine::Ref<engine::Object>(&copy), [progress] { return *progress; }, std::move(step), 1.0f, kFloatSeconds)
        .SetEase(engine::Ease::Linear);
}

void UI_WorkshopLogic::SetTextPos(engine::GameObject* pos, engine::GameObject& text) {
    if (!pos) return;
    auto& cameras = Core::RTCamera::CameraDict();
    auto it = cameras.find(RTCameraType::Workshop);
    if (it == cameras.end() || !it->second->Camera) return;
    // Through the camera's viewport onto the picture that shows it: right whatever the sizes of
    // the render texture and the screen.
    const glm::vec3 v = it->second->Camera->WorldToViewportPoint(pos->transform().position());
    if (v.z <= 0.0f) return;  // behind the camera
    engine::RectTransform* view = m_View ? m_View : gameObject().GetComponent<engine::RectTransform>();
    if (!view) return;
    const engine::UIRect r = view->rect();
    const glm::vec2 local = r.min() + glm::vec2(v.x, v.y) * r.size();
    text.transform().SetPosition(view->transform().TransformPoint(glm::vec3(local, 0.0f)));
}

// --- Level won -------------------------------------------------------------------------------------

void UI_WorkshopLogic::GameWin() {
    const auto& owner = Core::UserManager::Instance().Owner();
    engine::log::Info(engine::Format("game level over {0} {1} {2}", "true", TaskCount, owner.Level));
    if (m_BtnStart) m_BtnStart->SetInteractable(false);
    try {
        StageProxy::Instance().UnLockNextStage();
    } catch (const std::exception& e) {
        // The stage list is at fault, not the level: the road to the next screen goes on.
        engine::log::Error(std::string("the workshop window: the won stage is not unlocked: ") + e.what());
    }
    UIHelper::SetActive(false, {m_speed_slider});
    UIHelper::SetActive(false, {m_TxtLevel});
    eGameState = EGameState::Over;
    KeepScreenAwake();

    UIManager& ui = UIManager::Instance();
    ui.CloseWndBy(WindowNames::HoldToPlay);  // an idle hint must not stay over the next screen
    ui.CloseWndBy(UI_WorkshopLogic::kWindowName);
    engine::log::Info("the level is won: on to the level-complete window \"LevelComWnd\"");
    ui.OpenWndBy(UI_LevelCom::kWindowName);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_INIT, TaskCount);
}

// --- Desktop keys --------------------------------------------------------------------------------

void UI_WorkshopLogic::OnFrame(float) {
    const engine::Input& in = engine().input();
    if (in.GetKeyUp(kGoKey)) GoKeyUp();
    // The space bar held before GO could be pressed (GO not shown yet, something over it, the
    // key already down on the order screen before this window opened) presses it as soon as a
    // finger could: what counts is that the key is down now, not that it went down here.
    if (in.GetKey(kGoKey)) GoKeyDown();
    if (in.GetKeyDown(kPauseKey)) PauseKey();
    // Whatever lies over a running level pauses it; the player alone resumes it.
    if (game_state == 1 && eGameState == EGameState::Run && PlayCovered()) {
        engine::log::Info("the workshop is covered: the level is paused");
        OnStartClick();
    }
    ShowPauseCard();
    KeepScreenAwake();
    KeepGoHeld();
    RunWaitingMove();
}

void UI_WorkshopLogic::GoKeyDown() {
    if (mGoKeyHeld || !m_move_btn) return;
    engine::GameObject& go = m_move_btn->gameObject();
    auto* trigger = go.GetComponent<LongPressOrClickEventTrigger>();
    if (!trigger || trigger->pointerDown()) return;  // a finger holds GO already
    glm::vec2 at{0.0f};
    if (!Reachable(go, at)) return;
    mGoKeyHeld = true;
    engine::PointerEventData e = KeyPointer(go, at);
    EachLiveHandler<engine::PointerDownHandler>(go, [&](engine::PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UI_WorkshopLogic::GoKeyUp() {
    if (!mGoKeyHeld || !m_move_btn) return;
    mGoKeyHeld = false;
    engine::GameObject& go = m_move_btn->gameObject();
    glm::vec2 at{0.0f};
    if (auto* rect = go.GetComponent<engine::RectTransform>()) engine::RectTransformUtility::ScreenCenter(*rect, at);
    engine::PointerEventData e = KeyPointer(go, at);
    // The release goes to GO as a finger's would, wherever it is now and whatever covers it.
    EachLiveHandler<engine::PointerUpHandler>(go, [&](engine::PointerUpHandler& h) { h.OnPointerUp(e); });
}

void UI_WorkshopLogic::PauseKey() {
    // On a paused level the key is the card's tap; else the start/pause button's.
    engine::Button* target = paused() && m_BtnResume && m_BtnResume->gameObject().activeInHierarchy() ? m_BtnResume : m_BtnStart;
    if (!target) return;
    engine::GameObject& button = target->gameObject();
    glm::vec2 at{0.0f};
    if (!Reachable(button, at)) return;
    engine::PointerEventData e = KeyPointer(button, at);
    target->OnPointerClick(e);  // refused, as a click is, while the button is disabled
}

}  // namespace Quillon::UI
