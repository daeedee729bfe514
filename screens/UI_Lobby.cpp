/*
 * Finds the setting button and, when the window becomes ready, sends WORKSHOP_ENTER_GAME to the
 * workshop first and only then asks the window manager for its window.
 */
#include "screens/UI_Lobby.h"

#include "core/ExNotify.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "screens/UI_Workshop.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_Lobby::Init() { m_SettingBtn = UIHelper::GetButton(&gameObject(), "Content/Setting/m_SettingBtn"); }

void UI_LobbyLogic::OnInitContext() {
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_ENTER_GAME);
    Core::UIManager::Instance().OpenWndBy(UI_WorkshopLogic::kWindowName);
}

}  // namespace Quillon::UI
