// The level-complete window "LevelComWnd": the won level's title, its count counted up, up to three
// stars against the thresholds, then the packing scene behind it and the progress toward the next
// press head; its continue button leads back to the level-enter screen, where the next customer
// arrives.
//
// From LEVEL_COM_INIT (the count n): the title ("第 n 单 完成！"), "×{multiplier}", n, the piece
// picture, the stars; the count-up over "LevelComAddCountTime", and 2 s after it the count
// group hides and LEVEL_COM_ANIME (the stars) starts the packing; on LEVEL_COM_PROGRESS the unlock
// progress and the continue button show.
//
// The stars are earned at once but light one by one (kFirstStar, then every kStarGap), each with
// its own chime, a step higher; then a line says what they mean: three "完美！", one or two "不错！",
// none "下次小心手和钉子" (the level is won all the same). The count-up ticks; the unlock progress
// fills from where the last win left it, with a rising sound.
//
// The win is written to the save file when the window hears LEVEL_COM_INIT (the level raised, the
// unlock step taken), not after the animations: the screen then only shows what is saved. The
// stars, the piece picture and the packing are those of the press the level was played with, taken
// before the unlock step puts the next one in use (WonLevel keeps it for the packing). The
// thresholds count for a press whose punch counts n pieces n times over; a level without a stage
// row takes them from its drawn boards' star values (boards, half and four fifths of the sum).
// A record without exactly one press in use gets the first owned press put in use.
//
// The pick of the next unlock target draws from 0 to count - 2 (the last candidate is never
// drawn while another is left; one candidate is always taken): the game has always drawn this
// way, and every press still comes, the last one when it is alone. Once every press is owned,
// the press put in use is drawn from all owned presses, so that each one comes back.
#pragma once

#include <memory>
#include <vector>

#include "core/ProxyBase.h"
#include "engine/core/Sequence.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Template;
class Text;
}  // namespace engine
struct PPunch;

namespace Quillon::UI {

class LevelComProxy : public ProxyBase<LevelComProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class UI_LevelCom : public UIBase {
public:
    void Init() override;
    void VisitFields(engine::FieldVisitor& f) override;

    engine::Button* m_BtnRec = nullptr;
    engine::Button* m_Button = nullptr;
    engine::GameObject* m_Star = nullptr;
    engine::GameObject* m_CountRoot = nullptr;
    engine::Text* m_specialCount = nullptr;
    engine::Image* m_Image = nullptr;
    engine::Text* m_ItemCount = nullptr;
    engine::Text* m_Count = nullptr;
    engine::Image* m_huoBi = nullptr;
    engine::GameObject* m_UnlockProgress = nullptr;
    engine::Image* m_back = nullptr;
    engine::Image* m_Fill = nullptr;
    engine::Text* m_Text = nullptr;
    engine::Text* m_LevelText = nullptr;
    engine::Text* m_Verdict = nullptr;  // what the stars say: "完美！", "不错！" or a word of care

    std::shared_ptr<engine::Template> CelebrateVFX;  // the celebration shown with the result
};

class UI_LevelComLogic : public UI_LevelCom {
public:
    void SetInterestNotify() override;
    void Ready() override;
    void HandleNotification(const NotifyArgs& args) override;

    int TaskCount = 0;
    int StarCount = 0;
    int value = 0;
    int max = 0;
    float configLockTimes = 0;

    // The thresholds of the level just won (before its level was raised), for the press it was
    // played with.
    std::vector<int> Thresholds() const;
    // The thresholds of a level played with the press row `cubeCount` pieces a punch: its stage
    // row's, or for a drawn level those of the boards recorded for it (SaveExcelManager).
    static std::vector<int> ThresholdsFor(int level, int cubeCount);

    static constexpr float kFirstStar = 0.35f, kStarGap = 0.4f;  // seconds from the result
    static constexpr float kTickGap = 0.045f;                   // at most one tick per this
    static constexpr float kFillSeconds = 0.8f;                 // the unlock progress filling

    void OnBtnClick();
    void OnSoundClick();

protected:
    void OnFrame(float dt) override;

private:
    // What the unlock step decided for this win, kept for the display after the packing.
    struct Unlock {
        bool allOwned = false;
        int target = 0;   // the press being unlocked
        float percent = 0;
        bool unlocked = false;
    };

    void OpenCamera();
    void ShowResult(int n);
    void PlayVFX();
    void StarAnim();
    void UpdateStar();
    engine::Sequence RevealStars();
    void LightStar(int i);
    void ShowVerdict();
    void TextAnim();
    void ShowCubeEvent();
    Unlock UnlockStep();
    void ShowUnlockProgress();
    void ShowLockPunchProgress(const Unlock& unlock);
    void LockPunch(int id);
    std::vector<const PPunch*> HaveUnlockPunch() const;
    int RandomPick(int count);
    void KeepOnePressInUse();

    double mLastTick = -1.0;
    int mShownValue = -1;
    int mWonLevel = 0;
    int mPlayedPunchId = 0;    // the press the level was played with
    int mPlayedCubeCount = 1;  // and the pieces one of its punches counts
    bool mCounting = false;
    Unlock mUnlock;
};

}  // namespace Quillon::UI
