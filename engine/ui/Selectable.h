// Selectable and Button: controls that react to the pointer and show it by tinting their target
// graphic (normal, highlighted while the pointer is over it, pressed while held on it, disabled).
//
// A control is interactable when its own flag is set and every CanvasGroup above it allows
// input. Button fires onClick on a click (left button or touch) while interactable.
// Limits: colour changes are instant; there is no keyboard navigation between controls.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    ColorBlock colors;

    // Document fields: "interactable", "targetGraphic", "colors" {"normalColor", "highlightedColor",
    // "pressedColor", "disabledColor", "colorMultiplier"}.
    void VisitFields(FieldVisitor& f) override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, enabled and active, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;
    void UpdateTint();

private:
    bool interactable_ = true;
    bool inside_ = false, down_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
