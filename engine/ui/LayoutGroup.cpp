/*
 * Stacks active children from top to bottom inside a rectangle and can size that rectangle to fit
 * them. Fitting has to come before arranging, because Arrange measures free space from the current
 * rectangle. Either component may be enabled first, so each one's OnEnable looks for the other and
 * runs both steps when it can. Measuring and placing share one child list, which keeps them in
 * agreement.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr std::array<const char*, 2> kFitNames = {"Unconstrained", "PreferredSize"};

// Keeps the order of the transform's children, which becomes the order from top to bottom.
// Children that are inactive or have no RectTransform are left out.
std::vector<RectTransform*> LaidOutChildren(const Transform& t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t.children())
        if (c->gameObject().activeSelf())
            if (auto* rt = c->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Puts the child's edge at `min` (from the parent rectangle's lower edge) with `size`, along
// one axis, keeping its anchors.
void PlaceAlong(RectTransform& child, int axis, float min, float size, float parentSize) {
    glm::vec2 aMin = child.anchorMin(), aMax = child.anchorMax(), pivot = child.pivot();
    glm::vec2 sd = child.sizeDelta();
    // Inverts size = parentSize * anchor span + sizeDelta. With a parent of 200, anchors 0 to 1
    // and a wanted size of 150, sizeDelta is -50.
    sd[axis] = size - parentSize * (aMax[axis] - aMin[axis]);
    child.SetSizeDelta(sd);
    glm::vec2 pos = child.anchoredPosition();
    float anchorAtPivot = aMin[axis] + (aMax[axis] - aMin[axis]) * pivot[axis];
    // The pivot's distance from the parent's lower edge, less the anchor point's. Continuing with
    // min 20 and pivot 0.5: 20 + 75 - 100 = -5.
    pos[axis] = min + size * pivot[axis] - parentSize * anchorAtPivot;
    child.SetAnchoredPosition(pos);
}

}  // namespace

void VerticalLayoutGroup::VisitFields(FieldVisitor& f) {
    f.Record("padding", [&](FieldVisitor& p) {
        p.Int("left", padding.left);
        p.Int("right", padding.right);
        p.Int("top", padding.top);
        p.Int("bottom", padding.bottom);
    });
    f.Float("spacing", spacing);
    detail::EnumByName(f, "childAlignment", childAlignment, detail::kTextAlignNames);
    f.Bool("childControlWidth", childControlWidth);
}

// Spacing goes between children only: padding 10 and 10, heights 30 and 50 and spacing 5 give 105.
// With no children the padding alone remains.
float VerticalLayoutGroup::preferredHeight() const {
    auto kids = LaidOutChildren(transform());
    float h = float(padding.top + padding.bottom);
    for (RectTransform* c : kids) h += c->rect().height;
    if (kids.size() > 1) h += spacing * float(kids.size() - 1);
    return h;
}

float VerticalLayoutGroup::preferredWidth() const {
    float w = 0.0f;
    for (RectTransform* c : LaidOutChildren(transform())) w = std::max(w, c->rect().width);
    return w + float(padding.left + padding.right);
}

void VerticalLayoutGroup::Arrange() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const UIRect r = rt->rect();
    // Reads the alignment as row * 3 + column, so 7 gives row 2, column 1. Reordering TextAlign
    // would break this.
    const int row = int(childAlignment) / 3, col = int(childAlignment) % 3;
    const float free = r.height - preferredHeight();
    // Measured up from the lower edge. With height 200 and the 105 of content above, free is 95
    // and a middle row starts at 200 - 10 - 47.5 = 142.5. If the content is too tall, free is
    // negative and the list overflows.
    float top = r.height - float(padding.top) - (row == 0 ? 0.0f : row == 1 ? free * 0.5f : free);
    const float innerWidth = r.width - float(padding.left + padding.right);
    for (RectTransform* c : LaidOutChildren(transform())) {
        if (c->anchorMin().y != c->anchorMax().y) {
            // A child stretched along the list would size itself from the list: pin it to the top.
            float h = c->rect().height;
            // Closing the anchor span changes the height, so h is read beforehand and restored
            // after. In a parent of 200 with sizeDelta -20, the height of 180 would otherwise turn
            // into -20.
            c->SetAnchors({c->anchorMin().x, 1.0f}, {c->anchorMax().x, 1.0f});
            c->SetSizeWithCurrentAnchors(RectAxis::Vertical, h);
        }
        float h = c->rect().height;
        PlaceAlong(*c, 1, top - h, h, r.height);
        float w = childControlWidth ? innerWidth : c->rect().width;
        float x = float(padding.left);
        if (!childControlWidth) x += col == 0 ? 0.0f : col == 1 ? (innerWidth - w) * 0.5f : innerWidth - w;
        PlaceAlong(*c, 0, x, w, r.width);
        top -= h + spacing;
    }
}

void VerticalLayoutGroup::OnDisable() { engine().ui().NoteLayoutComponent(false); }

void VerticalLayoutGroup::OnEnable() {
    engine().ui().NoteLayoutComponent(true);
    if (auto* fitter = gameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
    Arrange();
}

void ContentSizeFitter::VisitFields(FieldVisitor& f) {
    detail::EnumByName(f, "horizontalFit", horizontalFit, kFitNames);
    detail::EnumByName(f, "verticalFit", verticalFit, kFitNames);
}

// Does nothing unless a rectangle and an enabled group sit on the same object; an Unconstrained
// axis keeps its size.
void ContentSizeFitter::Fit() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* group = gameObject().GetComponent<VerticalLayoutGroup>();
    if (!rt || !group || !group->enabled()) return;
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, group->preferredWidth());
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, group->preferredHeight());
}

void ContentSizeFitter::OnDisable() { engine().ui().NoteLayoutComponent(false); }

void ContentSizeFitter::OnEnable() {
    engine().ui().NoteLayoutComponent(true);
    Fit();
    if (auto* group = gameObject().GetComponent<VerticalLayoutGroup>(); group && group->isActiveAndEnabled())
        group->Arrange();
}

}  // namespace engine
