// ScrollRect: a scroll view. Dragging moves the content inside the viewport with the pointer
// (clamped: the content never leaves a gap at either end); the mouse wheel scrolls too.
//
// verticalNormalizedPosition: 0 shows the bottom end of the content, 1 the top end (when the
// content is no taller than the viewport it reads 0 or 1). Put a RectMask2D on the viewport to
// clip the content. Limits: no inertia and no elastic overshoot.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect final : public Behaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // default: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 20.0f;  // canvas units per wheel step
    Event<glm::vec2> onValueChanged;  // the normalised position after a move

    // Document fields: "content", "viewport", "horizontal", "vertical", "scrollSensitivity".
    void VisitFields(FieldVisitor& f) override;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    glm::vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

    // Moves the content back inside the limits (the layout pass calls it every frame).
    void Clamp();
    RectTransform* viewRect() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Content and view bounds in the viewport's local space.
    bool Bounds(UIRect& contentBounds, UIRect& viewBounds) const;
    void MoveContent(glm::vec2 viewDelta);
    void SetNormalized(int axis, float v);
    float Normalized(int axis) const;
    glm::vec2 dragStartLocal_{0.0f};
    glm::vec2 contentStart_{0.0f};
    bool dragging_ = false;
};

}  // namespace engine
