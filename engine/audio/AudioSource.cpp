/*
 * Playing, pausing and stopping a source become calls on the engine's AudioSystem, which owns the
 * voices; the source keeps just the id of its own clip's voice, 0 for none. Play swaps that voice
 * for a new one, while PlayOneShot starts further voices whose ids are not kept. Stopping and
 * pausing therefore look voices up by source, not by id. The system sets the id back to 0 when the
 * clip ends.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void AudioSource::VisitFields(FieldVisitor& f) {
    f.Asset("clip", clip);
    f.Float("volume", volume);
    f.Float("pitch", pitch);
    f.Bool("loop", loop);
    f.Bool("mute", mute);
    f.Bool("playOnAwake", playOnAwake);
    f.Float("spatialBlend", spatialBlend);
    f.Float("minDistance", minDistance);
    f.Float("maxDistance", maxDistance);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    engine().audio().StopSource(*this);
    voice_ = 0;
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        log::Warning("cannot play a disabled sound source: " + DebugName());
        return;
    }
    AudioSystem& audio = engine().audio();
    // Only the own clip is cut off; one-shots still sounding go on.
    if (voice_) audio.StopVoice(voice_);
    // The scale is 1 because the mixer reads the source's volume itself. The new voice starts
    // unpaused even if the old one was paused.
    voice_ = audio.StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
    engine().audio().StopSource(*this);
    voice_ = 0;
}

void AudioSource::Pause() { engine().audio().PauseSource(*this, true); }
void AudioSource::UnPause() { engine().audio().PauseSource(*this, false); }

bool AudioSource::isPlaying() const { return voice_ && engine().audio().VoicePlaying(voice_); }
bool AudioSource::isPaused() const { return voice_ && engine().audio().VoicePaused(voice_); }
double AudioSource::time() const { return voice_ ? engine().audio().VoiceTime(voice_) : 0.0; }
void AudioSource::SetTime(double seconds) {
    if (voice_) engine().audio().SetVoiceTime(voice_, seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        log::Warning("cannot play a disabled sound source: " + DebugName());
        return;
    }
    AudioSystem& audio = engine().audio();
    audio.StartVoice(*this, oneShot, std::max(0.0f, volumeScale), true);
    audio.RecordOneShot({oneShot, transform().position(), volume * volumeScale, false, engine().frame()});
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume) {
    if (!clip) return nullptr;
    Engine& engine = Engine::Current();
    GameObject& g = engine.CreateObject("One shot audio");
    g.transform().SetPosition(position);
    auto& source = g.AddComponent<AudioSource>();
    // Set after AddComponent, so an OnEnable running inside that call finds no clip and
    // playOnAwake starts nothing; Play below starts the one voice.
    source.clip = clip;
    source.volume = std::clamp(volume, 0.0f, 1.0f);
    source.spatialBlend = 1.0f;
    source.destroyWhenDone_ = true;
    source.Play();
    engine.audio().RecordOneShot({clip, position, source.volume, true, engine.frame()});
    // If Play was refused, the source has no voice and the object goes in the next Update.
    engine.audio().DestroyWhenSilent(source);
    return &source;
}

float AudioSource::effectiveVolume() const { return engine().audio().EffectiveVolume(*this); }

}  // namespace engine
