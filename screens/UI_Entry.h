// The opening-video window classes: a video clip played full-screen behind the user interface
// (on the UI camera's far plane), with a skip button. No window of the game's road opens them.
// When the clip ends, or the player skips it, the video root hides and the content background
// shows again.
#pragma once

#include <memory>

#include "ui/UIBase.h"

namespace engine {
class AudioSource;
class Button;
class Camera;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace Quillon::UI {

class UI_Entry : public UIBase {
public:
    void Init() override;

    engine::GameObject* m_VideoRoot = nullptr;
    engine::GameObject* m_VideoPlayer = nullptr;
    engine::Button* m_SkipVideoButton = nullptr;
};

class UI_EntryLogic : public UI_Entry {
public:
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override;

    void PlayVideo();
    void StopVideo();
    std::shared_ptr<engine::VideoClip> LoadVideo();
    void SetContentBackgroundEnabled(bool enabled);

    engine::VideoPlayer* video = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::Camera* UICamera = nullptr;

private:
    void OnVideoPrepared(engine::VideoPlayer& source);
    void OnVideoStart(engine::VideoPlayer& source);
    void OnVideoEnd(engine::VideoPlayer& source);
    void ShowEnterView();
};

}  // namespace Quillon::UI
