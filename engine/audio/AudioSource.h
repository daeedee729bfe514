// AudioSource: plays clips from an object; 2D (spatialBlend 0) or placed in the world (1).
//
// Sound runs in unscaled time: a time scale of 0 does not stop it. A non-looping clip ends at its
// end (isPlaying turns false in that frame's render step). Disabling the source, deactivating
// its object or destroying it stops everything it plays; Play on a disabled source is refused
// with a warning. Stop and Pause act on the source's own clip and its one-shots alike; isPlaying
// and time() tell about the own clip only. Pitch scales the playing speed (not below 0).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;    // plays `clip` each time the source is enabled
    float spatialBlend = 0.0f;  // 0: heard the same everywhere; 1: fades with distance to the listener
    float minDistance = 1.0f;   // full volume up to here
    float maxDistance = 500.0f; // silent from here on (linear fade in between)

    void VisitFields(FieldVisitor& f) override;

    void Play();     // (re)starts `clip` from its start
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;  // own clip playing and not paused
    bool isPaused() const;
    double time() const;     // seconds into the own clip (0 when it is not playing)
    void SetTime(double seconds);
    // Plays clip once over whatever the source plays, at volumeScale times its volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // A temporary object "One shot audio" at position with a 3D source playing clip once; the
    // object destroys itself when the clip ends. Returns its source (null for an absent clip).
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume = 1.0f);

    // Volume after mute, distance to the listener and spatial blend, as the mixer uses it now.
    float effectiveVolume() const;
    bool destroysWhenDone() const { return destroyWhenDone_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    uint64_t voice_ = 0;  // the own clip's voice in the audio system (0: none)
    bool destroyWhenDone_ = false;
};

}  // namespace engine
