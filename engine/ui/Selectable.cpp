/*
 * Derives one of four states from the pointer flags and the interactable checks, and lays that
 * state's colour on the target graphic. The pointer handlers change a flag and repaint at once.
 * Button adds a click event on top of this.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDraw.h"

namespace engine {

void Selectable::VisitFields(FieldVisitor& f) {
    f.Bool("interactable", interactable_);
    f.Component("targetGraphic", targetGraphic);
    f.Record("colors", [&](FieldVisitor& r) {
        r.Colour("normalColor", colors.normalColor);
        r.Colour("highlightedColor", colors.highlightedColor);
        r.Colour("pressedColor", colors.pressedColor);
        r.Colour("disabledColor", colors.disabledColor);
        r.Float("colorMultiplier", colors.colorMultiplier);
    });
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops a press in progress, so switching back on while the button is still held does not show
    // Pressed.
    if (!on) down_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Asked by every selectable every frame: no list is built per ancestor.
    for (const GameObject* g = &gameObject(); g; g = g->ParentObject())
        for (const auto& c : g->components())
            if (c->IsExactly<CanvasGroup>()) {
                const auto* group = static_cast<const CanvasGroup*>(c.get());
                if (group->isActiveAndEnabled() && !group->interactable) return false;
            }
    return true;
}

// The order sets the priority: Disabled beats everything, and a held press shows only while the
// pointer is inside. Dragging off gives Normal, and coming back gives Pressed again, since down_
// stays set.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (down_ && inside_) return State::Pressed;
    if (inside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!isActiveAndEnabled()) {
        g->SetTint(Color());
        return;
    }
    Color c;
    switch (currentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha as well: an alpha of 0.5 with multiplier 2 becomes 1.
    g->SetTint(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Selectable::OnCreate() {
    // A graphic that is already assigned is kept.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
    // No exit or release may arrive while disabled, so both flags start afresh.
    inside_ = down_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color());
}

// A CanvasGroup above can change without telling this control, so the state is asked for again
// each frame.
void Selectable::OnFrame(float) { UpdateTint(); }

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    down_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    down_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData& e) {
    // Asked at click time, because the control may have been switched off since the press.
    if (e.button != 0 || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
