// Slider: a value between minValue and maxValue shown by a fill rectangle and a handle, set by
// pressing or dragging along it.
//
// Setting the value clamps it (and rounds it for wholeNumbers); onValueChanged fires only when
// the value changes. Changing the limits clamps the value again (firing if it moves). The fill
// rectangle is stretched from the start edge to the value; the handle sits at the value. The
// pointer is read in the rectangle of the handle's parent (else the fill's parent, else the
// slider's own).
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    // Document fields: Selectable's, "minValue", "maxValue", "wholeNumbers", "value", "direction"
    // ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), "fillRect", "handleRect".
    void VisitFields(FieldVisitor& f) override;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    // 0..1 between the limits (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }

    // Places the fill and handle rectangles for the current value.
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& e);
    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace engine
