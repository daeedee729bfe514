/*
 * Drives the level-enter screen up to the lobby window. Ready binds the clicks and then opens the
 * camera; the button panel and map button are activated when LEVEL_ENTER_ANIME_END arrives, after
 * ShowOrder has filled the texts from the player's Level. Both panel buttons share OnBtnClick,
 * which swaps this window for the lobby window.
 */
#include "screens/UI_LevelEnter.h"

#include "core/ExNotify.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/RTCamera.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_LevelEnter::Init() {
    m_ButtonPanel = UIHelper::GetImage(&gameObject(), "m_ButtonPanel");
    m_Button = UIHelper::GetButton(&gameObject(), "m_ButtonPanel/m_Button");
    m_StartBtn = UIHelper::GetButton(&gameObject(), "m_ButtonPanel/m_StartBtn");
    m_MapBtn = UIHelper::GetButton(&gameObject(), "m_MapBtn");
    m_Title = UIHelper::GetText(&gameObject(), "m_ButtonPanel/Header/Title");
    m_Tip = UIHelper::GetText(&gameObject(), "m_ButtonPanel/m_Tip");
}

void UI_LevelEnterLogic::SetInterestNotify() { mNotificationList = {CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END}; }

void UI_LevelEnterLogic::Ready() {
    OnInitEvent();
    OnInitContext();
}

void UI_LevelEnterLogic::OnInitEvent() {
    UIHelper::AddButtonClick(m_Button, [this] { OnBtnClick(); });
    UIHelper::AddButtonClick(m_StartBtn, [this] { OnBtnClick(); });
    UIHelper::AddButtonClick(m_MapBtn, [this] { OnMapClick(); });
}

void UI_LevelEnterLogic::OnInitContext() {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::SOUND_CHANGE);
    OpenCamera();
}

void UI_LevelEnterLogic::OpenCamera() { Core::RTCamera::OpenCamera(Core::RTCameraType::LevelEnter); }

void UI_LevelEnterLogic::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID != CLIENT_NOTIFI_ID::LEVEL_ENTER_ANIME_END) return;
    // The texts are written before the panel is activated, so it never appears with old ones.
    ShowOrder();
    if (m_ButtonPanel) m_ButtonPanel->gameObject().SetActive(true);
    if (m_MapBtn) m_MapBtn->gameObject().SetActive(true);
}

void UI_LevelEnterLogic::OnBtnClick() {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE);
    auto& ui = Core::UIManager::Instance();
    // This runs inside a click on the window being closed; from here on only singletons are used,
    // no member of the window.
    ui.CloseWndBy("LevelEnterWnd");
    ui.OpenWndBy("LobbyWnd");
    engine::log::Info(engine::Format("let work {0}", Core::UserManager::Instance().Owner().Level));
}

void UI_LevelEnterLogic::ShowOrder() {
    const int level = Core::UserManager::Instance().Owner().Level;
    if (m_Title) m_Title->SetText(Core::Texts::Format("levelenter.order", level));
    const PStage* row = Core::TableManager::Instance().GetPStageByKey(level);
    // The null test comes first, so a level without a row is simply a level without a tip.
    const bool tip = row && !row->tip.empty();
    if (m_Tip) {
        // row is read only when tip is true; otherwise the line is emptied and hidden, so no
        // earlier tip stays.
        m_Tip->SetText(tip ? Core::Texts::Format("levelenter.tip", row->tip) : std::string());
        m_Tip->gameObject().SetActive(tip);
    }
}

void UI_LevelEnterLogic::OnMapClick() { Core::UIManager::Instance().OpenWndBy("MapWnd"); }

}  // namespace Quillon::UI
