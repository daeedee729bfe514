/*
 * Plays a clip as a set of state flags that OnFrame advances in unscaled time. Prepare only notes
 * the current frame; OnFrame completes it on a later one and, if Play was asked for meanwhile,
 * goes on to Begin, which starts the sound and fires started. Pictures are not pushed anywhere:
 * texture() and frame() work them out from time_, and DrawnOn searches the enabled players listed
 * in the engine's class data. Pause keeps the time, while Stop also drops the preparation, so the
 * next Play prepares again.
 */
#include "engine/anim/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/VideoClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

namespace {
// Enabled players in enable order. The pointers own nothing, so OnDisable has to take each player
// out again.
struct VideoRegistry {
    std::vector<VideoPlayer*> live;
};

// Passes an enum through the visitor as text, then maps the text back by its position in names.
// The names must therefore follow the enumerators' order from 0: "CameraNearPlane" is at position
// 1 and gives E(1). Unknown text leaves the value as it was.
template <class E>
void EnumByName(FieldVisitor& f, const char* name, E& value, std::initializer_list<const char*> names) {
    std::string text = *(names.begin() + int(value));
    f.String(name, text);
    int i = 0;
    for (const char* n : names) {
        if (text == n) { value = E(i); return; }
        ++i;
    }
    log::Warning(std::string("video player field \"") + name + "\": unknown value \"" + text + "\"; kept " +
                 *(names.begin() + int(value)));
}
}  // namespace

void VideoPlayer::VisitFields(FieldVisitor& f) {
    EnumByName(f, "source", source, {"VideoClip", "Url"});
    f.Asset("clip", clip);
    f.Bool("playOnAwake", playOnAwake);
    f.Bool("isLooping", isLooping);
    EnumByName(f, "renderMode", renderMode, {"CameraFarPlane", "CameraNearPlane", "RenderTexture", "None"});
    f.Component("targetCamera", targetCamera);
    f.Asset("targetTexture", targetTexture);
    f.Float("targetCameraAlpha", targetCameraAlpha);
    EnumByName(f, "audioOutputMode", audioOutputMode, {"None", "AudioSource", "Direct"});
    f.Int("controlledAudioTrackCount", controlledAudioTrackCount);
    f.List("targetAudioSources", audioTargets_);
}

void VideoPlayer::SetTargetAudioSource(int track, engine::AudioSource* audioSource) {
    if (track < 0 || track > 63) {
        log::Warning(DebugName() + ": no audio track " + std::to_string(track));
        return;
    }
    // Grows the list just far enough, leaving the tracks between empty: track 2 on an empty list
    // makes three entries.
    if (audioTargets_.size() <= size_t(track)) audioTargets_.resize(size_t(track) + 1);
    audioTargets_[size_t(track)] = Ref<engine::AudioSource>(audioSource);
}

engine::AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    if (track < 0 || size_t(track) >= audioTargets_.size()) return nullptr;
    return audioTargets_[size_t(track)].get();
}

double VideoPlayer::length() const { return clip ? clip->duration : 0.0; }

// A 4 s clip at 30 has frames 0 to 119; at time 4.0 the product is 120 and is held at 119.
long VideoPlayer::frame() const {
    if (!prepared_ || !clip) return -1;
    long n = long(clip->frameCount());
    return std::clamp(long(std::floor(time_ * clip->frameRate)), 0L, n - 1);
}

std::shared_ptr<Texture> VideoPlayer::texture() const {
    if (!prepared_ || !clip) return nullptr;
    return clip->FrameAt(time_);
}

// Clears the pending flags before firing the event, so a handler can call Prepare or Play again.
void VideoPlayer::Fail(const std::string& what) {
    log::Error(DebugName() + ": " + what);
    preparing_ = playWhenPrepared_ = false;
    errorReceived.Invoke(*this, what);
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (source == VideoSource::Url) return Fail("playing from an address is not supported");
    if (!clip) return Fail("there is no video clip to prepare");
    preparing_ = true;
    // OnFrame compares against this, so preparation cannot complete within the frame that asked
    // for it.
    prepareFrame_ = engine().frame();
}

