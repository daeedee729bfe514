/*
 * Keeps each object's placement relative to its parent and derives world values from the parent
 * chain. Setters change the local values and mark the subtree dirty; localToWorld rebuilds and
 * caches a matrix when it is next read. World setters convert into the parent's space and end in
 * the local setters. Reparenting also keeps the child lists, the scene's root list and the
 * engine's and components' notifications in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& e) {
    glm::vec3 r = glm::radians(e);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, which gives the order z, x, y.
    return qy * qx * qz;
}

namespace {
// Brings an angle into 0 to 360, with 360 excluded: -90 becomes 270. Values within rounding of a
// full turn, such as 359.99995, become 0.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9999f) w = 0.0f;
    return w;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int r, int c) { return m[c][r]; };
    // In the product y * x * z this element is minus the sine of x. Rounding can push it just past
    // 1, where asin would return NaN, hence the clamp.
    float sx = -R(1, 2);
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x at about 90 degrees up or down, y and z turn about the same axis and cannot be
        // told apart, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    // A dirty transform has only dirty descendants: reading a child's world cleans its parents.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

namespace {
// Bit for bit, so that a -0 or a NaN is stored just as before.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

// Animations set every animated transform every frame, mostly to what it already holds: an
// unchanged value leaves the world placements of the whole subtree as they are.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    // Compared after normalising, because the stored rotation is normalised too; a scaled copy of
    // the same rotation may then count as unchanged.
    if (SameBits(n, localRotation_)) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // translate * rotate * scale, composed directly.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                              glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
        // Reading the parent's matrix cleans the whole chain above first. This keeps the rule that
        // MarkDirty's early return relies on: a clean transform has no dirty ancestor.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_) SetLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)));
    else SetLocalPosition(p);
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for the local rotation, so scale plays no part.
    if (parent_) SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    else SetLocalRotation(q);
}

// Multiplies the scales axis by axis and ignores rotations in between: a parent at (2, 1, 1) and a
// child at (3, 1, 1) give (6, 1, 1).
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Translate(const glm::vec3& v, Space space) {
    // TransformDirection only rotates, so the distance moved is the length of v in world units
    // whatever the scale.
    if (space == Space::Self) SetPosition(position() + TransformDirection(v));
    else SetPosition(position() + v);
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat delta = EulerToQuat(euler);
    // A delta on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * delta);
    else SetRotation(delta * rotation());
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself. SetParent uses that to
    // refuse both itself and its descendants, since a cycle would make walks up the parents
    // endless.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParentList() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else if (Scene* s = gameObject().scene()) {
        s->RemoveRoot(&gameObject());
    }
}

void Transform::SetParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    if (p && p->IsChildOf(*this))
        throw std::invalid_argument("cannot put '" + gameObject().name() + "' under itself or its own child");
    glm::vec3 wp(0.0f), ws(1.0f);
    glm::quat wr(1.0f, 0.0f, 0.0f, 0.0f);
    // These must be read before parent_ changes, as they are computed through the old parent.
    if (keepWorld) {  // only then are the world values needed (copies are placed keeping local ones)
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    DetachFromParentList();
    parent_ = p;
    // A null parent leaves the object in its present scene, as a root.
    Scene* scene = p ? p->gameObject().scene() : gameObject().scene();
    if (p) p->children_.push_back(this);
    else if (scene) scene->AddRoot(&gameObject());
    if (keepWorld) {
        if (p) {
            // The fields are written directly, and the single MarkDirty below covers all three.
            localPosition_ = glm::vec3(p->worldToLocal() * glm::vec4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            glm::vec3 ps = p->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
            // parent's scale is 0, the world value is kept instead of dividing by zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    EngineInternals::OnParentChanged(gameObject().engine(), gameObject(), scene);
    for (auto& c : gameObject().components()) c->OnParentChanged(keepWorld);
}

// Goes down one level per name, taking the first child that matches: "a/b" looks for "a" among the
// direct children, then "b" under it. It does not go back to try a second child of the same name.
// An empty path gives this transform; a trailing slash asks for a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    if (path.empty()) return const_cast<Transform*>(this);
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A root is looked up in its scene's root list; one without a scene gets 0.
size_t Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (!parent_) {
        if (Scene* s = gameObject().scene()) {
            auto& roots = s->roots();
            return size_t(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
        }
        return 0;
    }
    return size_t(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;  // root order is the scene's load order
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The index counts places after this child has been taken out: moving A to 1 in A, B, C gives
    // B, A, C. Larger values are cut to the end, which SetAsLastSibling relies on.
    if (index > v.size()) index = v.size();
    v.insert(v.begin() + long(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
