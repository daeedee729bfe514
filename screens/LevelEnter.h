// LevelEnter: the level-enter scene between levels: a minibus with its driver, a customer, and an
// order bubble that shows the picture of the press head in use. It sets the bubble picture and the
// customer's and minibus's looks, plays the arrival after a won level (LEVEL_COM_CLOSR), tells
// the window when that is over (LEVEL_ENTER_ANIME_END), and turns its camera off when another
// area's camera opens.
//
// Arrival, from the notification: 0 s "State" = 1, the driver plays "Take 001", new customer look
// and paint; 0.3 s the driver holds his pose; 1.0 s "State" = 0, door sound, new bubble picture,
// bubble shown; 2.0 s the customer's sound; 3.7 s LEVEL_ENTER_ANIME_END. The looks change at 0 s,
// not with the sound at 2.0 s, so that nobody changes colour in view: the minibus is still off
// screen then, and the street comes on screen in that very frame.
#pragma once

#include <memory>
#include <vector>

#include "core/NotifyArgs.h"
#include "core/SingletonForMono.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
class Material;
}  // namespace engine

class LevelEnter : public Quillon::Core::SingletonForMono<LevelEnter> {
public:
    engine::Ref<engine::GameObject> BubbleSlot;
    engine::Ref<engine::GameObject> Light;
    engine::Ref<engine::AudioSource> Audio;
    engine::Ref<engine::GameObject> Anim;
    engine::Ref<engine::GameObject> Chara;
    std::vector<std::shared_ptr<engine::Material>> Mater;
    std::vector<std::shared_ptr<engine::Material>> CarMater;

    void VisitFields(engine::FieldVisitor& f) override;

    void BubbleVis(bool vis);
    // The bubble picture, then after `time` seconds the new looks (CharaMa, CarMar), or with
    // `looks` false only the customer's sound (the arrival drew its looks already).
    engine::Sequence Oder(int time, bool looks = true);
    void CharaMa();
    void CarMar();
    void InCarSound();
    void OutCarSound();
    void HandleNotification(const NotifyArgs& args);

    engine::GameObject* bubbleItem() const { return goBubble.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void CharaAnim();
    void Delay();
    void ButtonPanel();
    void Arrive();
    void CharaLook();  // CharaMa without its sound
    // A material list entry drawn from 0 to count - 2: the last entry is never drawn (a single
    // entry is always used). The game has always drawn this way; the lists are laid out for it.
    std::shared_ptr<engine::Material> Draw(const std::vector<std::shared_ptr<engine::Material>>& list);

    engine::Ref<engine::GameObject> goBubble;
    engine::Ref<engine::GameObject> driver;
};
