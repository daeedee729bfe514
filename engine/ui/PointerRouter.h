// PointerRouter: the pointer state behind UISystem::ProcessInput (engine-internal): per pointer
// the object pressed, the drag target and the chain of objects under the pointer. The rules are
// written down in UISystem.h.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class EventSystem;
class GameObject;
class UISystem;

class PointerRouter {
public:
    PointerRouter(Engine& engine, UISystem& ui) : engine_(engine), ui_(ui) {}
    // Routes this frame's pointer steps (and the wheel) from Input.
    void Process();
    // Whether the press of that pointer went to a widget (see UISystem::PointerPressTaken).
    bool PressTaken(int pointerId) const;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool hasPosition = false;
        bool usesThreshold = true;
        bool taken = false;          // the press went to a press, click or drag handler
        Ref<GameObject> hit;         // under the pointer at its last step
        const Camera* hitCamera = nullptr;
        std::vector<Ref<GameObject>> hovered;  // the hit object and its parents, innermost first
    };
    Pointer& Get(int id);
    void Move(Pointer& p, glm::vec2 position, bool hover, EventSystem& es);
    void Press(Pointer& p, int button, EventSystem& es);
    void Release(Pointer& p);
    void UpdateHover(Pointer& p, GameObject* hit);
    void ProcessDrag(Pointer& p, EventSystem& es);

    Engine& engine_;
    UISystem& ui_;
    std::map<int, Pointer> pointers_;
    std::vector<int> liftedTaken_;  // touches lifted this frame whose press a widget took
};

}  // namespace engine
