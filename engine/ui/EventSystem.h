// EventSystem: the component that lets the pointer reach the widgets. The current one is the
// most recently enabled of those enabled and active; without one, no widget gets pointer events.
// The routing itself is UISystem::ProcessInput (rules in UISystem.h).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class GameObject;

class EventSystem final : public Behaviour {
public:
    int pixelDragThreshold = 10;  // movement in pixels before a drag begins

    // Document fields: "pixelDragThreshold".
    void VisitFields(FieldVisitor& f) override { f.Int("pixelDragThreshold", pixelDragThreshold); }

    static EventSystem* current();

    // The selected object (an input field being edited), or null.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object (DeselectHandler) and selects the new one (SelectHandler).
    void SetSelectedGameObject(GameObject* g);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> selected_;
};

}  // namespace engine
