// The leave question "LeaveWnd" (front layer): what the workshop's home button (and Esc) asks
// while a level runs, since leaving loses the pieces of the order. Yes leaves to the lobby as the
// home button always did; No closes the question and the level waits, paused, for the player.
// The level lies paused under it (the question covers the play).
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
}

namespace Quillon::UI {

class UI_LeaveLevel : public UIBase {
public:
    static constexpr const char* kWindowName = "LeaveWnd";

    void Init() override;

    engine::Button* m_BtnYes = nullptr;
    engine::Button* m_BtnNo = nullptr;
};

class UI_LeaveLevelLogic : public UI_LeaveLevel {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;
    bool CoversPlay() const override { return true; }

    void OnYesClick();
    void OnNoClick();
};

}  // namespace Quillon::UI
