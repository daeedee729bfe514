#include "ui/AudioManager.h"

#include "core/ExNotify.h"
#include "core/NotifyList.h"
#include "core/RTCameraType.h"
#include "data/UserManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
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

const std::vector<AudioManager::ClipRow>& AudioManager::Clips() {
    static const std::vector<ClipRow> rows = {
        {"DownClip", "PressDown", &AudioManager::DownClip},
        {"UpClip", "PressUp", &AudioManager::UpClip},
        {"loop", "MachineHumLoop", &AudioManager::loop},
        {"success", "PunchSuccess", &AudioManager::success},
        {"fild", "PunchFail", &AudioManager::fild},
        {"sound", "HandOuch", &AudioManager::sound},
        {"Fall01", "PieceFall01", &AudioManager::Fall01},
        {"Fall02", "PieceFall02", &AudioManager::Fall02},
        {"Fall03", "PieceFall03", &AudioManager::Fall03},
        {"Settlement", "SettlementJingle", &AudioManager::Settlement},
        {"InBox", "BoardsIntoBox", &AudioManager::InBox},
        {"CloseBox", "BoxClose", &AudioManager::CloseBox},
        {"PunchFild", "PunchHollowClack", &AudioManager::PunchFild},
        {"Horder", "ObstacleClang", &AudioManager::Horder},
        {"OutCar", "CustomerGetsOut", &AudioManager::OutCar},
        {"InCar", "CustomerGetsIn", &AudioManager::InCar},
        {"UiButton", "UiClick", &AudioManager::UiButton},
        {"BeAmazed", "Whoa", &AudioManager::BeAmazed},
        {"Hand", "HandSquish", &AudioManager::Hand},
        {"Cheer", "Cheer", &AudioManager::Cheer},
        {"Disappointment", "Groan", &AudioManager::Disappointment},
        {"StarChime1", "StarChime1", &AudioManager::StarChime1},
        {"StarChime2", "StarChime2", &AudioManager::StarChime2},
        {"StarChime3", "StarChime3", &AudioManager::StarChime3},
        {"CountTick", "CountTick", &AudioManager::CountTick},
        {"UnlockFill", "UnlockFill", &AudioManager::UnlockFill},
        {"BoardChange", "BoardChange", &AudioManager::BoardChange},
        {"StreetMusic", "StreetMusicLoop", &AudioManager::StreetMusic},
        {"WorkshopMusic", "WorkshopMusicLoop", &AudioManager::WorkshopMusic},
    };
    return rows;
}

void AudioManager::VisitFields(engine::FieldVisitor& f) {
    f.List("AudioArr", AudioArr);
    f.Bool("isMute", isMute);
    for (const ClipRow& row : Clips()) f.Asset(row.field, this->*row.member);
    f.Component("Music", Music);
}

void AudioManager::OnCreate() {
    engine().ClassData<AudioManagerSlot>().instance = this;
    for (const ClipRow& row : Clips()) {
        Clip& clip = this->*row.member;
        if (clip) continue;  // the scene set it
        const std::string path = std::string("Sounds/") + row.file;
        try {
            clip = engine().resources().Load<engine::AudioClip>(path);
            if (!clip) engine::log::Error("the sound " + std::string(row.field) + " is silent: there is no " + path);
        } catch (const std::exception& e) {
            engine::log::Error("the sound " + std::string(row.field) + " is silent: " + e.what());
        }
    }
    if (Music) SetBgmSource(Music.get());
}

namespace {
// What it hears, subscribed while it is enabled.
const NotifyList kHeard{CLIENT_NOTIFI_ID::SOUND_CHANGE, CLIENT_NOTIFI_ID::CAMERA_OPENED};
}  // namespace

void AudioManager::OnEnable() { kHeard.Subscribe(this, &AudioManager::HandleNotification); }

void AudioManager::OnDisable() { kHeard.Unsubscribe(this); }

void AudioManager::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::CAMERA_OPENED) {
        const auto kind = args.Args.AsCameraType();
        if (kind == Quillon::Core::RTCameraType::Workshop) PlayMusic(WorkshopMusic);
        else if (kind == Quillon::Core::RTCameraType::LevelEnter || kind == Quillon::Core::RTCameraType::LevelCom) PlayMusic(StreetMusic);
        return;
    }
    if (args.NotifyID != CLIENT_NOTIFI_ID::SOUND_CHANGE) return;
    float volume = Quillon::Core::UserManager::Instance().Owner().Sound ? 1.0f : 0.0f;
    for (auto& source : AudioArr)
        if (source) source->volume = volume;
    SetMusicVolume();
}

void AudioManager::SetMusicVolume() {
    if (bgmAudioSource) bgmAudioSource->volume = Quillon::Core::UserManager::Instance().Owner().Sound ? kMusicVolume : 0.0f;
}

void AudioManager::PlayMusic(const Clip& tune) {
    engine::AudioSource* source = bgmAudioSource.get();
    if (!source || !tune || !source->isActiveAndEnabled()) return;
    SetMusicVolume();
    if (source->clip == tune && (source->isPlaying() || source->isPaused())) return;  // this tune goes on
    source->clip = tune;
    source->loop = true;
    source->Play();
    if (isMute) source->Pause();  // the player paused the music: the new tune waits with it
}

const AudioManager::Clip& AudioManager::musicPlaying() const {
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

void AudioManager::SwitchMuteState() {
    bool wasMuted = isMute;
    isMute = !isMute;
    if (!bgmAudioSource) return;
    if (wasMuted) bgmAudioSource->UnPause();
    else bgmAudioSource->Pause();
}
