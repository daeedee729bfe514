// The quit confirmation "QuitWnd" (front layer): what Esc asks on the level-enter screen of the
// desktop game. Yes quits as a person closing the game would (every behaviour hears the quit, so
// the record is saved); No closes the window and the screen goes on as it was.
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
}

namespace Quillon::UI {

class UI_QuitConfirm : public UIBase {
public:
    static constexpr const char* kWindowName = "QuitWnd";

    void Init() override;

    engine::Button* m_BtnYes = nullptr;
    engine::Button* m_BtnNo = nullptr;
};

class UI_QuitConfirmLogic : public UI_QuitConfirm {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;
    bool CoversPlay() const override { return true; }

    void OnYesClick();
    void OnNoClick();
};

}  // namespace Quillon::UI
