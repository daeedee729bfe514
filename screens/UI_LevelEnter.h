// The level-enter window "LevelEnterWnd": opens the level-enter camera, shows its button panel
// when the scene's arrival is over (LEVEL_ENTER_ANIME_END), and either button leaves for the
// lobby window (which enters the workshop), hiding the order bubble. The map button ("m_MapBtn",
// top left) shows with the panel and opens the map window, where another stage can be picked
// (its Enter takes the same road to the workshop). The panel says which order it is ("第 8 单",
// the player's level) and, where the level has a stage row, that row's tip.
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Quillon::UI {

class UI_LevelEnter : public UIBase {
public:
    void Init() override;

    engine::Image* m_ButtonPanel = nullptr;
    engine::Button* m_Button = nullptr;
    engine::Button* m_StartBtn = nullptr;
    engine::Button* m_MapBtn = nullptr;
    // The panel's title (the order's number) and the level's tip line.
    engine::Text* m_Title = nullptr;
    engine::Text* m_Tip = nullptr;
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
    void ShowOrder();
};

}  // namespace Quillon::UI
