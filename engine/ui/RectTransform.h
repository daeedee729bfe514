// RectTransform: the rectangle of a user-interface element, placed by anchors in its parent's
// rectangle. The object's Transform stays the truth for position: anchoredPosition is the local
// position seen from the anchor reference point (the pivot's place inside the anchors).
//
// Notes: rectangles follow their parent at once when a setter changes a size, anchor or pivot;
// UISystem::Layout catches up with everything else (screen size). Units are canvas units.
// Limits: no rotation-aware sizing; a parent without a RectTransform counts as an empty rect.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

// A rectangle in some local space: x, y of its lower-left corner, and its size.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UIRect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    RectTransform();

    // Counts the changes that a layout pass could have work for: new rectangles (not yet placed),
    // new parents, changed anchors, pivots or sizes, canvases coming up. Every setter brings its
    // own subtree in line at once, so a pass that finds this count where it last left it has
    // nothing to move and may skip the walk.
    static uint64_t layoutChanges() { return layoutChanges_; }
    static void NoteLayoutChange() { ++layoutChanges_; }
    // Document fields: "anchorMin", "anchorMax", "pivot", "size" (sizeDelta), "pos" (anchoredPosition).
    void VisitFields(FieldVisitor& f) override;

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);

    // The pivot's offset from the anchor reference point, in the parent's units.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    // Lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    glm::vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    // Moves the lower-left corner; the upper-right one stays.
    void SetOffsetMin(glm::vec2 v);
    // Moves the upper-right corner; the lower-left one stays (size and anchoredPosition change).
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in this object's local space (the pivot at the origin).
    UIRect rect() const;
    // Sets the size along one axis, whatever the anchors (sizeDelta takes up the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Corners in world space: [0] lower-left, [1] upper-left, [2] upper-right, [3] lower-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    void GetLocalCorners(glm::vec3 out[4]) const;

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    // The root canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;

    // Drawing order among siblings: the last sibling is drawn last (on top).
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Brings this rectangle and its descendants in line with their parents (the layout pass).
    void SyncTree();

    void OnParentChanged(bool keptWorld) override;

private:
    glm::vec2 ComputeReference() const;
    glm::vec2 LocalXY() const;
    void SetLocalXY(glm::vec2 p);
    void Sync();
    void SyncChildren();
    // The layout pass from the top down: each level hands its rectangle to its children, so that
    // no rectangle is worked out again from the root for every descendant.
    void SyncWithin(const UIRect* parent);
    void SyncTo(glm::vec2 reference);
    UIRect RectWithin(const UIRect* parent) const;

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.0f};
    // The anchor reference point the local position was last placed from; anchoredPosition is
    // the local position minus this. Until the first sync, the current reference is used.
    glm::vec2 reference_{0.0f};
    bool synced_ = false;
    static inline uint64_t layoutChanges_ = 0;
};

}  // namespace engine
