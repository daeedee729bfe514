/*
 * Drives the press head through its strokes and answers what it hits. Run starts a stroke,
 * DownMove and UpMove tween the carriage, and EndStroke calls Run again, so the cycle repeats
 * until is_run_brush is cleared. Contacts begun in one frame are collected, and the highest ranked
 * is passed to its handler from the Contacts table. Stroke and board numbers keep delayed steps of
 * an earlier stroke or board from acting on the present one, while flags in CommonData tell other
 * parts when the board may slide, turn or be clicked.
 */
#include "workshop/Punch.h"

#include <stdexcept>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/NotifyList.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "data/Util.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/scene/FieldVisitor.h"
#include "ui/AudioManager.h"
#include "ui/Vibrator.h"
#include "workshop/MouseCube.h"

using Quillon::Core::Const;

namespace {

// Looked up on each call, so a change of the press in use takes effect at the next read. A missing
// row throws.
const PPunch& PressRow() {
    int id = Quillon::Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the press: there is no press row " + std::to_string(id));
    return *row;
}

// Takes a pointer to a member, so the clip is read from the live AudioManager when the sound is
// played. Without an AudioManager the call is silent.
void Play(AudioManager::Clip AudioManager::*clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->*clip);
}

}  // namespace

// The contacts the head answers, one row per tag, the highest rank first: when several begin in
// one contact step, the first row's wins. A hand under the head is what a player sees first; an
// already punched spot (a marker) is a miss even though the board or a reward lies under it; the
// board's border is a part of the board where nothing is punched. The end of a contact with a
// board or a marker lets the board slide on; with any of the four, the board's own volume is on
// again.
const std::vector<Punch::ContactRow>& Punch::Contacts() {
    // A new row's place in this list sets its priority, because FindContact derives the rank from
    // the index.
    static const std::vector<ContactRow> rows = {
        {Const::Hand_Tag, &Punch::OnHand, false, true},
        {Const::Hinder_Tag, &Punch::OnHinder, false, true},
        {Const::Collider_Tag, &Punch::OnMarker, true, true},
        {Const::Reward_Tag, &Punch::OnReward, false, false},
        {Const::SubtracteeBorder_Tag, &Punch::OnBorder, false, false},
        {Const::plane_tag, &Punch::OnBoard, true, true},
    };
    return rows;
}

// The rank is the number of rows minus the index: with six rows a hand gets 6 and the plain board
// 1. An unknown tag gives null and rank 0. Callers that need no rank pass null.
const Punch::ContactRow* Punch::FindContact(const std::string& tag, int* rank) {
    const auto& rows = Contacts();
    for (size_t i = 0; i < rows.size(); ++i)
        if (tag == rows[i].tag) {
            if (rank) *rank = int(rows.size() - i);
            return &rows[i];
        }
    if (rank) *rank = 0;
    return nullptr;
}

void Punch::VisitFields(engine::FieldVisitor& f) {
    f.Float("fDownSpeed", fDownSpeed);
    f.Float("fUpSpeed", fUpSpeed);
    f.Float("fStopTime", fStopTime);
    f.Float("fEndY", fEndY);
    f.Bool("is_run_brush", is_run_brush);
}

namespace {
// What it hears, subscribed while it is enabled.
const NotifyList kHeard{CLIENT_NOTIFI_ID::WS_BRUSH_UPGRADE, CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH};
}  // namespace

void Punch::OnEnable() { kHeard.Subscribe(this, &Punch::HandleNotification); }

void Punch::OnDisable() { kHeard.Unsubscribe(this); }

void Punch::OnStart() {
    // The carriage rests at height 0, and UpMove returns it to this fStartY after each stroke.
    fStartY = 0.0f;
    if (engine::Transform* carriage = transform().parent()) {
        glm::vec3 p = carriage->position();
        carriage->SetPosition({p.x, 0.0f, p.z});
    }
    SetSpeed();
}

void Punch::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH) {
        dicPos.clear();
        cliDic.clear();
    }
}

void Punch::SetAgent(std::function<void()> createNewCollider, std::function<void()> createNewClip,
                     std::function<void()> createNewDecal) {
    actAgentCollider = std::move(createNewCollider);
    actAgentClip = std::move(createNewClip);
    actAgentDecal = std::move(createNewDecal);
    // A new set of callbacks marks a new board. Until the head touches that board, a stroke begun
    // earlier has a different mStrokeBoard and cannot release its slide.
    ++mBoard;
}

