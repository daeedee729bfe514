/*
 * Plays one-shot effects and keeps one music source in step with the camera on screen, the sound
 * switch and the pause flag. While enabled it listens on the ExNotify bus: CAMERA_OPENED leads
 * through PlayMusic to a change of tune, SOUND_CHANGE to new volumes. The sound switch is read
 * from the owner's record at the moment it is needed, so no copy of it is kept here. Pausing is
 * separate: it lives in isMute and acts on the music source but not on effects.
 */
#include "ui/AudioManager.h"

#include "core/ExNotify.h"
#include "core/RTCameraType.h"
#include "data/UserManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"

namespace {
struct AudioManagerSlot {
    engine::Ref<AudioManager> instance;
};
}  // namespace

AudioManager* AudioManager::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->ClassData<AudioManagerSlot>().instance.get() : nullptr;
}

void AudioManager::VisitFields(engine::FieldVisitor& f) {
    f.List("AudioArr", AudioArr);
    f.Bool("isMute", isMute);
    f.Asset("DownClip", DownClip);
    f.Asset("UpClip", UpClip);
    f.Asset("loop", loop);
    f.Asset("success", success);
    f.Asset("fild", fild);
    f.Asset("sound", sound);
    f.Asset("Fall01", Fall01);
    f.Asset("Fall02", Fall02);
    f.Asset("Fall03", Fall03);
    f.Asset("Settlement", Settlement);
    f.Asset("InBox", InBox);
    f.Asset("CloseBox", CloseBox);
    f.Asset("PunchFild", PunchFild);
    f.Asset("Horder", Horder);
    f.Asset("OutCar", OutCar);
    f.Asset("InCar", InCar);
    f.Asset("UiButton", UiButton);
    f.Asset("BeAmazed", BeAmazed);
    f.Asset("Hand", Hand);
    f.Asset("Cheer", Cheer);
    f.Asset("Disappointment", Disappointment);
    f.Asset("StarChime1", StarChime1);
    f.Asset("StarChime2", StarChime2);
    f.Asset("StarChime3", StarChime3);
    f.Asset("CountTick", CountTick);
    f.Asset("UnlockFill", UnlockFill);
    f.Asset("BoardChange", BoardChange);
    f.Asset("StreetMusic", StreetMusic);
    f.Asset("WorkshopMusic", WorkshopMusic);
    f.Component("Music", Music);
}

void AudioManager::OnCreate() {
    engine().ClassData<AudioManagerSlot>().instance = this;
    if (Music) SetBgmSource(Music.get());
}

void AudioManager::OnEnable() {
    auto& bus = ExNotify::Instance();
    bus.RegisterNotify(CLIENT_NOTIFI_ID::SOUND_CHANGE, this, &AudioManager::HandleNotification);
    bus.RegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this, &AudioManager::HandleNotification);
}

void AudioManager::OnDisable() {
    auto& bus = ExNotify::Instance();
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::SOUND_CHANGE, this);
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::CAMERA_OPENED, this);
}

void AudioManager::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::CAMERA_OPENED) {
        const auto kind = args.Args.AsCameraType();
        // LevelEnter and LevelCom share StreetMusic, so moving between them lets the tune run on,
        // and a kind not named here leaves the music as it is.
        if (kind == Quillon::Core::RTCameraType::Workshop) PlayMusic(WorkshopMusic);
        else if (kind == Quillon::Core::RTCameraType::LevelEnter || kind == Quillon::Core::RTCameraType::LevelCom) PlayMusic(StreetMusic);
        return;
    }
    if (args.NotifyID != CLIENT_NOTIFI_ID::SOUND_CHANGE) return;
    // The notification's argument is not read: the owner's record must already hold the new
    // setting when SOUND_CHANGE is sent.
    float volume = Quillon::Core::UserManager::Instance().Owner().Sound ? 1.0f : 0.0f;
    for (auto& source : AudioArr)
        if (source) source->volume = volume;
    // Runs after the loop, so a music source that is also listed in AudioArr ends at kMusicVolume
    // (0.22) and not at 1.
    SetMusicVolume();
}

void AudioManager::SetMusicVolume() {
    if (bgmAudioSource) bgmAudioSource->volume = Quillon::Core::UserManager::Instance().Owner().Sound ? kMusicVolume : 0.0f;
}

void AudioManager::PlayMusic(const Clip& tune) {
    engine::AudioSource* source = bgmAudioSource.get();
    if (!source || !tune || !source->isActiveAndEnabled()) return;
    SetMusicVolume();
    // A paused tune counts as going on too; without that, opening the same area while muted would
    // start it again.
    if (source->clip == tune && (source->isPlaying() || source->isPaused())) return;  // this tune goes on
    source->clip = tune;
    source->loop = true;
    source->Play();
    if (isMute) source->Pause();  // the player paused the music: the new tune waits with it
}

const AudioManager::Clip& AudioManager::musicPlaying() const {
    // The result is a reference, so the empty clip has to outlive the call.
    static const Clip none;
    const engine::AudioSource* source = bgmAudioSource.get();
    return source && source->isPlaying() ? source->clip : none;
}

void AudioManager::PlayEffectSound(const Clip& clip) {
    if (!Quillon::Core::UserManager::Instance().Owner().Sound || !clip) return;
    for (engine::Camera* camera : engine::Camera::allCameras())
        engine::AudioSource::PlayClipAtPoint(clip, camera->transform().position(), 1.0f);
}

void AudioManager::SetBgmSource(engine::AudioSource* source) { bgmAudioSource = source; }

// The flag is flipped before the source is looked at, so a pause chosen without a source still
// holds when PlayMusic starts a tune on one set later.
void AudioManager::SwitchMuteState() {
    bool wasMuted = isMute;
    isMute = !isMute;
    if (!bgmAudioSource) return;
    if (wasMuted) bgmAudioSource->UnPause();
    else bgmAudioSource->Pause();
}
