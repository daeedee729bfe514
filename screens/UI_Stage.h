// The stage window "StageWnd": the selected stage's number ("第{n}关") with Enter and close, and a
// line that says what the stage is (a board layout) and which order it plays (the player's level
// goes on: "第 N 单"). Close
// goes back to the map. Enter leaves the map for the workshop by the same road as the level-enter
// screen's order buttons (the lobby window, which enters the workshop), so that every way into a
// level ends the same way; it closes the stage and map windows first.
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Quillon::UI {

class UI_Stage : public UIBase {
public:
    void Init() override;

    engine::Text* m_txtStageName = nullptr;
    engine::Button* m_BtnClose = nullptr;
    engine::Button* m_BtnEnter = nullptr;
    engine::Text* m_txtTarget = nullptr;
    engine::Text* m_txtTime = nullptr;
    engine::Text* m_Info = nullptr;  // what a stage is: a board layout; the orders go on counting
};

class UI_StageLogic : public UI_Stage {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;

    void OnBackClick();
    void OnEnterClick();

private:
    void OnInitEvent();
    void OnInitContext();
};

}  // namespace Quillon::UI