void Punch::SetSpeed() {
    CommonData& shared = CommonData::Instance();
    shared.slider_progress = 0.78f * fDownSpeed + 0.99f * fUpSpeed;
    shared.cy_progress = 0.17f * fDownSpeed + 0.16f * fUpSpeed;
    const PPunch& row = PressRow();
    // Despite their names, both speeds are used as durations in seconds: as the tween's time and
    // as the delay of the next step. A larger value makes a slower stroke.
    fDownSpeed = row.BrushDownSpeed;
    fUpSpeed = row.BrushUpSpeed;
    fStopTime = row.BrushStopTime;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_SetMax);
}

// --- The stroke ------------------------------------------------------------------------------

void Punch::Run() {
    // Stop only clears this flag. A stroke under way still finishes its rise, and the Run call
    // from EndStroke then ends here.
    if (!is_run_brush) return;
    if (mStrokeUnderWay) return;  // the stroke's own closing step carries the cycle on
    DownMove();
}

void Punch::Stop() { is_run_brush = false; }

// Ends the cycle as Stop does, and also announces it.
void Punch::Over() {
    is_run_brush = false;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN);
}

// The new stroke number is handed to the delayed calls, so that they can tell whether they still
// belong to the latest stroke.
void Punch::DownMove() {
    mStrokeUnderWay = true;
    uint64_t stroke = ++mStroke;
    mStrokeBoard = mBoard;
    CommonData& shared = CommonData::Instance();
    shared.is_click_go = false;
    shared.is_too_slow = true;
    // The carriage, the head's parent, is what moves. Without one the timed steps still run, but
    // nothing is moved.
    if (engine::Transform* carriage = transform().parent()) engine().tweens().MoveLocalY(*carriage, fEndY, fDownSpeed);
    Invoke("UpMove", fDownSpeed, [this, stroke] { UpMove(stroke); });
}

void Punch::UpMove(uint64_t stroke) {
    if (otherTag != Const::Hinder_Tag) PutUp();
    CommonData& shared = CommonData::Instance();
    // A stroke that began on an earlier board and never touched this one lets it wait for GO.
    if (mStrokeBoard == mBoard) shared.is_handmousecube_move_left = true;
    // Opens the window in which MouseCube accepts turns and row steps; SetCanMove closes it after
    // the rise and the stop.
    shared.IsCanMove = true;
    if (engine::Transform* carriage = transform().parent()) engine().tweens().MoveLocalY(*carriage, fStartY, fUpSpeed);
    Invoke("Run", fUpSpeed + fStopTime, [this, stroke] { EndStroke(stroke); });
    Invoke("SetClick", fUpSpeed, [this] { SetClick(); });
    Invoke("SetCanMove", fUpSpeed + fStopTime, [this] { SetCanMove(); });
}

// The head is up again: a click on GO counts once more, and the volume that Accept switched off is
// ready for the next stroke.
void Punch::SetClick() {
    CommonData& shared = CommonData::Instance();
    shared.is_click_go = true;
    SetOwnVolume(true);
    if (mStrokeBoard == mBoard) shared.is_handmousecube_move_left = true;
}

void Punch::EndStroke(uint64_t stroke) {
    // A closing step left over from an earlier stroke must not mark the newer one as finished. Run
    // may still be called then, because it returns while a stroke is under way.
    if (stroke == mStroke) mStrokeUnderWay = false;
    Run();
}

void Punch::SetCanMove() { CommonData::Instance().IsCanMove = false; }

// Picks one of three sounds at random; a value other than 0 or 1 plays Fall03.
void Punch::Fall() {
    switch (engine().random().Range(0, 3)) {
        case 0: Play(&AudioManager::Fall01); break;
        case 1: Play(&AudioManager::Fall02); break;
        default: Play(&AudioManager::Fall03); break;
    }
}

// --- Contacts ----------------------------------------------------------------------------------

void Punch::OnContactBegin(engine::Volume& other) {
    int rank = 0;
    if (!FindContact(other.gameObject().tag(), &rank)) return;
    // A later contact replaces the candidate only with a higher rank, so of two equal ones the
    // first stays. If the board (rank 1) is followed by a reward (rank 3), the reward is kept.
    if (!mCandidate || rank > mCandidateRank) {
        mCandidate = &other;
        mCandidateRank = rank;
    }
    // One waiting sequence serves all contacts of the frame; starting more would answer them
    // separately.
    if (!mWeighing) {
        mWeighing = true;
        StartSequence(WeighContacts());
    }
}

