#include "screens/UI_SetUp.h"

#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/BundleManager.h"
#include "ui/UIHelper.h"

namespace Quillon::UI {

void UI_SetUp::Init() {
    m_SetUpButton = UIHelper::GetButton(&gameObject(), "m_SetUpButton");
    m_DiBan = UIHelper::GetImage(&gameObject(), "m_DiBan");
    m_tip = UIHelper::GetImage(&gameObject(), "m_DiBan/m_tip");
    m_SoundButton = UIHelper::GetButton(&gameObject(), "m_DiBan/m_SoundButton");
    m_VibrateButton = UIHelper::GetButton(&gameObject(), "m_DiBan/m_VibrateButton");
    m_Close = UIHelper::GetButton(&gameObject(), "m_DiBan/m_Close");
}

bool UI_SetUpLogic::OnEsc() {
    if (!m_DiBan || !m_DiBan->gameObject().activeInHierarchy()) return false;
    ClickAsFinger(m_Close);
    return true;
}

void UI_SetUpLogic::Ready() {
    OnInitEvent();
    SetButtonImage();
}

void UI_SetUpLogic::OnInitEvent() {
    UIHelper::AddButtonClick(m_SoundButton, [this] { OnSoundClick(); });
    UIHelper::AddButtonClick(m_SetUpButton, [this] { OnSetUpClick(); });
    UIHelper::AddButtonClick(m_Close, [this] { OnCloseClick(); });
    UIHelper::AddButtonClick(m_VibrateButton, [this] { OnVibrateClick(); });
}

void UI_SetUpLogic::OnSetUpClick() { UIHelper::SetActive(true, {m_DiBan}); }
void UI_SetUpLogic::OnCloseClick() { UIHelper::SetActive(false, {m_DiBan}); }

bool UI_SetUpLogic::CoversPlay() const { return m_DiBan && m_DiBan->gameObject().activeInHierarchy(); }

void UI_SetUpLogic::OnSoundClick() {
    auto& owner = Core::UserManager::Instance().Owner();
    owner.Sound = !owner.Sound;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    SetButtonImage();
}

void UI_SetUpLogic::OnVibrateClick() {
    auto& owner = Core::UserManager::Instance().Owner();
    owner.Vibrate = !owner.Vibrate;
    SetButtonImage();
}

void UI_SetUpLogic::SetButtonImage() {
    const auto& owner = Core::UserManager::Instance().Owner();
    auto& bundles = Core::BundleManager::Instance();
    auto imageOf = [](engine::Button* b) { return b ? b->gameObject().GetComponent<engine::Image>() : nullptr; };
    bundles.SetAssetBundleSprite(imageOf(m_SoundButton), Core::Const::SPRITE_SUTUP, owner.Sound ? "T_Sound" : "T_Sound_A");
    bundles.SetAssetBundleSprite(imageOf(m_VibrateButton), Core::Const::SPRITE_SUTUP,
                                 owner.Vibrate ? "T_ZhengDong" : "T_ZhengDong_A");
}

}  // namespace Quillon::UI
