/*
 * Answers Yes by logging the choice and then asking the engine to quit.
 */
#include "screens/UI_QuitConfirm.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Quillon::UI {

void UI_QuitConfirmLogic::OnYesClick() {
    engine::log::Info("the player quits from the level-enter screen");
    engine().Quit();
}

}  // namespace Quillon::UI
