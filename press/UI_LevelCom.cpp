/*
 * Turns a finished level's piece count into stars, a counted-up total and a step towards the next
 * press. ShowResult settles the outcome at once on LEVEL_COM_INIT, the raised level and the unlock
 * step included; what follows presents it. The star reveal and the count-up run side by side, and
 * two seconds after the count's set time ShowCubeEvent hands over to LevelCom with
 * LEVEL_COM_ANIME. LevelCom answers with LEVEL_COM_PROGRESS when the box is packed, and the window
 * then draws the result kept in mUnlock and shows m_BtnRec, which closes it.
 */
#include "press/UI_LevelCom.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/Util.h"
#include "data/SaveExcelManager.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "press/WonLevel.h"
#include "ui/AudioManager.h"
#include "ui/BundleManager.h"
#include "ui/RTCamera.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "workshop/DelayDestroy.h"

namespace Quillon::UI {

using Core::Const;

namespace {

// Reads a comma-separated list of whole numbers, used for star thresholds and for board ids alike.
// Empty items are dropped, so "5,,20" gives {5, 20} and an empty text gives an empty list; an item
// that is not a number makes std::stoi throw.
std::vector<int> ParseThresholds(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(std::stoi(item));
    return out;
}

// Throws on an unknown id, so the caller can use the reference without a check. ShowResult's own
// lookup for cube_count falls back to 1 instead.
const PPunch& PressRow(int id) {
    const PPunch* row = Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the level-complete window: there is no press row " + std::to_string(id));
    return *row;
}

// A null element is allowed here and in SetShown, so callers can pass on a layout element without
// checking it first.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// --- Layout ------------------------------------------------------------------------------------

void UI_LevelCom::VisitFields(engine::FieldVisitor& f) {
    UIBase::VisitFields(f);
    f.Asset("CelebrateVFX", CelebrateVFX);
}

void UI_LevelCom::Init() {
    // Paths run from the window's root, so a node renamed or moved in the layout has to be changed
    // here as well.
    engine::GameObject* root = &gameObject();
    m_BtnRec = UIHelper::GetButton(root, "m_BtnRec");
    m_Button = UIHelper::GetButton(root, "m_Button");
    m_Star = UIHelper::GetObject(root, "Image/m_Star");
    m_CountRoot = UIHelper::GetObject(root, "m_CountRoot");
    m_specialCount = UIHelper::GetText(root, "m_CountRoot/m_specialCount");
    m_Image = UIHelper::GetImage(root, "m_CountRoot/m_Image");
    m_ItemCount = UIHelper::GetText(root, "m_CountRoot/m_ItemCount");
    m_Count = UIHelper::GetText(root, "m_CountRoot/m_Count");
    m_huoBi = UIHelper::GetImage(root, "Obj/m_huoBi");
    m_UnlockProgress = UIHelper::GetObject(root, "m_UnlockProgress");
    m_back = UIHelper::GetImage(root, "m_UnlockProgress/m_back");
    m_Fill = UIHelper::GetImage(root, "m_UnlockProgress/m_Fill");
    m_Text = UIHelper::GetText(root, "m_UnlockProgress/m_Text");
    m_LevelText = UIHelper::GetText(root, "Image/m_LevelText");
    // Optional: a layout without the line still shows its stars.
    if (engine::Transform* t = root->transform().Find("Image/m_Verdict")) m_Verdict = t->gameObject().GetComponent<engine::Text>();
}

// --- Logic -------------------------------------------------------------------------------------

void UI_LevelComLogic::SetInterestNotify() {
    // Each id here has its case in HandleNotification; keep the two in step.
    mNotificationList = std::vector<CLIENT_NOTIFI_ID>{CLIENT_NOTIFI_ID::LEVEL_COM_INIT, CLIENT_NOTIFI_ID::LEVEL_COM_PROGRESS};
}

void UI_LevelComLogic::Ready() {
    UIHelper::AddButtonClick(m_BtnRec, [this] { OnBtnClick(); });
    UIHelper::AddButtonClick(m_Button, [this] { OnSoundClick(); });
    OpenCamera();
}

void UI_LevelComLogic::OpenCamera() { Core::RTCamera::OpenCamera(Core::RTCameraType::LevelCom); }

void UI_LevelComLogic::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::LEVEL_COM_INIT: ShowResult(std::stoi(args.Args.ToText())); break;
        case CLIENT_NOTIFI_ID::LEVEL_COM_PROGRESS: ShowUnlockProgress(); break;
        default: break;
    }
}

