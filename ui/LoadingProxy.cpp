/*
 * Returns the player to the entry window: EnterLobby closes what is open first, so that the
 * closing does not take the new window too.
 */
#include "ui/LoadingProxy.h"

#include "engine/core/Log.h"
#include "ui/UIManager.h"
#include "ui/WindowNames.h"

namespace Quillon::UI {

void LoadingProxy::EnterLobby() {
    Core::UIManager& ui = Core::UIManager::Instance();
    if (!ui.IsStarted()) {
        engine::log::Error("LoadingProxy.EnterLobby: no window manager has been started, so no window opens");
        return;
    }
    ui.CloseAllWnd();
    ui.OpenWndBy(WindowNames::Entry);
}

}  // namespace Quillon::UI
