/*
 * Turns clicks in the settings panel into changes of the player's record and redraws the buttons
 * from that record. Each handler that changes a setting writes to Owner() first and calls
 * SetButtonImage last, since the pictures are chosen from what the record then holds. Showing and
 * hiding the panel only toggles m_DiBan, and CoversPlay asks that same object, so there is no
 * separate open flag to keep in step.
 */
#include "screens/UI_SetUp.h"

#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/BundleManager.h"
#include "ui/RTCamera.h"
#include "ui/RenderQuality.h"
#include "ui/UIHelper.h"

namespace Quillon::UI {

namespace {
const engine::Color kUnchosen(1.0f, 1.0f, 1.0f, 0.45f);  // faded into the panel
}  // namespace

void UI_SetUp::Init() {
    m_SetUpButton = UIHelper::GetButton(&gameObject(), "m_SetUpButton");
    m_DiBan = UIHelper::GetImage(&gameObject(), "m_DiBan");
    m_tip = UIHelper::GetImage(&gameObject(), "m_DiBan/m_tip");
    m_SoundButton = UIHelper::GetButton(&gameObject(), "m_DiBan/m_SoundButton");
    m_VibrateButton = UIHelper::GetButton(&gameObject(), "m_DiBan/m_VibrateButton");
    m_Close = UIHelper::GetButton(&gameObject(), "m_DiBan/m_Close");
    m_QualitySharp = UIHelper::GetButton(&gameObject(), "m_DiBan/m_QualitySharp");
    m_QualitySmooth = UIHelper::GetButton(&gameObject(), "m_DiBan/m_QualitySmooth");
}

void UI_SetUpLogic::Ready() {
    OnInitEvent();
    // Applies the recorded quality on opening, so that it takes effect without a click.
    Core::RTCamera::SetRenderQuality(Core::QualityOf(Core::UserManager::Instance().Owner().Quality));
    SetButtonImage();
}

void UI_SetUpLogic::OnInitEvent() {
    UIHelper::AddButtonClick(m_SoundButton, [this] { OnSoundClick(); });
    UIHelper::AddButtonClick(m_SetUpButton, [this] { OnSetUpClick(); });
    UIHelper::AddButtonClick(m_Close, [this] { OnCloseClick(); });
    UIHelper::AddButtonClick(m_VibrateButton, [this] { OnVibrateClick(); });
    // The choice travels as an int, the form the record takes; QualityOf turns it back into the
    // enum where it is used.
    UIHelper::AddButtonClick(m_QualitySharp, [this] { OnQualityClick(int(Core::RenderQuality::Sharp)); });
    UIHelper::AddButtonClick(m_QualitySmooth, [this] { OnQualityClick(int(Core::RenderQuality::Smooth)); });
}

void UI_SetUpLogic::OnSetUpClick() { UIHelper::SetActive(true, {m_DiBan}); }
void UI_SetUpLogic::OnCloseClick() { UIHelper::SetActive(false, {m_DiBan}); }

// A missing panel covers nothing, and neither does one hidden through an inactive parent.
bool UI_SetUpLogic::CoversPlay() const { return m_DiBan && m_DiBan->gameObject().activeInHierarchy(); }

void UI_SetUpLogic::OnSoundClick() {
    auto& owner = Core::UserManager::Instance().Owner();
    owner.Sound = !owner.Sound;
    // Sent after the flip, so a listener that reads Sound from the record finds the new value.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    SetButtonImage();
}

void UI_SetUpLogic::OnVibrateClick() {
    auto& owner = Core::UserManager::Instance().Owner();
    owner.Vibrate = !owner.Vibrate;
    SetButtonImage();
}

// Like the switches, it changes the record in memory; the next save writes it.
void UI_SetUpLogic::OnQualityClick(int quality) {
    Core::UserManager::Instance().Owner().Quality = quality;
    Core::RTCamera::SetRenderQuality(Core::QualityOf(quality));
    SetButtonImage();
}

void UI_SetUpLogic::SetButtonImage() {
    const auto& owner = Core::UserManager::Instance().Owner();
    auto& bundles = Core::BundleManager::Instance();
    auto imageOf = [](engine::Button* b) { return b ? b->gameObject().GetComponent<engine::Image>() : nullptr; };
    bundles.SetAssetBundleSprite(imageOf(m_SoundButton), Core::Const::SPRITE_SUTUP, owner.Sound ? "T_Sound" : "T_Sound_A");
    bundles.SetAssetBundleSprite(imageOf(m_VibrateButton), Core::Const::SPRITE_SUTUP,
                                 owner.Vibrate ? "T_ZhengDong" : "T_ZhengDong_A");
    // The quality in use is lit orange, the other a faded blue.
    const glm::ivec2 screen(engine().platform().screenWidth(), engine().platform().screenHeight());
    // The screen size goes in beside the recorded value, so a button can be lit before the player
    // has chosen.
    const Core::RenderQuality shown = Core::ChosenQuality(Core::QualityOf(owner.Quality), screen);
    auto light = [&](engine::Button* b, Core::RenderQuality q) {
        engine::Image* image = imageOf(b);
        if (!image) return;
        bundles.SetAssetBundleSprite(image, "Textures/UI", shown == q ? "btn_orange" : "btn_blue");
        // The colour is set in both cases, so a button chosen again loses its fade. With Sharp
        // shown, its button is orange at full alpha and Smooth's is blue at 0.45.
        image->color = shown == q ? engine::Color(1, 1, 1, 1) : kUnchosen;
    };
    light(m_QualitySharp, Core::RenderQuality::Sharp);
    light(m_QualitySmooth, Core::RenderQuality::Smooth);
}

}  // namespace Quillon::UI
