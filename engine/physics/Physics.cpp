/*
 * Finds which volumes overlap, tells behaviours when a trigger pair starts or stops overlapping,
 * and casts rays at the same boxes. Step gathers a world box per volume, FindOverlaps fills a
 * sorted list of pairs, and Step compares it with the sorted contacts_ of the step before; Notify
 * then calls the hooks. Contacts are identified by serials that Add hands out, so a volume that
 * was removed is not confused with a later registration. Hooks may call Add and Remove through the
 * volumes they switch, which is why Notify rechecks before it touches a pointer.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Volume.h"
#include "engine/render/Ray.h"

namespace engine {

namespace {

// True when the two boxes share volume (the separating-axis test over their face normals and
// the cross products of their edges; touching counts as apart).
bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
    const glm::vec3 d = b.center - a.center;
    // The axis need not have unit length: the distance and both radii all carry the same factor.
    // scale2 is the product of the squared edge lengths, so the limit depends on the angle between
    // the edges and not on box size.
    auto separated = [&](const glm::vec3& axis, float scale2) {
        float len2 = glm::dot(axis, axis);
        if (len2 <= scale2 * 1e-10f) return false;  // (nearly) parallel edges: no axis here
        float ra = std::abs(glm::dot(a.axes[0], axis)) + std::abs(glm::dot(a.axes[1], axis)) +
                   std::abs(glm::dot(a.axes[2], axis));
        float rb = std::abs(glm::dot(b.axes[0], axis)) + std::abs(glm::dot(b.axes[1], axis)) +
                   std::abs(glm::dot(b.axes[2], axis));
        // With half edges of 0.5 and centers 1 apart along the axis, 1 >= 0.5 + 0.5 holds, so
        // boxes that touch are separated.
        return std::abs(glm::dot(d, axis)) >= ra + rb;
    };
    for (const WorldBox* box : {&a, &b}) {
        for (int i = 0; i < 3; ++i) {
            // A face normal is taken as the cross product of the two other edges, which stays
            // perpendicular to the face even if the box is skewed.
            const glm::vec3& u = box->axes[(i + 1) % 3];
            const glm::vec3& v = box->axes[(i + 2) % 3];
            if (separated(glm::cross(u, v), glm::dot(u, u) * glm::dot(v, v))) return false;
        }
    }
    for (const glm::vec3& u : a.axes)
        for (const glm::vec3& v : b.axes)
            if (separated(glm::cross(u, v), glm::dot(u, u) * glm::dot(v, v))) return false;
    return true;
}

// Half size of the world-aligned bounds. Half edges of length 1 turned 45 degrees about z give
// 0.707 + 0.707 = 1.414 in x and in y.
glm::vec3 Extent(const WorldBox& b) { return glm::abs(b.axes[0]) + glm::abs(b.axes[1]) + glm::abs(b.axes[2]); }

// Each half edge along one world axis (up to rounding, as after a half turn): then the bounds are
// the box itself and the exact test can be skipped. Most of the game's boxes are so.
bool AxisAligned(const WorldBox& b) {
    for (const glm::vec3& a : b.axes) {
        glm::vec3 m = glm::abs(a);
        // Relative to the edge's largest component, so that box size does not matter. An edge of
        // zero length has no component above the limit, and the box then goes through the exact
        // test.
        float limit = std::max(m.x, std::max(m.y, m.z)) * 1e-6f;
        if (int(m.x > limit) + int(m.y > limit) + int(m.z > limit) != 1) return false;
    }
    return true;
}

}  // namespace

struct Physics::Scratch {
    struct Item {
        Volume* volume;
        const GameObject* object;
        WorldBox box;
        glm::vec3 lo, hi;
        bool trigger;
        bool aligned;
    };
    std::vector<Item> items;
    std::vector<std::pair<float, uint32_t>> order;  // left end on the sweep axis, item
    // Indices into items, which therefore must keep its order during a sweep.
    std::vector<uint32_t> activeTriggers, activeSolids;
    std::vector<Contact> now, ended, begun;
};

Physics::Physics(Engine& engine) : engine_(engine), scratch_(std::make_unique<Scratch>()) {}
// Defined here because unique_ptr needs the complete Scratch to delete it.
Physics::~Physics() = default;

// A volume gets a new serial each time it is added, so contacts from an earlier registration can't
// match it. The slot lets Remove find it without a search.
void Physics::Add(Volume& v) {
    v.serial_ = nextSerial_++;
    v.slot_ = volumes_.size();
    volumes_.push_back(&v);
}

void Physics::Remove(Volume& v) {
    if (v.slot_ >= volumes_.size() || volumes_[v.slot_] != &v) return;
    // The last volume fills the gap, so the order of volumes_ changes: removing A from A, B, C
    // leaves C, B. The moved volume's slot has to be updated before v.slot_ is cleared, as both
    // may be the same volume.
    volumes_[v.slot_] = volumes_.back();
    volumes_[v.slot_]->slot_ = v.slot_;
    volumes_.pop_back();
    v.slot_ = SIZE_MAX;
    const uint64_t s = v.serial_;
    // Dropped without an end event; the order of the rest stays sorted.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [s](const Contact& c) { return c.first == s || c.second == s; }),
                    contacts_.end());
}

// By pointer comparison only: a volume no longer registered may be on its way out.
bool Physics::Registered(const Volume* v, uint64_t serial) const {
    // The serial is read only once the pointer is found in the list. It rules out a volume that
    // was removed and added again, or a new one at the same address.
    return std::find(volumes_.begin(), volumes_.end(), v) != volumes_.end() && v->serial_ == serial;
}

bool Physics::HasContact(uint64_t first, uint64_t second) const {
    // Null pointers will do, since contacts are ordered by serials alone. The search relies on
    // contacts_ being sorted.
    Contact key{first, second, nullptr, nullptr};
    return std::binary_search(contacts_.begin(), contacts_.end(), key);
}

bool Physics::InContact(const Volume& a, const Volume& b) const {
    if (!Registered(&a, a.serial_) || !Registered(&b, b.serial_)) return false;
    return HasContact(std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_));
}

void Physics::Step() {
    Scratch& s = *scratch_;
    s.items.clear();
    s.now.clear();
    bool anyTrigger = false;
    glm::vec3 sum(0.0f), sum2(0.0f);
    for (Volume* v : volumes_) {
        Scratch::Item item;
        // A volume that gives no box sits out this step, so contacts it had end with an event as
        // long as it is still registered.
        if (!v->ComputeWorldBox(item.box)) continue;
        glm::vec3 e = Extent(item.box);
        item.volume = v;
        item.object = &v->gameObject();
        item.lo = item.box.center - e;
        item.hi = item.box.center + e;
        item.trigger = v->isTrigger;
        item.aligned = AxisAligned(item.box);
        anyTrigger = anyTrigger || item.trigger;
        // Sums of the centers and of their squares, from which FindOverlaps gets the spread on
        // each axis.
        sum += item.box.center;
        sum2 += item.box.center * item.box.center;
        s.items.push_back(item);
    }
    // Without a trigger now stays empty, and all remaining contacts end below.
    if (anyTrigger) FindOverlaps(sum, sum2);
    if (s.now.empty() && contacts_.empty()) return;

    s.ended.clear();
    s.begun.clear();
    // Both lists must be sorted by serials. With old pairs 1-2 and 1-3 and new pairs 1-3 and 2-4,
    // 1-2 ended and 2-4 begun.
    std::set_difference(contacts_.begin(), contacts_.end(), s.now.begin(), s.now.end(), std::back_inserter(s.ended));
    std::set_difference(s.now.begin(), s.now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(s.begun));
    // Replaced before any hook runs: Notify looks pairs up here, and a Remove made by a hook has
    // to erase from the new list.
    contacts_ = s.now;
    if (s.ended.empty() && s.begun.empty()) return;
    // The hooks below may change volumes and so the lists; work on copies.
    std::vector<Contact> ended = s.ended, begun = s.begun;
    for (const Contact& c : ended) Notify(c, false);
    for (const Contact& c : begun) Notify(c, true);
}

// Broad phase: a sweep along the axis where the boxes spread most, keeping the boxes whose span
// reaches the current one; solids are only tested against triggers. Then the exact test.
void Physics::FindOverlaps(glm::vec3 sum, glm::vec3 sum2) {
    Scratch& s = *scratch_;
    const float n = float(s.items.size());
    // Variance of the centers, the mean square less the squared mean: x at 0 and 10 gives 50 - 25
    // = 25. Step calls this only with at least one item, so n is not 0.
    glm::vec3 spread = sum2 / n - (sum / n) * (sum / n);
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;

    s.order.clear();
    for (uint32_t i = 0; i < s.items.size(); ++i) s.order.emplace_back(s.items[i].lo[axis], i);
    std::sort(s.order.begin(), s.order.end());
    s.activeTriggers.clear();
    s.activeSolids.clear();

    auto test = [&](std::vector<uint32_t>& active, const Scratch::Item& b) {
        const float lo = b.lo[axis];
        for (size_t k = 0; k < active.size();) {
            const Scratch::Item& a = s.items[active[k]];
            if (a.hi[axis] <= lo) {  // ends before this one starts, and before every later one
                // k stays put, so the entry moved in from the back is looked at next. The order of
                // the active lists is free because the result is sorted at the end.
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            ++k;
            if (b.lo[other1] >= a.hi[other1] || a.lo[other1] >= b.hi[other1] || b.lo[other2] >= a.hi[other2] ||
                a.lo[other2] >= b.hi[other2])
                continue;
            // Volumes of one object never pair. For two aligned boxes the bounds checks above
            // already are the exact answer.
            if (a.object == b.object || (!(a.aligned && b.aligned) && !BoxesOverlap(a.box, b.box))) continue;
            bool aFirst = a.volume->serial_ < b.volume->serial_;
            Volume* first = aFirst ? a.volume : b.volume;
            Volume* second = aFirst ? b.volume : a.volume;
            s.now.push_back(Contact{first->serial_, second->serial_, first, second});
        }
    };
    for (const auto& [lo, index] : s.order) {
        const Scratch::Item& b = s.items[index];
        // Each pair is met once, when the later of its two boxes comes up. A solid is compared
        // with triggers only, a trigger with both lists.
        test(s.activeTriggers, b);
        if (b.trigger) {
            test(s.activeSolids, b);
            s.activeTriggers.push_back(index);
        } else {
            s.activeSolids.push_back(index);
        }
    }
    // The binary search and the set differences in Step need this order.
    std::sort(s.now.begin(), s.now.end());
}

void Physics::Notify(const Contact& c, bool begin) {
    auto stillOn = [&] {
        // An ended pair has already left contacts_, so for it both volumes must still be
        // registered under the same serials. In either case c.a and c.b are not followed unless
        // this holds.
        return begin ? HasContact(c.first, c.second) : Registered(c.a, c.first) && Registered(c.b, c.second);
    };
    const char* hook = begin ? "OnContactBegin" : "OnContactEnd";
    for (int side = 0; side < 2; ++side) {
        if (!stillOn()) return;
        Volume* self = side == 0 ? c.a : c.b;
        Volume* other = side == 0 ? c.b : c.a;
        // Collected before the calls, because a hook may change the component list. Each target is
        // checked again just before its turn.
        std::vector<Ref<Behaviour>> targets;
        for (const auto& component : self->gameObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get()); b && b->isActiveAndEnabled()) targets.emplace_back(b);
        for (const Ref<Behaviour>& t : targets) {
            if (!stillOn()) return;
            Behaviour* b = t.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            engine_.Guard(hook, *b, [&] {
                if (begin) b->OnContactBegin(*other);
                else b->OnContactEnd(*other);
            });
        }
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const {
    float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is rejected along with a zero direction or a
    // negative distance.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = ray.direction / length;
    std::optional<RaycastHit> best;
    for (Volume* v : volumes_) {
        int layer = v->gameObject().layer();
        // Checked before the shift, which is undefined for a negative count or for 32 and more.
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
        WorldBox box;
        if (!v->ComputeWorldBox(box)) continue;
        glm::mat3 m(box.axes[0], box.axes[1], box.axes[2]);
        // A box without volume has no inverse and can't be hit.
        if (std::abs(glm::determinant(m)) < 1e-30f) continue;
        glm::mat3 inv = glm::inverse(m);
        // In the box's own frame it is the cube -1..1 and the ray keeps its parameter.
        glm::vec3 o = inv * (ray.origin - box.center), d = inv * dir;
        float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0.0f;
        bool miss = false;
        for (int i = 0; i < 3 && !miss; ++i) {
            // Parallel to this pair of faces: the ray misses if it runs outside them, otherwise
            // they set no limit.
            if (std::abs(d[i]) < 1e-20f) {
                miss = std::abs(o[i]) > 1.0f;
                continue;
            }
            // For a box with half edges of 0.5 centered at z = 10 and a ray from the origin along
            // +z, o.z is -20 and d.z is 2, so it enters at 9.5 and leaves at 10.5.
            float t1 = (-1.0f - o[i]) / d[i], t2 = (1.0f - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                enterAxis = i;
                enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
            }
            exit = std::min(exit, t2);
        }
        // A negative enter means that the ray starts inside the box or that the box lies behind
        // it.
        if (miss || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) continue;
        if (best && best->distance <= enter) continue;
        glm::vec3 local(0.0f);
        local[enterAxis] = enterSign;
        RaycastHit hit;
        hit.distance = enter;
        hit.point = ray.origin + dir * enter;
        // The inverse transpose keeps the normal perpendicular to its face under uneven scale or
        // skew.
        hit.normal = glm::normalize(glm::transpose(inv) * local);
        hit.volume = v;
        hit.gameObject = &v->gameObject();
        best = hit;
    }
    return best;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::string_view layerName) const {
    int layer = engine_.layers().NameToLayer(layerName);
    if (layer < 0) {
        // insert reports true only for a new name, so each unknown name is warned about once and
        // not on every cast.
        if (unknownLayersWarned_.insert(std::string(layerName)).second)
            log::Warning("ray cast against the layer \"" + std::string(layerName) + "\", which does not exist: it hits nothing");
        return std::nullopt;
    }
    // The mask holds this one layer, so the layer left out of the default mask can be hit by
    // naming it.
    return Raycast(ray, maxDistance, 1u << layer);
}

}  // namespace engine
