// The settings window "SetUpWnd": a settings button that opens a panel with a sound switch, a
// vibration switch, the picture quality (高清 / 流畅, ui/RenderQuality.h) and a close button. The
// switches flip the player's Sound and Vibrate and show their state with on and off pictures
// (Textures/SetUp); the quality buttons set the player's Quality, the chosen one lit (until the
// player chooses, the one the screen's size picks), and hand it to the 3D areas at once. They change the record in memory; it
// reaches the save file with the next save (the game also saves when it quits or goes to the
// background). The layout puts the window on the front root, so that the button stays over every
// screen's full-screen 3D picture, however often the screens under it are opened again.
#pragma once

#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Quillon::UI {

class UI_SetUp : public UIBase {
public:
    void Init() override;

    engine::Button* m_SetUpButton = nullptr;
    engine::Image* m_DiBan = nullptr;
    engine::Image* m_tip = nullptr;
    engine::Button* m_SoundButton = nullptr;
    engine::Button* m_VibrateButton = nullptr;
    engine::Button* m_Close = nullptr;
    engine::Button* m_QualitySharp = nullptr;   // 高清
    engine::Button* m_QualitySmooth = nullptr;  // 流畅
};

class UI_SetUpLogic : public UI_SetUp {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;

    void OnSetUpClick();
    void OnCloseClick();
    void OnSoundClick();
    void OnVibrateClick();
    void OnQualityClick(int quality);  // a UPlayer::Quality value
    void SetButtonImage();
    // The open panel lies over the play.
    bool CoversPlay() const override;

private:
    void OnInitEvent();
};

}  // namespace Quillon::UI