void UI_LevelComLogic::ShowResult(int n) {
    auto& owner = Core::UserManager::Instance().Owner();
    // Taken before RaiseLevel below, because the title and the star thresholds belong to the level
    // just won, not to the next one.
    mWonLevel = owner.Level;
    // The press the level was played with, taken before the unlock step may put another in use:
    // the stars, the piece picture and the packing are this press's.
    mPlayedPunchId = owner.usedPunchId;
    const PPunch* played = Core::TableManager::Instance().GetPPunchByKey(mPlayedPunchId);
    mPlayedCubeCount = played ? played->cube_count : 1;
    // LevelCom reads this id back through WonLevel::PlayedPress when it packs, by which time the
    // unlock step may have changed usedPunchId.
    Logic::WonLevel::KeepPlayedPress(mPlayedPunchId);
    SetText(m_LevelText, Core::Texts::Format("levelcom.title", mWonLevel));
    int special = CommonData::Instance().Special_count;
    SetText(m_specialCount, "×" + std::to_string(special));
    SetText(m_ItemCount, std::to_string(n));
    // The stars and the count-up both work from this product: 12 pieces at a special count of 3
    // make 36.
    TaskCount = n * special;
    // The win reaches the save file now; the animations below only show it.
    configLockTimes = std::stof(Core::Util::GetPConfigByKey(Const::KEY_LOCK_PUNCH_LEVELTIMES));
    // configLockTimes has to be set before UnlockStep, which compares with it and divides by it.
    // LevelCom's UpLevel later asks WonLevel whether the level was raised here.
    Logic::WonLevel::RaiseLevel();
    mUnlock = UnlockStep();
    PlayVFX();
    if (m_Image) {
        Core::BundleManager::Instance().SetAssetBundleSprite(m_Image, Const::SPRITE_JINDU, PressRow(mPlayedPunchId).Image_clip);
        m_Image->SetNativeSize();
    }
    StarAnim();
    TextAnim();
}

void UI_LevelComLogic::PlayVFX() {
    if (!CelebrateVFX) return;
    engine::GameObject& copy = engine::Instantiate(*CelebrateVFX, &transform());
    copy.AddComponent<DelayDestroy>().Init(2.0f, nullptr);
}

std::vector<int> UI_LevelComLogic::Thresholds() const { return ThresholdsFor(mWonLevel, mPlayedCubeCount); }

// Finds the total needed for each star. The stage row's own list comes first; a level without a
// row gets values worked out from the boards in CubeNum, and if that list is empty too, the
// KEY_STAR_COUNT config decides.
std::vector<int> UI_LevelComLogic::ThresholdsFor(int level, int cubeCount) {
    std::vector<int> thresholds;
    if (const PStage* row = Core::TableManager::Instance().GetPStageByKey(level)) {
        thresholds = ParseThresholds(row->star_count);
    } else {
        // A drawn level: its own boards' star values, like a generated stage row.
        const std::string& boards = Core::SaveExcelManager::Instance().CubeNum;
        int count = 0, stars = 0;
        for (int id : ParseThresholds(boards)) {
            ++count;
            if (const PCube* cube = Core::TableManager::Instance().GetPCubeByKey(id)) stars += cube->star_count;
        }
        if (count == 0) {
            thresholds = ParseThresholds(Core::Util::GetPConfigByKey(Const::KEY_STAR_COUNT));
        } else {
            // With 4 boards worth 10 stars each this gives {4, 20, 32}, and a press that drops 2
            // pieces per punch turns it into {8, 40, 64} below. A board id without a row still
            // adds to count but nothing to stars.
            thresholds = {count, int(std::nearbyint(stars * 0.5)), int(std::nearbyint(stars * 0.8))};
        }
    }
    // A press whose punch drops n pieces counts n times as much for the same play.
    int perPunch = std::max(1, cubeCount);
    // perPunch is at least 1; a cubeCount of 0 would otherwise turn the thresholds into 0 and hand
    // out the stars for nothing.
    for (int& t : thresholds) t *= perPunch;
    return thresholds;
}