void VideoPlayer::Play() {
    if (playing_ && !paused_) return;
    // Resuming bypasses Begin: the time is kept and started does not fire again.
    if (paused_) {
        paused_ = false;
        for (int t = 0; t < controlledAudioTrackCount; ++t)
            if (auto* s = GetTargetAudioSource(t); s && audioOutputMode == VideoAudioOutputMode::AudioSource) s->UnPause();
        return;
    }
    if (!prepared_) {
        // Set before Prepare, because Prepare may fail at once and Fail must be able to clear it.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    Begin();
}

void VideoPlayer::Begin() {
    playing_ = true;
    paused_ = false;
    // Started between frames counts as started in the next one, as sound voices do.
    startFrame_ = engine().inFrame() ? engine().frame() : engine().frame() + 1;
    // A film that ran out rests at its full length, so playing it again rewinds. This comes before
    // StartSound, which seeks the sound to time_.
    if (time_ >= length()) time_ = 0.0;
    StartSound();
    started.Invoke(*this);
}

void VideoPlayer::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    for (int t = 0; t < controlledAudioTrackCount; ++t)
        if (auto* s = GetTargetAudioSource(t); s && audioOutputMode == VideoAudioOutputMode::AudioSource) s->Pause();
}

void VideoPlayer::Stop() {
    // Read before the flags are cleared. It is true for a paused player too, since Pause leaves
    // playing_ set.
    bool wasPlaying = playing_;
    playing_ = paused_ = preparing_ = prepared_ = playWhenPrepared_ = false;
    time_ = 0.0;
    if (wasPlaying) StopSound();
}

// Needs a clip to be set. Only track 0 is started.
void VideoPlayer::StartSound() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource || controlledAudioTrackCount < 1 || !clip->sound) return;
    engine::AudioSource* s = GetTargetAudioSource(0);
    if (!s) return;
    s->clip = clip->sound;
    // The source must not loop by itself: OnFrame restarts the sound at each loop of the film.
    s->loop = false;
    s->Play();
    if (time_ > 0.0) s->SetTime(time_);
}

void VideoPlayer::StopSound() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    engine::AudioSource* s = GetTargetAudioSource(0);
    // A source that has since been given another sound is left playing.
    if (s && clip && s->clip == clip->sound) s->Stop();
}

void VideoPlayer::OnEnable() {
    engine().ClassData<VideoRegistry>().live.push_back(this);
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() {
    auto& v = engine().ClassData<VideoRegistry>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Stop();
}

void VideoPlayer::OnFrame(float) {
    if (preparing_ && engine().frame() > prepareFrame_) {
        preparing_ = false;
        if (!clip) return Fail("the video clip went away while it was being prepared");
        prepared_ = true;
        time_ = 0.0;
        prepareCompleted.Invoke(*this);
        // Checked again because a prepareCompleted handler may have called Stop, which drops
        // prepared_, or Play, which has already begun playback.
        if (playWhenPrepared_ && prepared_ && !playing_) {
            playWhenPrepared_ = false;
            Begin();
        }
        return;
    }
    if (!playing_ || paused_ || !clip) return;
    if (engine().frame() <= startFrame_) return;
    time_ += engine().time().unscaledDeltaTime();
    const double len = clip->duration;
    // The small margin counts a time that rounding left just short of the end as the end.
    if (time_ + 1e-9 < len) return;
    if (isLooping) {
        // Keeps the overshoot so that loops do not drift: 4.01 s in a 4 s clip goes on at 0.01.
        time_ = len > 0.0 ? std::fmod(time_, len) : 0.0;
        if (time_ < 1e-9) time_ = 0.0;
        StartSound();
        loopPointReached.Invoke(*this);
    } else {
        time_ = len;
        // Cleared before the event, so a loopPointReached handler can call Play and start over.
        playing_ = false;
        StopSound();
        loopPointReached.Invoke(*this);
    }
}

// Keeps enable order. Players not yet prepared are left out because their texture() is null.
std::vector<VideoPlayer*> VideoPlayer::DrawnOn(const engine::Camera& camera, VideoRenderMode mode) {
    std::vector<VideoPlayer*> out;
    for (VideoPlayer* p : Engine::Current().ClassData<VideoRegistry>().live)
        if (p->renderMode == mode && p->targetCamera.get() == &camera && p->texture()) out.push_back(p);
    return out;
}

}  // namespace engine