// Waits for the end of the frame so that the contacts can be compared before one is answered. The
// candidate is cleared before Accept, which leaves the fields ready for the next contact. If the
// candidate is empty by then, nothing is answered.
engine::Sequence Punch::WeighContacts() {
    co_await engine::EndOfFrame();
    mWeighing = false;
    engine::Ref<engine::Volume> winner = mCandidate;
    mCandidate = nullptr;
    mCandidateRank = 0;
    if (winner) Accept(*winner);
}

// The head's own volume goes off with the accepted contact and stays off until SetClick. otherTag
// is kept because UpMove reads it later in the stroke.
void Punch::Accept(engine::Volume& other) {
    SetOwnVolume(false);
    engine::GameObject& object = other.gameObject();
    otherTag = object.tag();
    // From here on UpMove and SetClick may release this board's slide, even if the stroke began on
    // an earlier one.
    mStrokeBoard = mBoard;  // the stroke has touched the current board
    if (const ContactRow* row = FindContact(otherTag, nullptr)) (this->*row->react)(object);
}

void Punch::OnHand(engine::GameObject&) {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_TOBLOOD);
    PlayHanJiaoSound();
    PlayYaShouSound();
    StartSequence(VFX("SwordHitMagicRed"));
}

// Holds the board still, then counts as a hit: the message carries 1, where a marker sends 0. The
// reward's own mover decides how many pieces fall.
void Punch::OnReward(engine::GameObject& reward) {
    CommonData::Instance().is_handmousecube_move_left = false;
    DownDrop();
    if (actAgentCollider) actAgentCollider();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_LIHUA_VFX);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER, 1);
    StartSequence(PunchSuccess(&reward));
    StartSequence(SetVibrate(100, 50));
}

void Punch::OnHinder(engine::GameObject& obstacle) {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_HINDER_ANIM);
    PlayHorderSound();
    // The obstacle's layer, not its tag, decides whether the second sound is added.
    if (engine().layers().LayerToName(obstacle.layer()) == "DisappointedSound") PlayDisappointmentSound();
    StartSequence(VFX("VFX_LuoSi_Fire_01"));
    StartSequence(SetVibrate(600, 50));
}

// A miss: the board stops and the collider callback runs as on a hit, but PunchSuccess is not
// started, so no pieces are requested.
void Punch::OnMarker(engine::GameObject&) {
    CommonData::Instance().is_handmousecube_move_left = false;
    DownDrop();
    if (actAgentCollider) actAgentCollider();
    PlayFild();
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_COLLIDER, 0);
    StartSequence(SetVibrate(100, 50));
}

// An ordinary punch: the same steps as for a reward, without the two messages, and with the piece
// factor taken from the board's mover.
void Punch::OnBoard(engine::GameObject& board) {
    CommonData::Instance().is_handmousecube_move_left = false;
    DownDrop();
    if (actAgentCollider) actAgentCollider();
    StartSequence(PunchSuccess(&board));
    StartSequence(SetVibrate(100, 50));
}

// The board's border ends the stroke's contacts and says nothing.
void Punch::OnBorder(engine::GameObject&) {}

void Punch::OnContactEnd(engine::Volume& other) {
    const ContactRow* row = FindContact(other.gameObject().tag(), nullptr);
    if (!row) return;
    if (row->endLetsBoardSlide) {
        CommonData& shared = CommonData::Instance();
        // The contact may end after a new board was set, and that board must not start to slide
        // because of the old one.
        if (mStrokeBoard == mBoard) shared.is_handmousecube_move_left = true;
        shared.IsCanMove = true;
    }
    if (row->endWakesBoard) {
        if (pMouseCube)
            if (auto* box = pMouseCube->gameObject().GetComponent<engine::BoxVolume>()) box->SetEnabled(true);
    }
}

void Punch::SetOwnVolume(bool on) {
    if (auto* volume = gameObject().GetComponent<engine::Volume>()) volume->SetEnabled(on);
}

