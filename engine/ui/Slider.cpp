/*
 * Keeps a number within two limits and mirrors it in the anchors of the fill and handle
 * rectangles. Setters and pointer input all end in Set, which clamps, stores, redraws and then
 * notifies; loading fields clamps and redraws without an event. Pointer positions become a 0..1
 * fraction first, the inverse of how the visuals are placed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
constexpr std::array<const char*, 4> kDirectionNames = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
}

void Slider::VisitFields(FieldVisitor& f) {
    Selectable::VisitFields(f);
    f.Float("minValue", min_);
    f.Float("maxValue", max_);
    f.Bool("wholeNumbers", whole_);
    float v = value_;
    f.Float("value", v);
    detail::EnumByName(f, "direction", direction, kDirectionNames);
    f.Component("fillRect", fillRect);
    f.Component("handleRect", handleRect);
    // Clamped only after the limits and the whole-number flag have been visited, so the value is
    // judged by the new settings.
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Ordering the limits lets minValue exceed maxValue, since std::clamp requires its low bound
    // not to be above the high one.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping: setting 5 on a 0..1 slider already at 1 fires nothing. The visuals
    // still update, because a moved limit shifts the fraction even when the value stays.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == whole_) return;
    whole_ = on;
    Set(value_, true);
}

// Also works with swapped limits: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25. The early
// return avoids dividing by zero.
float Slider::normalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-12f) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { Set(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), true); }

void Slider::UpdateVisuals() {
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // The cross axis keeps the full 0..1 span. With t = 0.3, a reversed fill spans 0.7 to 1
        // and a reversed handle sits at 0.7.
        glm::vec2 aMin(0.0f), aMax(1.0f);
        if (reverse) aMin[axis] = 1.0f - t;
        else aMax[axis] = t;
        fill->SetAnchors(aMin, aMax);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        aMin[axis] = aMax[axis] = reverse ? 1.0f - t : t;
        handle->SetAnchors(aMin, aMax);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* fr = fillRect.get()) area = fr->parentRect();
    if (!area) area = gameObject().GetComponent<RectTransform>();
    if (!area) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return;
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    UIRect r = area->rect();
    float size = r.size()[axis];
    if (size <= 0) return;
    // Measured from the rectangle's lower edge: for a span of -100 to 100, a local 50 gives 150 /
    // 200 = 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) SetFromPointer(e);
}

}  // namespace engine
