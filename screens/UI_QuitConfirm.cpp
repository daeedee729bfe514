/*
 * Connects the two answers of the quit question: Yes asks the engine to quit, No closes the window
 * by the name its class declares.
 */
#include "screens/UI_QuitConfirm.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_QuitConfirm::Init() {
    m_BtnYes = UIHelper::GetButton(&gameObject(), "root/m_BtnYes");
    m_BtnNo = UIHelper::GetButton(&gameObject(), "root/m_BtnNo");
}

void UI_QuitConfirmLogic::Ready() {
    UIHelper::AddButtonClick(m_BtnYes, [this] { OnYesClick(); });
    UIHelper::AddButtonClick(m_BtnNo, [this] { OnNoClick(); });
}

void UI_QuitConfirmLogic::OnYesClick() {
    engine::log::Info("the player quits from the level-enter screen");
    // The window is not closed here; the quit ends the run with it still open.
    engine().Quit();
}

void UI_QuitConfirmLogic::OnNoClick() { Core::UIManager::Instance().CloseWndBy(kWindowName); }

}  // namespace Quillon::UI
