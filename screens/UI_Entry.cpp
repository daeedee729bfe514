/*
 * Plays the opening clip and then brings the window back to its plain view. Ready only connects
 * the skip button; playback begins when PlayVideo is called. From there the video player's own
 * events carry it on: prepared starts the clip, started hides the content background, and the loop
 * point ends it. The skip button and the loop point finish the same way, with StopVideo and then
 * ShowEnterView.
 */
#include "screens/UI_Entry.h"

#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/BundleManager.h"
#include "ui/UIHelper.h"

namespace Quillon::UI {

void UI_Entry::Init() {
    m_VideoRoot = UIHelper::GetObject(&gameObject(), "Content/m_VideoRoot");
    m_VideoPlayer = UIHelper::GetObject(&gameObject(), "Content/m_VideoRoot/m_VideoPlayer");
    m_SkipVideoButton = UIHelper::GetButton(&gameObject(), "Content/m_VideoRoot/m_SkipVideoButton");
}

void UI_EntryLogic::Ready() {
    // A skip button that does nothing would be a trap for the player: it ends the video.
    if (m_SkipVideoButton) UIHelper::AddButtonClick(m_SkipVideoButton, [this] {
        StopVideo();
        ShowEnterView();
    });
}

std::shared_ptr<engine::VideoClip> UI_EntryLogic::LoadVideo() {
    return Core::BundleManager::Instance().LoadAssetBundle<engine::VideoClip>("Videos/Opening_Video_001");
}

void UI_EntryLogic::PlayVideo() {
    video = m_VideoPlayer ? m_VideoPlayer->GetComponent<engine::VideoPlayer>() : nullptr;
    audioSource = m_VideoPlayer ? m_VideoPlayer->GetComponent<engine::AudioSource>() : nullptr;
    engine::GameObject* cam = engine::GameObject::Find("UICamera");
    UICamera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    // Leaves before the video root is shown, so without a player the window keeps its plain view;
    // video stays null, which StopVideo accepts.
    if (!video) return;
    if (m_VideoRoot) m_VideoRoot->SetActive(true);
    video->source = engine::VideoSource::VideoClip;
    video->clip = LoadVideo();
    video->renderMode = engine::VideoRenderMode::CameraFarPlane;
    video->targetCamera = UICamera;
    video->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
    video->controlledAudioTrackCount = 1;
    video->SetTargetAudioSource(0, audioSource);
    // Cleared before adding, so that a second PlayVideo does not leave each handler connected
    // twice.
    video->started.RemoveAllListeners();
    video->loopPointReached.RemoveAllListeners();
    video->prepareCompleted.RemoveAllListeners();
    video->started.AddListener([this](engine::VideoPlayer& v) { OnVideoStart(v); });
    video->loopPointReached.AddListener([this](engine::VideoPlayer& v) { OnVideoEnd(v); });
    video->prepareCompleted.AddListener([this](engine::VideoPlayer& v) { OnVideoPrepared(v); });
    // Comes last because playback starts from OnVideoPrepared: the listener has to be in place
    // before preparation can complete.
    video->Prepare();
}

void UI_EntryLogic::OnVideoPrepared(engine::VideoPlayer& source) { source.Play(); }

// The clip is drawn on the camera's far plane, behind the interface, so the background image would
// cover it. It goes only when the clip really starts, not while it is being prepared.
void UI_EntryLogic::OnVideoStart(engine::VideoPlayer&) { SetContentBackgroundEnabled(false); }

void UI_EntryLogic::OnVideoEnd(engine::VideoPlayer&) {
    StopVideo();
    ShowEnterView();
}

void UI_EntryLogic::ShowEnterView() {
    if (m_VideoRoot) m_VideoRoot->SetActive(false);
    SetContentBackgroundEnabled(true);
}

// Switches the Image component, not the Content object: the video root and its skip button are
// children of Content and would vanish with it.
void UI_EntryLogic::SetContentBackgroundEnabled(bool enabled) {
    engine::Transform* content = transform().Find("Content");
    if (!content) return;
    if (auto* image = content->gameObject().GetComponent<engine::Image>()) image->SetEnabled(enabled);
}

void UI_EntryLogic::StopVideo() {
    if (video) video->Stop();
}

}  // namespace Quillon::UI
