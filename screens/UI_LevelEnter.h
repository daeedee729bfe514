// The level-enter window "LevelEnterWnd": opens the level-enter camera, shows its button panel
// when the scene's arrival is over (LEVEL_ENTER_ANIME_END), and either button leaves for the
// lobby window (which enters the workshop), hiding the order bubble. The map button ("m_MapBtn",
// top left) shows with the panel and opens the map window, where another stage can be picked
// (its Enter takes the same road to the workshop).
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Quillon::UI {

class UI_LevelEnter : public UIBase {
public:
    void Init() override;

    engine::Image* m_ButtonPanel = nullptr;
    engine::Button* m_Button = nullptr;
    engine::Button* m_StartBtn = nullptr;
    engine::Button* m_MapBtn = nullptr;
};

class UI_LevelEnterLogic : public UI_LevelEnter {
public:
    void SetInterestNotify() override;
    void Ready() override;
    void HandleNotification(const NotifyArgs& args) override;

private:
    void OnInitEvent();
    void OnInitContext();
    void OpenCamera();
    void OnBtnClick();
    void OnMapClick();
};

}  // namespace Quillon::UI
