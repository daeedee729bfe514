// AudioManager: placed in the game scene; owns the sound-effect clips, plays them while the
// player's sound switch is on (one one-shot at every live camera, so with two cameras live an
// effect is heard twice), and sets the volume of its sources on SOUND_CHANGE (1 or 0).
//
// Background music: the scene gives it a source (`Music`, a looping 2D source), which plays a
// short tune of the area on screen (the street's on the level-enter and level-complete screens,
// the workshop's in the workshop; it changes on CAMERA_OPENED), quietly under the effects
// (kMusicVolume), silent while the sound switch is off, paused and resumed by SwitchMuteState.
#pragma once

#include <memory>
#include <vector>

#include "core/NotifyArgs.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The most recently created manager, or null (never created on demand).
    static AudioManager* Instance();

    std::vector<engine::Ref<engine::AudioSource>> AudioArr;
    bool isMute = false;
    Clip DownClip, UpClip, loop, success, fild, sound, Fall01, Fall02, Fall03, Settlement, InBox, CloseBox, PunchFild,
        Horder, OutCar, InCar, UiButton, BeAmazed, Hand, Cheer, Disappointment;
    // The game's own additions: a star lighting (three rising chimes), a step of the result's
    // count-up, the unlock progress filling, the board change, and the two tunes.
    Clip StarChime1, StarChime2, StarChime3, CountTick, UnlockFill, BoardChange, StreetMusic, WorkshopMusic;
    engine::Ref<engine::AudioSource> Music;  // the background music's source, set in the scene

    static constexpr float kMusicVolume = 0.22f;

    // The chime of the n-th star (0, 1, 2): each a step higher.
    const Clip& StarChime(int n) const { return n <= 0 ? StarChime1 : n == 1 ? StarChime2 : StarChime3; }

    void VisitFields(engine::FieldVisitor& f) override;

    void PlayEffectSound(const Clip& clip);
    // Pauses or resumes the background music (only the flag changes without a music source).
    void SwitchMuteState();
    void SetBgmSource(engine::AudioSource* source);
    void HandleNotification(const NotifyArgs& args);
    // The tune playing now (null: none).
    const Clip& musicPlaying() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayMusic(const Clip& tune);
    void SetMusicVolume();

    engine::Ref<engine::AudioSource> bgmAudioSource;
};