void UI_LevelComLogic::StarAnim() {
    // One star for each threshold reached, whatever their order: a TaskCount of 45 against {8, 40,
    // 64} adds 2.
    for (int t : Thresholds())
        if (TaskCount >= t) ++StarCount;
    UpdateStar();
}

void UI_LevelComLogic::UpdateStar() {
    if (m_Verdict) m_Verdict->gameObject().SetActive(false);
    if (StarCount == 0 || !m_Star) {  // the stars stay as laid out
        StartSequence(RevealStars());
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        engine::Transform* star = m_Star->transform().Find("star" + std::to_string(i));
        // A star is lit by showing its first child, so one without children is left alone;
        // LightStar makes the same check.
        if (!star || star->childCount() == 0) continue;
        auto* image = star->gameObject().GetComponent<engine::Image>();
        Core::BundleManager::Instance().SetAssetBundleSprite(image, Const::SPRITE_STAR, "star_nohave");
    }
    StartSequence(RevealStars());
}

// Lights the stars one after the other, then shows the verdict. The first star waits kFirstStar,
// and each later one, like the verdict, waits kStarGap after the one before; with no stars the
// verdict itself waits kFirstStar. The cap of 3 matches the nodes star1 to star3, since a
// threshold list may be longer.
engine::Sequence UI_LevelComLogic::RevealStars() {
    for (int i = 1; i <= std::min(StarCount, 3); ++i) {
        co_await engine::WaitSeconds(i == 1 ? kFirstStar : kStarGap);
        LightStar(i);
    }
    co_await engine::WaitSeconds(StarCount == 0 ? kFirstStar : kStarGap);
    ShowVerdict();
}

void UI_LevelComLogic::LightStar(int i) {
    engine::Transform* star = m_Star ? m_Star->transform().Find("star" + std::to_string(i)) : nullptr;
    if (!star || star->childCount() == 0) return;
    star->GetChild(0)->gameObject().SetActive(true);
    auto* image = star->gameObject().GetComponent<engine::Image>();
    Core::BundleManager::Instance().SetAssetBundleSprite(image, Const::SPRITE_STAR, "star_have");
    // A pop from a little larger to its own size.
    engine::Transform* t = star;
    // The rest size has to be read before the enlargement, because the tween ends on it. One float
    // drives x and y together, from size.x * 1.35 down to size.x, while z goes back to its own
    // value.
    const glm::vec3 size = t->localScale();
    t->SetLocalScale(size * 1.35f);
    engine().tweens().Float(engine::Ref<engine::Object>(&star->gameObject()), [t] { return t->localScale().x; },
                            [t, size](float v) { t->SetLocalScale(glm::vec3(v, v, size.z)); }, size.x, 0.25f);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->StarChime(i - 1));
}

void UI_LevelComLogic::ShowVerdict() {
    if (!m_Verdict) return;
    const char* key = StarCount >= 3 ? "levelcom.verdict.perfect" : StarCount >= 1 ? "levelcom.verdict.good" : "levelcom.verdict.careful";
    m_Verdict->SetText(Core::Texts::Get(key));
    m_Verdict->gameObject().SetActive(true);
}

void UI_LevelComLogic::TextAnim() {
    max = TaskCount;
    value = 0;
    mCounting = true;
    float time = std::stof(Core::Util::GetPConfigByKey(Const::KEY_ADDCOUNTTIME_ANIM));
    engine().tweens().Int(this, [this] { return value; }, [this](int v) { value = v; }, TaskCount, time);
    Invoke("ShowCubeEvent", time + 2.0f, [this] { ShowCubeEvent(); });
}

void UI_LevelComLogic::OnFrame(float) {
    if (!mCounting || value > TaskCount) return;
    SetText(m_Count, "×" + std::to_string(value));
    // Each step of the count-up ticks, a little apart at most.
    const double now = engine().time().time();
    // mShownValue moves on below even when kTickGap holds a tick back, so a fast count drops ticks
    // instead of catching up on them later.
    if (value != mShownValue && value > 0 && now - mLastTick >= kTickGap) {
        mLastTick = now;
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->CountTick);
    }
    mShownValue = value;
}

