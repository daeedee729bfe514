// MainEntry: the behaviour in the game's first scene. When it starts it configures the
// application once per process (haptics, 60 frames per second, no screen sleep, running in the
// background, the window manager, then the tables, the player record and the scene loader's
// hook), hides the frame-rate overlay, and initialises the social kit; when that completes, the
// analytics kit, and the first window "EntryWnd" opens. A later start (the first scene loaded
// again) hides the overlay and initialises the social kit again, which reopens "EntryWnd".
//
// The once-per-process part also refuses what the game cannot play with, before any screen:
// another game on the data folder, a broken table (data/TableChecks.h), a broken layout of the
// window manager or of any window of the game (UIManager::CheckLayout), a first scene whose
// MainEntry has no overlay. It is reported as "the game cannot start" (core/CannotStart.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace Quillon {

class MainEntry : public engine::Behaviour {
public:
    // The frame-rate counter overlay carried by the scene; hidden at start (a missing one fails).
    engine::Ref<engine::GameObject> FPS;
    void VisitFields(engine::FieldVisitor& f) override { f.Object("FPS", FPS); }

    // Whether the once-per-process configuration has run (per engine).
    static bool bInitSuccess();
    // Every window of the game, by name (each has its layout "UI/Windows/{name}").
    static const std::vector<std::string>& GameWindows();

protected:
    void OnStart() override;
};

}  // namespace Quillon
