// The tip window "TipWnd": shows a short text (TIP_OPEN) that fades out over 1.5 seconds of game
// time, then closes itself. A second tip while it is open replaces the text and starts a second
// fade without raising the opacity again; the window closes when the first fade ends.
#pragma once

#include <string>

#include "engine/core/Sequence.h"
#include "ui/UIBase.h"
#include "ui/WindowNames.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Quillon::UI {

class UI_Tip : public UIBase {
public:
    static constexpr const char* kWindowName = WindowNames::Tip;
    void Init() override;
    engine::Text* m_Text = nullptr;
};

class UI_TipLogic : public UI_Tip {
public:
    static constexpr float kFadeSeconds = 1.5f;

    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{CLIENT_NOTIFI_ID::TIP_OPEN}; }
    void Ready() override;
    void HandleNotification(const NotifyArgs& args) override;
    void UpdateContent(const std::string& tips);

    engine::CanvasGroup* canvasGroup = nullptr;

private:
    void OnInitEvent();
    void OnInitContext();
    engine::Sequence DelayClose();
};

}  // namespace Quillon::UI
