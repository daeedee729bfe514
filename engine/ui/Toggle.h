// Toggle: an on/off control; a click flips isOn. Its graphic (the check mark) is shown while on.
// onValueChanged fires with the new value only when it changes.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    // Document fields: Selectable's, "isOn", "graphic".
    void VisitFields(FieldVisitor& f) override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
