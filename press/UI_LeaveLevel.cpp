/*
 * Answers Yes on the leave question: it looks up the open workshop window, closes the question and
 * calls the workshop's LeaveLevel, or only logs a warning when there is no workshop to leave.
 */
#include "press/UI_LeaveLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "press/UI_Workshop.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_LeaveLevelLogic::OnYesClick() {
    Core::UIManager& ui = Core::UIManager::Instance();
    engine::GameObject* window = ui.FindOpen(UI_WorkshopLogic::kWindowName);
    auto* workshop = window ? window->GetComponent<UI_WorkshopLogic>() : nullptr;
    ui.CloseWndBy(kWindowName);
    if (!workshop) {
        engine::log::Warning("the leave question: there is no workshop level to leave");
        return;
    }
    engine::log::Info("the player gives up the order and leaves the workshop");
    workshop->LeaveLevel();
}

}  // namespace Quillon::UI
