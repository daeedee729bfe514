/*
 * Scrolls a content rectangle inside a view rectangle by moving the content's world position.
 * Drags, the wheel, Clamp and the normalised setters each work out a shift in the view's local
 * space and hand it to MoveContent, which applies it and fires onValueChanged. Bounds puts both
 * rectangles in that same space first, so edges can be compared directly. A drag relies on the
 * start values that OnBeginDrag stores.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-4f;
}

void ScrollRect::VisitFields(FieldVisitor& f) {
    f.Component("content", content);
    f.Component("viewport", viewport);
    f.Bool("horizontal", horizontal);
    f.Bool("vertical", vertical);
    f.Float("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Takes the content's world corners into the view's space and puts an axis-aligned box round them,
// so a scaled or turned content is measured as the view sees it. Returns false when either
// rectangle is missing.
bool ScrollRect::Bounds(UIRect& contentBounds, UIRect& viewBounds) const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    viewBounds = view->rect();
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& w : corners) {
        glm::vec2 p = glm::vec2(view->transform().InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// Content from -200 to 100 in a view from 0 to 100 has 200 to spare, and (0 + 200) / 200 = 1: the
// top end shows.
float ScrollRect::Normalized(int axis) const {
    UIRect cb, vb;
    if (!Bounds(cb, vb)) return 0.0f;
    float extra = cb.size()[axis] - vb.size()[axis];
    // Nothing to scroll, and dividing by extra would be meaningless; the answer is 1 if the
    // content reaches below the view's lower edge, otherwise 0.
    if (extra <= kEpsilon) return vb.min()[axis] > cb.min()[axis] + kEpsilon ? 1.0f : 0.0f;
    return (vb.min()[axis] - cb.min()[axis]) / extra;
}

// Inverse of Normalized: for the same sizes, v = 0.5 wants the content's lower edge at 0 - 0.5 *
// 200 = -100. Values outside 0 to 1 are not limited here.
void ScrollRect::SetNormalized(int axis, float v) {
    UIRect cb, vb;
    if (!Bounds(cb, vb)) return;
    float extra = cb.size()[axis] - vb.size()[axis];
    if (extra <= kEpsilon) return;  // nothing to scroll
    float targetMin = vb.min()[axis] - v * extra;
    glm::vec2 delta(0.0f);
    delta[axis] = targetMin - cb.min()[axis];
    MoveContent(delta);
}

float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }

void ScrollRect::MoveContent(glm::vec2 viewDelta) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    // A shift this small on both axes counts as none, so a Clamp that finds the content in place
    // fires no event.
    if (!view || !c || (std::fabs(viewDelta.x) < kEpsilon && std::fabs(viewDelta.y) < kEpsilon)) return;
    const Transform& vt = view->transform();
    // Subtracting the transformed origin cancels the view's position and leaves only its rotation
    // and scale in the shift.
    glm::vec3 worldDelta = vt.TransformPoint({viewDelta.x, viewDelta.y, 0.0f}) - vt.TransformPoint(glm::vec3(0.0f));
    c->transform().SetPosition(c->transform().position() + worldDelta);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
    UIRect cb, vb;
    if (!Bounds(cb, vb)) return;
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // A locked axis keeps its position, even when the content leaves a gap there.
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float cMin = cb.min()[axis], cMax = cb.max()[axis], vMin = vb.min()[axis], vMax = vb.max()[axis];
        if (cMax - cMin < vMax - vMin) {
            // Shorter than the view: lists start at the top, rows at the left.
            delta[axis] = axis == 1 ? vMax - cMax : vMin - cMin;
        } else if (cMin > vMin) {
            delta[axis] = vMin - cMin;
        } else if (cMax < vMax) {
            delta[axis] = vMax - cMax;
        }
    }
    MoveContent(delta);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (e.button != 0 || !view || !content) return;
    // From the press point, so that the content stays under the finger (the threshold included).
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.pressEventCamera,
                                                                  dragStartLocal_))
        return;
    // The later steps measure from this point, and dragging_ is set only once both start values
    // are known.
    contentStart_ = glm::vec2(view->transform().InverseTransformPoint(content->transform().position()));
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!dragging_ || e.button != 0 || !view || !content) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera, local)) return;
    glm::vec2 move = local - dragStartLocal_;
    if (!horizontal) move.x = 0;
    if (!vertical) move.y = 0;
    glm::vec2 current = glm::vec2(view->transform().InverseTransformPoint(content->transform().position()));
    // The target is counted from the drag's start, not from the last event, so shifts cut off by
    // Clamp do not add up. With start 10, move 30 and current 25 the shift is 15.
    MoveContent(contentStart_ + move - current);
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 d = e.scrollDelta;
    if (!vertical && horizontal && d.x == 0) d.x = d.y;  // a row scrolls with the wheel too
    // The content goes against the wheel: a step of 1 at sensitivity 20 lowers it by 20 and brings
    // up what lies above.
    glm::vec2 move(horizontal ? -d.x * scrollSensitivity : 0.0f, vertical ? -d.y * scrollSensitivity : 0.0f);
    MoveContent(move);
    Clamp();
}

void ScrollRect::OnEnable() { engine().ui().NoteLayoutComponent(true); }
void ScrollRect::OnDisable() { engine().ui().NoteLayoutComponent(false); }

}  // namespace engine
