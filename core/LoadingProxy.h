// LoadingProxy: the proxy of the loading window, and the way back to the first window:
// EnterLobby() closes every open window, then opens "EntryWnd". The window manager (ui/UIManager)
// does both; it installs that step here with SetEnterLobby when it starts, so that this layer
// does not depend on it. Without a window manager EnterLobby only logs an error.
#pragma once

#include <functional>

#include "core/ProxyBase.h"

namespace Quillon::UI {

class LoadingProxy : public ProxyBase<LoadingProxy> {
public:
    void Ready() override {}
    void OnClear() override {}

    // Closes every open window, then opens "EntryWnd" (through the installed step).
    void EnterLobby();

    // Installs the step EnterLobby runs (per engine; the window manager's Startup calls it).
    static void SetEnterLobby(std::function<void()> step);
};

}  // namespace Quillon::UI
