// The lobby window "LobbyWnd": a step on the road of play. Each fresh opening tells the workshop
// to enter the game (WORKSHOP_ENTER_GAME) and opens the workshop window over it; it stays open,
// under the workshop and level-complete windows, for the whole level. Opening it again while it
// is open enters nothing (the window manager runs Ready only on a fresh opening).
#pragma once

#include "core/ProxyBase.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
}

namespace Quillon::UI {

class UI_Lobby : public UIBase {
public:
    static constexpr const char* kWindowName = "LobbyWnd";
    void Init() override;

    engine::Button* m_SettingBtn = nullptr;  // no action: the settings window serves instead
};

class UI_LobbyLogic : public UI_Lobby {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override { OnInitContext(); }

private:
    void OnInitContext();
};

// The lobby window's proxy; nothing reads it.
class LobbyProxy : public ProxyBase<LobbyProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

}  // namespace Quillon::UI
