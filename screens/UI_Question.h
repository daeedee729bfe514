// UI_Question: the base of a window that asks one yes-or-no question (front layer, over a dimmed
// screen): "root/m_BtnYes" and "root/m_BtnNo", found and bound here. No closes the window; what
// Yes does is the asking window's own. A question lies over the play (a running level pauses).
//
//   class UI_MyQuestion : public UI_Question {
//       const char* WindowName() const override { return "MyQuestionWnd"; }
//       void OnYesClick() override { ... }
//   };
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
}

namespace Quillon::UI {

class UI_Question : public UIBase {
public:
    void Init() override;
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;
    bool CoversPlay() const override { return true; }

    virtual const char* WindowName() const = 0;
    virtual void OnYesClick() = 0;
    void OnNoClick();

    engine::Button* m_BtnYes = nullptr;
    engine::Button* m_BtnNo = nullptr;
};

}  // namespace Quillon::UI
