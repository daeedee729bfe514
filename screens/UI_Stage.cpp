/*
 * Shows the stage picked on the map and starts play from it. The title takes its number from
 * StageProxy and the info line from the player's Level, two values that need not agree. Back
 * closes only this window, while Enter closes the stage, map and level-enter windows before the
 * lobby window opens.
 */
#include "screens/UI_Stage.h"

#include "core/ExNotify.h"
#include "data/StageProxy.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_Stage::Init() {
    engine::GameObject* root = &gameObject();
    m_txtStageName = UIHelper::GetText(root, "root/m_txtStageName");
    m_BtnClose = UIHelper::GetButton(root, "root/m_BtnClose");
    m_BtnEnter = UIHelper::GetButton(root, "root/m_BtnEnter");
    m_txtTarget = UIHelper::GetText(root, "root/m_txtTarget");
    m_txtTime = UIHelper::GetText(root, "root/m_txtTime");
    m_Info = UIHelper::GetText(root, "root/Info");
}

void UI_StageLogic::Ready() {
    OnInitEvent();
    OnInitContext();
}

void UI_StageLogic::OnInitEvent() {
    UIHelper::AddButtonClick(m_BtnClose, [this] { OnBackClick(); });
    UIHelper::AddButtonClick(m_BtnEnter, [this] { OnEnterClick(); });
}

void UI_StageLogic::OnInitContext() {
    // Read once, on opening, so the stage must be set in StageProxy before this window is opened.
    if (m_txtStageName) m_txtStageName->SetText(Core::Texts::Format("stage.title", StageProxy::Instance().Stage()));
    if (m_Info) m_Info->SetText(Core::Texts::Format("stage.info", Core::UserManager::Instance().Owner().Level));
    if (m_txtTarget) m_txtTarget->SetText("0");
    if (m_txtTime) m_txtTime->SetText("0");
}

void UI_StageLogic::OnBackClick() { Core::UIManager::Instance().CloseWndBy("StageWnd"); }

void UI_StageLogic::OnEnterClick() {
    auto& ui = Core::UIManager::Instance();
    ui.CloseWndBy("StageWnd");
    ui.CloseWndBy("MapWnd");
    // The same road as the level-enter screen's order buttons: the lobby window enters the
    // workshop (WORKSHOP_ENTER_GAME) and opens the workshop window.
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_ENTER_CLOSR_BUBBLE);
    // The map opens without closing the level-enter window, which would otherwise stay open behind
    // the lobby.
    ui.CloseWndBy("LevelEnterWnd");
    ui.OpenWndBy("LobbyWnd");
    // Level 8 played on stage 3 logs "let work 8 (stage 3)".
    engine::log::Info("let work " + std::to_string(Core::UserManager::Instance().Owner().Level) + " (stage " +
                      std::to_string(StageProxy::Instance().Stage()) + ")");
}

}  // namespace Quillon::UI
