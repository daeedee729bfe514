// Test support for the game's screens: an engine with every component registered, the shipped
// assets behind a per-test asset root, and helpers that start the services the way start-up does
// and that press widgets through the same input path as a person.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace Quillon::Core {
class UIManager;
}

namespace testing_support {

// Registers every behaviour of the game (layer by layer, as the app does) and of the engine demo,
// once per process.
void RegisterGameComponentsOnce();

class GameTest : public EngineTest {
protected:
    GameTest();
    // Tables, then the player record, then the window manager (as start-up's once-only step).
    void StartServices();
    Quillon::Core::UIManager& ui();

    // The screen point at the centre of a user-interface element (through its canvas's camera).
    glm::vec2 CenterOf(engine::GameObject& element);
    void PointerDown(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    // Presses and releases the element one frame apart (a click, as a person makes one).
    void Click(engine::GameObject& element);
    // The object at a path of names from a scene root ("Canvas/RootA/LevelEnterWnd"), or null.
    engine::GameObject* At(const std::string& path);
};

}  // namespace testing_support
