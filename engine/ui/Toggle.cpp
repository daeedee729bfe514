/*
 * Holds an on/off state and enables or disables a linked graphic to match, after loading, on
 * enable and on each set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::VisitFields(FieldVisitor& f) {
    Selectable::VisitFields(f);
    f.Bool("isOn", isOn_);
    f.Component("graphic", graphic);
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

// The state and graphic are updated before the event, so listeners already see the new value.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