// Two levels above the head; null if either level is missing. The effects are children of this
// object, and FallSlot is a child of its parent.
engine::GameObject* Punch::CarriageParent() const {
    engine::Transform* carriage = transform().parent();
    engine::Transform* parent = carriage ? carriage->parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// --- Sequences ---------------------------------------------------------------------------------

engine::Sequence Punch::PunchSuccess(engine::Ref<engine::GameObject> contacted) {
    // The punched object has to carry a MouseCube, and its absence throws. Its factor is copied
    // into a local, so the object is not needed after the waits below.
    MouseCube* mover = contacted ? contacted->GetComponent<MouseCube>() : nullptr;
    if (!mover) throw std::runtime_error("the press punched \"" + (contacted ? contacted->Path() : std::string("?")) +
                                         "\", which carries no board mover");
    int special = mover->special;
    if (special >= 2) PlayCheerSound();
    engine::GameObject* parent = CarriageParent();
    engine::Transform* root = parent ? parent->transform().parent() : nullptr;
    engine::Transform* slot = root ? root->Find("FallSlot") : nullptr;
    if (!slot) throw std::runtime_error("the press finds no \"FallSlot\" beside its frame");
    // The pieces are requested once for the whole punch: a cube_count of 5 and a special of 3 ask
    // for 15. The loop below then runs the clip callback and the sound three times, with the
    // configured wait after each.
    int count = PressRow().cube_count * special;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_CREATEOBJECT,
                                          NotifyValue::List{NotifyValue(&slot->gameObject()), NotifyValue(count)});
    // The setting is stored as text, and std::stof throws if it does not start with a number.
    float wait = std::stof(Quillon::Core::Util::GetPConfigByKey(Const::KEY_CUBE_TIME));
    for (int i = 0; i < special; ++i) {
        if (actAgentClip) actAgentClip();
        PlaySuccess();
        co_await engine::WaitSeconds(wait);
    }
}

// The name is taken by value because the sequence outlives the call that started it.
engine::Sequence Punch::VFX(std::string name) {
    engine::GameObject* parent = CarriageParent();
    engine::Transform* effect = parent ? parent->transform().Find(name) : nullptr;
    if (!effect) throw std::runtime_error("the press has no effect \"" + name + "\" beside its carriage");
    engine::Ref<engine::GameObject> shown(&effect->gameObject());
    shown->SetActive(true);
    co_await engine::WaitSeconds(1.0);
    // The effect may have been destroyed during the second of waiting, so the reference is tested
    // again.
    if (shown) shown->SetActive(false);
}

// The player's setting is read before the wait, so switching vibration off during the delay does
// not stop this one. The delay is one descent's duration.
engine::Sequence Punch::SetVibrate(int time, int li) {
    if (!Quillon::Core::UserManager::Instance().Owner().Vibrate) co_return;
    co_await engine::WaitSeconds(fDownSpeed);
    Quillon::Core::Vibrator::Vibrate(time, li);
}

// --- Sounds and the timing window --------------------------------------------------------------

void Punch::DownDrop() { Play(&AudioManager::DownClip); }
void Punch::PutUp() { Play(&AudioManager::UpClip); }
void Punch::PlayHanJiaoSound() { Play(&AudioManager::sound); }
void Punch::PlayYaShouSound() { Play(&AudioManager::Hand); }
void Punch::PlayHorderSound() { Play(&AudioManager::Horder); }
void Punch::PlayDisappointmentSound() { Play(&AudioManager::Disappointment); }
void Punch::PlayFild() { Play(&AudioManager::PunchFild); }
void Punch::PlaySuccess() { Play(&AudioManager::success); }

// The flag lets the cheer sound once; later punches with a factor of 2 or more stay without it
// while PlayedCheer is set.
void Punch::PlayCheerSound() {
    if (PlayedCheer) return;
    PlayedCheer = true;
    Play(&AudioManager::Cheer);
}

void Punch::SendToShowQTE() { ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_SHOW_QTE); }

void Punch::SendToHideQTE() {
    // Set before the message goes out, so that a receiver reading it finds it true. SendToHide
    // clears it again.
    CommonData::Instance().is_prefect = true;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_HIDE_QTE);
}

// The progress is reset before is_prefect is cleared, and the hide message comes last, when the
// flag is already false.
void Punch::SendToHide() {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_PROGRESS_Reset);
    CommonData::Instance().is_prefect = false;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_HIDE);
}
