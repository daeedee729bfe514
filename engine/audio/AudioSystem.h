// AudioSystem: the playing voices (a source's own clip, its one-shots), advanced each frame by
// the unscaled frame time and mixed for the backend's audio device.
//
// A voice started during a frame begins at 0 in that frame's render step and advances from the
// next frame on, so a clip of length L started in frame k has ended (isPlaying false) after the
// render step of frame k + L / step. 3D voices fade linearly from minDistance to maxDistance
// away from the listener (AudioListener::current()) and pan by its right axis; with no listener
// they play at full volume, centred. With a device, the mixer renders stereo float frames at the
// device's rate and keeps its queue about kAheadFrames frame steps ahead of real time; without
// one only the play positions advance.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/audio/MediaLoaders.h"  // the engine constructor registers the media loaders

namespace engine {

class Engine;
class AudioDevice;
class AudioClip;
class AudioSource;

class AudioSystem {
public:
    static constexpr double kAheadFrames = 3.0;   // frame steps of sound kept queued
    static constexpr size_t kRecentOneShots = 256;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    void Update(double unscaledDt, AudioDevice* device);

    struct VoiceInfo {
        const AudioSource* source;
        std::shared_ptr<AudioClip> clip;
        double time;  // seconds into the clip
        bool oneShot;
        bool paused;
    };
    std::vector<VoiceInfo> voices() const;
    size_t playingVoiceCount() const;  // voices not paused

    // One-shots started so far: PlayOneShot and PlayClipAtPoint (which PlayEffectSound uses).
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        glm::vec3 position;  // of the source, or the point
        float volume;
        bool atPoint;        // PlayClipAtPoint
        uint64_t frame;      // the engine's frame number when it started
    };
    uint64_t oneShotCount() const { return oneShotCount_; }
    const std::deque<OneShot>& recentOneShots() const { return recentOneShots_; }  // oldest first

    uint64_t framesMixed() const { return framesMixed_; }

    // Every voice silenced (a game whose window was left), all going on as before: a clip that
    // plays meanwhile ends on time, unheard. Each mix fades from the gains of the one before, so
    // the silence comes and goes without a click.
    void SetMuted(bool on) { muted_ = on; }
    bool muted() const { return muted_; }

    // Volume of a source after mute, spatial blend and distance to the listener.
    float EffectiveVolume(const AudioSource& source) const;

    // --- used by AudioSource --------------------------------------------------------------------
    uint64_t StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
    void StopVoice(uint64_t id);
    void StopSource(const AudioSource& source);
    void PauseSource(const AudioSource& source, bool paused);
    bool VoicePlaying(uint64_t id) const;
    bool VoicePaused(uint64_t id) const;
    double VoiceTime(uint64_t id) const;
    void SetVoiceTime(uint64_t id, double seconds);
    void RecordOneShot(OneShot shot);
    void DestroyWhenSilent(AudioSource& source);

private:
    struct Voice {
        uint64_t id;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        bool oneShot;
        bool paused = false;
        bool fresh = true;    // started since the last update
        bool ended = false;
        double elapsed = 0;   // seconds into the clip, as the game sees it
        double mixed = 0;     // seconds of the clip rendered for the device (runs ahead)
        float gainL = -1, gainR = -1;  // last rendered gains, for a click-free ramp
    };
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;
    void Advance(Voice& v, double dt);
    void Mix(double dt, AudioDevice& device);
    void MixVoice(Voice& v, float* out, size_t frames, int rate);
    void Gains(const Voice& v, float& left, float& right) const;

    Engine& engine_;
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    std::vector<Ref<AudioSource>> temporary_;
    uint64_t oneShotCount_ = 0;
    std::deque<OneShot> recentOneShots_;
    uint64_t framesMixed_ = 0;
    bool muted_ = false;
    std::vector<float> buffer_;
    std::vector<const AudioSource*> sounding_;  // scratch: the sources of the voices, sorted
};

}  // namespace engine
