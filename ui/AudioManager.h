// AudioManager: placed in the game scene; owns the sound-effect clips, plays them while the
// player's sound switch is on (one one-shot at every live camera, so with two cameras live an
// effect is heard twice), and sets the volume of its sources on SOUND_CHANGE (1 or 0).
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

    void VisitFields(engine::FieldVisitor& f) override;

    void PlayEffectSound(const Clip& clip);
    // Pauses or resumes the background music (only the flag changes without a music source).
    void SwitchMuteState();
    void SetBgmSource(engine::AudioSource* source);
    void HandleNotification(const NotifyArgs& args);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::AudioSource> bgmAudioSource;
};
