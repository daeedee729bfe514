// LoadingProxy: the proxy of the loading window, and the way back to the first window:
// EnterLobby() asks the window manager to close every open window, then opens "EntryWnd".
// Before the window manager has started it only logs an error (there is no canvas to open into).
#pragma once

#include "core/ProxyBase.h"

namespace Quillon::UI {

class LoadingProxy : public ProxyBase<LoadingProxy> {
public:
    void Ready() override {}
    void OnClear() override {}

    // Closes every open window, then opens "EntryWnd".
    void EnterLobby();
};

}  // namespace Quillon::UI
