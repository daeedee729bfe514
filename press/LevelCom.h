// LevelCom: the level-complete scene behind the level-complete window. On LEVEL_COM_ANIME it packs
// the level's pieces into the box, one every "PackingAnimTime" seconds, max(stars, 1) times
// "PackingCubeTimes" of them (the pieces of the press the level was played with, WonLevel), each
// with a sound 0.2 s after it drops in; then the box closes
// ("State" 2, a sound), the player's level goes up (unless the win already raised it), and one
// second later LEVEL_COM_PROGRESS asks the window for its unlock step. LEVEL_COM_CLOSR sets the box
// back to rest ("State" 0); LEVEL_COM_BOX shows or hides `toPosition`. Its camera, light and sound
// go on when its camera opens and off (sound too) when another one opens.
//
// Expects the children "ItemSlot" (packed pieces go there) and "Box" (an animator with the
// integer "State": 1 packing, 2 closing, 0 rest).
#pragma once

#include "core/NotifyArgs.h"
#include "core/SingletonForMono.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
}

class LevelCom : public Quillon::Core::SingletonForMono<LevelCom> {
public:
    engine::Ref<engine::GameObject> ItemSlot;  // the editor's reference; the child is found by name
    engine::Ref<engine::GameObject> toPosition;
    engine::Ref<engine::GameObject> Light;
    engine::Ref<engine::AudioSource> Audio;
    int count = 0;

    void VisitFields(engine::FieldVisitor& f) override;
    void HandleNotification(const NotifyArgs& args);
    void CloseBoxSound();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Packing(int stars);
    void ChangeCube();
    void InBoxSound();
    void SetBoxState(int state);
    engine::GameObject& Slot();
    engine::Sequence ChangeCubeAnim(float wait);
    engine::Sequence UpLevel();
};
