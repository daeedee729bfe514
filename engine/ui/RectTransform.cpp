/*
 * Places a rectangle relative to its parent's through anchors, pivot and size, and writes the
 * result into the transform's local x and y. The rule kept throughout is local position =
 * reference_ + anchored position, where reference_ is the anchor point in the parent's space. When
 * a layout value changes, SyncTree recomputes the references down the subtree and shifts each
 * local position by the difference, so anchored positions survive. Until the first sync, synced_
 * is false and the local position is taken as it stands.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::RectTransform() { NoteLayoutChange(); }

void RectTransform::VisitFields(FieldVisitor& f) {
    NoteLayoutChange();
    glm::vec2 aMin = anchorMin_, aMax = anchorMax_, piv = pivot_, size = sizeDelta_;
    // Read before any value changes, as it depends on the old reference.
    glm::vec2 pos = anchoredPosition();
    f.Vec2("anchorMin", aMin);
    f.Vec2("anchorMax", aMax);
    f.Vec2("pivot", piv);
    f.Vec2("size", size);
    f.Vec2("pos", pos);
    // Set through the setters so the local position follows the new layout values.
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = piv;
    sizeDelta_ = size;
    // Must precede SetAnchoredPosition: it moves the reference to the new anchors and updates the
    // children.
    SyncTree();
    SetAnchoredPosition(pos);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Climbs all the way up without stopping at the first match, so the outermost canvas wins; it may
// be on this object. Null if there is none.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* g = &gameObject(); g; g = g->ParentObject())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

// Climbs to the topmost rectangle on each call; nothing is cached.
UIRect RectTransform::rect() const {
    RectTransform* p = parentRect();
    if (!p) return RectWithin(nullptr);
    UIRect pr = p->rect();
    return RectWithin(&pr);
}

// The origin is the pivot. In a parent 200 wide, anchors 0 to 1 and sizeDelta -20 give width 180,
// and pivot 0.5 puts the left edge at -90. Without a parent, the size is sizeDelta.
UIRect RectTransform::RectWithin(const UIRect* parent) const {
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    glm::vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
}

// For a parent 200 wide with pivot 0.5, its left edge is at -100, so anchors at 1 give 100 and
// anchors 0 to 1 with pivot 0.5 give 0.
glm::vec2 RectTransform::ComputeReference() const {
    RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    UIRect pr = p->rect();
    glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * anchorAtPivot;
}

glm::vec2 RectTransform::LocalXY() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetLocalXY(glm::vec2 p) {
    glm::vec3 lp = transform().localPosition();
    if (lp.x == p.x && lp.y == p.y) return;
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

glm::vec2 RectTransform::anchoredPosition() const {
    return LocalXY() - (synced_ ? reference_ : ComputeReference());
}

void RectTransform::Sync() { SyncTo(ComputeReference()); }

void RectTransform::SyncTo(glm::vec2 r) {
    if (!synced_) {
        // First sight: the transform's current local position stands.
        reference_ = r;
        synced_ = true;
        return;
    }
    if (r == reference_) return;
    // If the parent widens and the reference goes from 100 to 150, a local x of 90 becomes 140 and
    // the anchored x stays -10.
    SetLocalXY(LocalXY() + (r - reference_));
    reference_ = r;
}

void RectTransform::SyncChildren() {
    for (Transform* c : transform().children())
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) rt->SyncTree();
}

void RectTransform::SyncTree() {
    RectTransform* p = parentRect();
    if (!p) return SyncWithin(nullptr);
    UIRect pr = p->rect();
    SyncWithin(&pr);
}

// Hands each rectangle down to the children, so a subtree is updated without every node climbing
// to the root again.
void RectTransform::SyncWithin(const UIRect* parent) {
    // As ComputeReference, from the parent's rectangle at hand (positions do not change sizes).
    glm::vec2 reference(0.0f);
    if (parent) reference = parent->min() + parent->size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    SyncTo(reference);
    UIRect mine = RectWithin(parent);
    for (Transform* c : transform().children())
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) rt->SyncWithin(&mine);
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Sync();
    SetLocalXY(reference_ + p);
}

// Sync runs before the change to fix the reference under the old anchors. Otherwise an object not
// yet synced would take its first reference from the new ones, and its anchored position would
// change. The other layout setters rely on the same order.
void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    NoteLayoutChange();
    Sync();
    anchorMin_ = v;
    SyncTree();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    NoteLayoutChange();
    Sync();
    anchorMax_ = v;
    SyncTree();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    NoteLayoutChange();
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTree();
}

// The anchored position is kept, so the rectangle shifts around its pivot point, and the children
// follow its new lower corner.
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    NoteLayoutChange();
    Sync();
    pivot_ = v;
    SyncTree();
}

// This object's own reference does not depend on sizeDelta; the tree sync is for its children.
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    NoteLayoutChange();
    Sync();
    sizeDelta_ = v;
    SyncTree();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    NoteLayoutChange();
    glm::vec2 delta = v - offsetMin();
    glm::vec2 pos = anchoredPosition();
    Sync();
    sizeDelta_ -= delta;
    SyncTree();
    SetAnchoredPosition(pos + delta * (glm::vec2(1.0f) - pivot_));
}

// The mirror case: the size grows by delta and the position moves by delta * pivot, which holds
// the lower-left corner still.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    NoteLayoutChange();
    glm::vec2 delta = v - offsetMax();
    glm::vec2 pos = anchoredPosition();
    Sync();
    sizeDelta_ += delta;
    SyncTree();
    SetAnchoredPosition(pos + delta * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = int(axis);
    glm::vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    glm::vec2 sd = sizeDelta_;
    // Solves RectWithin for sizeDelta: a size of 200 in a parent of 300 with anchors 0 to 0.5
    // needs 50.
    sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

// Order: lower left, upper left, upper right, lower right, relative to the pivot.
void RectTransform::GetLocalCorners(glm::vec3 out[4]) const {
    UIRect r = rect();
    out[0] = {r.x, r.y, 0.0f};
    out[1] = {r.x, r.y + r.height, 0.0f};
    out[2] = {r.x + r.width, r.y + r.height, 0.0f};
    out[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    GetLocalCorners(out);
    const glm::mat4& m = transform().localToWorld();
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(out[i], 1.0f));
}

void RectTransform::SetAsLastSibling() { transform().SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { transform().SetAsFirstSibling(); }

void RectTransform::OnParentChanged(bool keptWorld) {
    NoteLayoutChange();
    // An object not yet synced has no old reference to subtract, so it takes this branch too.
    if (keptWorld || !synced_) {
        // The world placement stayed: the anchored position is what it now is.
        reference_ = ComputeReference();
        synced_ = true;
    } else {
        // The local layout values stay: place again from the new parent's anchors.
        glm::vec2 pos = LocalXY() - reference_;
        reference_ = ComputeReference();
        SetLocalXY(reference_ + pos);
    }
    // Needed in both cases, since a new parent can change this rectangle's size and so the
    // children's anchor points.
    SyncChildren();
}

}  // namespace engine