void UI_LevelComLogic::ShowCubeEvent() {
    mCounting = false;
    SetShown(m_CountRoot, false);
    // LevelCom's Packing takes this star count and works out from it how many pieces go into the
    // box.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_ANIME, StarCount);
}

// --- Unlocking press heads -------------------------------------------------------------------------

std::vector<const PPunch*> UI_LevelComLogic::HaveUnlockPunch() const {
    std::vector<const PPunch*> out;
    const auto* rows = Core::TableManager::Instance().GetPPunchData();
    // UnlockStep reads an empty result as every press being owned, and a missing table gives the
    // same.
    if (!rows) return out;
    const auto& owned = Core::UserManager::Instance().Owner().PunchList;
    for (const auto& row : *rows)
        if (std::none_of(owned.begin(), owned.end(), [&](const Core::UPunch& p) { return p.Id == row->id; }))
            out.push_back(row.get());
    return out;
}

// Gives an index into a list of count entries. The caller must rule out an empty list first, since
// a count of 0 gives index 0 too.
int UI_LevelComLogic::RandomPick(int count) { return count <= 1 ? 0 : engine().random().Range(0, count - 1); }

// Repairs the player's record so that one owned press has User 1. A player without presses is
// given the table's first row, if there is one; with none or several in use, the first owned press
// is chosen. usedPunchId is not touched here: the loop at the end of UnlockStep brings it in line.
void UI_LevelComLogic::KeepOnePressInUse() {
    auto& list = Core::UserManager::Instance().Owner().PunchList;
    if (list.empty()) {
        const auto* rows = Core::TableManager::Instance().GetPPunchData();
        if (!rows || rows->empty()) return;
        list.push_back({rows->front()->id, 1});
        engine::log::Warning("the player owned no press: press " + std::to_string(list.back().Id) + " is put in use");
        return;
    }
    auto inUse = std::count_if(list.begin(), list.end(), [](const Core::UPunch& p) { return p.User == 1; });
    if (inUse == 1) return;
    engine::log::Warning("the player record had " + std::to_string(inUse) +
                         " presses in use: the first owned press is put in use");
    for (auto& p : list) p.User = 0;
    list.front().User = 1;
}

// Counts this win towards a locked press and returns what the window shows later, so it must run
// once per win. The first entry of LockPunchTimes holds the target and its wins so far. With
// configLockTimes at 4, the first three wins give 25, 50 and 75 percent, and the fourth gives 100
// and calls LockPunch. When nothing is locked, a random owned press is put in use instead.
UI_LevelComLogic::Unlock UI_LevelComLogic::UnlockStep() {
    auto& users = Core::UserManager::Instance();
    auto& owner = users.Owner();
    Unlock unlock;
    // Runs before HaveUnlockPunch, so a press granted here is not listed as locked.
    KeepOnePressInUse();
    std::vector<const PPunch*> locked = HaveUnlockPunch();
    if (locked.empty()) {
        unlock.allOwned = true;
        for (auto& p : owner.PunchList) p.User = 0;
        // Any owned press, the last one too: the pick below would never bring the last back.
        if (!owner.PunchList.empty())
            owner.PunchList[size_t(engine().random().Range(0, int(owner.PunchList.size())))].User = 1;
    } else {
        if (owner.LockPunchTimes.empty()) {
            owner.LockPunchTimes.push_back({locked[size_t(RandomPick(int(locked.size())))]->id, 1});
        } else {
            Core::ULockPunch& e = owner.LockPunchTimes.front();
            // A finished target stays in the entry until the next win: with configLockTimes and
            // Times both at 4, that win picks a locked press and starts it at 1.
            if (configLockTimes <= float(e.Times)) {  // the previous target is complete
                e.Id = locked[size_t(RandomPick(int(locked.size())))]->id;
                e.Times = 1;
            } else {
                e.Times += 1;
            }
        }
        const Core::ULockPunch& e = owner.LockPunchTimes.front();
        unlock.target = e.Id;
        unlock.percent = std::min(100.0f, 100.0f / configLockTimes * float(e.Times));
        if (unlock.percent / 100.0f >= 1.0f) {
            unlock.unlocked = true;
            LockPunch(e.Id);
        }
    }
    // The steps above mark the press in use by its User flag; this carries the choice over to
    // usedPunchId before the record is reported as changed.
    for (const auto& p : owner.PunchList)
        if (p.User == 1) owner.usedPunchId = p.Id;
    users.MaybeChanged();
    return unlock;
}

void UI_LevelComLogic::LockPunch(int id) {
    auto& users = Core::UserManager::Instance();
    auto& list = users.Owner().PunchList;
    // Flags are cleared before the new press joins with User 1, which keeps a single press in use.
    // The partner therefore joins with User 0, and only if it is not owned yet: unlocking 7 also
    // brings 15.
    for (auto& p : list) p.User = 0;
    list.push_back({id, 1});
    users.Owner().usedPunchId = id;
    // Presses come in pairs: unlocking one owns its partner too.
    int partner = id == 2 ? 14 : id == 14 ? 2 : id == 7 ? 15 : id == 15 ? 7 : 0;
    if (partner && std::none_of(list.begin(), list.end(), [&](const Core::UPunch& p) { return p.Id == partner; }))
        list.push_back({partner, 0});
    users.MaybeChanged();
}

void UI_LevelComLogic::ShowUnlockProgress() {
    // mUnlock was filled by ShowResult, so drawing it here adds no progress. With every press
    // owned there is no target row to look up, and only the button appears.
    if (!mUnlock.allOwned) {
        ShowLockPunchProgress(mUnlock);
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_BOX, false);
    }
    SetShown(m_BtnRec ? &m_BtnRec->gameObject() : nullptr, true);
}

void UI_LevelComLogic::ShowLockPunchProgress(const Unlock& unlock) {
    const PPunch* row = Core::TableManager::Instance().GetPPunchByKey(unlock.target);
    if (!row) throw std::runtime_error("the level-complete window: there is no press row " + std::to_string(unlock.target));
    float p = unlock.percent;
    auto& bundles = Core::BundleManager::Instance();
    if (m_back) {
        bundles.SetAssetBundleSprite(m_back, Const::SPRITE_JINDU, row->Image_Progress);
        m_back->SetNativeSize();
        m_back->gameObject().SetActive(p < 100.0f);
    }
    if (m_Fill) {
        bundles.SetAssetBundleSprite(m_Fill, Const::SPRITE_JINDU, p >= 100.0f ? row->Image_ProgressB : row->Image_ProgressA);
        m_Fill->SetNativeSize();
        m_Fill->SetFillAmount(p / 100.0f);
    }
    SetText(m_Text, std::to_string(int(p)) + "%");
    SetShown(m_UnlockProgress, true);
    // What this win added fills in before the eyes, from where the last win left the progress.
    const float from = std::max(0.0f, p - 100.0f / std::max(configLockTimes, 1.0f));
    if (m_Fill && p > from) {
        engine::Image* fill = m_Fill;
        engine::Text* text = m_Text;
        // Held on the heap because both tween callbacks share this value and run after the
        // function has returned, when a local captured by reference would be gone.
        auto shown = std::make_shared<float>(from);
        fill->SetFillAmount(from / 100.0f);
        SetText(text, std::to_string(int(from)) + "%");
        engine().tweens().Float(engine::Ref<engine::Object>(&fill->gameObject()), [shown] { return *shown; },
                                [shown, fill, text](float v) {
                                    *shown = v;
                                    fill->SetFillAmount(v / 100.0f);
                                    // The cast cuts off decimals, so the small addition keeps a
                                    // value such as 74.9999 from reading 74%.
                                    if (text) text->SetText(std::to_string(int(v + 0.001f)) + "%");
                                },
                                p, kFillSeconds);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->UnlockFill);
    }
}

void UI_LevelComLogic::OnBtnClick() {
    Logic::WonLevel::End();
    auto& ui = Core::UIManager::Instance();
    // The steps after this call use only the manager and the bus, no member of the window being
    // closed. The last one puts LevelCom's box back to rest.
    ui.CloseWndBy("LevelComWnd");
    ui.CloseWndBy("LobbyWnd");
    ui.OpenWndBy("LevelEnterWnd");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_COM_CLOSR);
}

void UI_LevelComLogic::OnSoundClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchMuteState();
}

}  // namespace Quillon::UI
