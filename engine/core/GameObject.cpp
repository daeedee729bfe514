/*
 * Implements the scene node: its active flag, its component list and the look-ups by name or tag.
 * Every way of adding a component ends in Attach, which completes the component's links and then
 * tells the engine. Searches below one object recurse through the Transform children, while the
 * static look-ups walk the loaded scenes of the current engine and so need one to exist.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    components_.reserve(4);  // the Transform and a few more, in one allocation
}

// Defined here, where Component.h is included, because deleting the owned components needs the
// complete type and the header only forward-declares it.
GameObject::~GameObject() = default;

std::string GameObject::DebugName() const {
    // Built by appending: `"'" + Path()` trips a false -Wrestrict of GCC 12 in optimised builds.
    std::string s = "'";
    s += Path();
    s += '\'';
    return s;
}

// Prepends one ancestor name per step: "TipWnd", "RootA/TipWnd", "Canvas/RootA/TipWnd". Before a
// Transform is attached the result is just the object's own name.
std::string GameObject::Path() const {
    std::string p = name_;
    for (const Transform* t = transform_ ? transform_->parent() : nullptr; t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

GameObject* GameObject::ParentObject() const {
    return transform_ && transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

// The flag is stored before the engine is told, so the engine reads the new value; setting the
// same value again sends no notification. activeInHierarchy_ is not touched here.
void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    EngineInternals::OnActiveChanged(*engine_, *this);
}

// The owner, type and key must be set before the final notification, since the engine may bring a
// behaviour to life inside that call.
void GameObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    c->gameObject_ = this;
    if (!c->type_ && type != typeid(Transform)) c->type_ = ComponentRegistry::Global().Find(type);
    if (!c->typeKey_ && c->type_) c->typeKey_ = c->type_->key;
    // Taken now because c is empty once it has been moved into the list.
    Component& ref = *c;
    if (type == typeid(Transform)) {  // Transform is final: no dynamic_cast needed
        // Throwing before the list changes leaves the existing Transform in place, and the
        // rejected component is destroyed with c.
        if (transform_) throw std::logic_error("an object has exactly one Transform");
        c->typeKey_ = &detail::kComponentTypeKey<Transform>;
        transform_ = static_cast<Transform*>(c.get());
    }
    components_.push_back(std::move(c));
    EngineInternals::OnComponentAttached(*engine_, ref);
}

Component& GameObject::AddComponentByName(std::string_view typeName) {
    const ComponentType* t = ComponentRegistry::Global().Find(typeName);
    if (!t) throw std::runtime_error("unknown component type '" + std::string(typeName) + "'");
    auto c = ComponentRegistry::Global().Create(*t);
    Component& ref = *c;
    // typeid on the reference yields the run-time class, so Attach registers the concrete type and
    // not Component.
    Attach(std::move(c), typeid(ref));
    return ref;
}

// The instance must not be null, as it is dereferenced before Attach takes ownership.
Component& GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Attach(std::move(c), typeid(ref));
    return ref;
}

// Visits this object first, then its descendants. When fn returns false the whole walk ends, which
// is how GetComponentInChildren stops at its first match.
void GameObject::ForEachInChildren(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!fn(*this)) return;
    // Depth first, in child order.
    std::function<bool(const GameObject&)> walk = [&](const GameObject& g) {
        for (Transform* c : g.transform().children()) {
            const GameObject& child = c->gameObject();
            // Skipping comes before the recursion, so an inactive child hides its entire subtree.
            if (!includeInactive && !child.activeInHierarchy_) continue;
            if (!fn(child)) return false;
            if (!walk(child)) return false;
        }
        return true;
    };
    walk(*this);
}

// A plain name matches an active object at any depth, but in a path the first segment must name a
// root: "Canvas/RootA" looks for "RootA" under a root called "Canvas". One leading slash is
// dropped, so "/Canvas" is treated as a plain name.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Current();
    std::string_view p = nameOrPath;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    GameObject* found = nullptr;
    auto slash = p.find('/');
    if (slash == std::string_view::npos) {
        e.ForEachLoadedObject([&](GameObject& g) {
            if (g.activeInHierarchy() && g.name() == p) { found = &g; return false; }
            return true;
        });
        return found;
    }
    std::string_view rootName = p.substr(0, slash), rest = p.substr(slash + 1);
    e.ForEachLoadedObject([&](GameObject& g) {
        if (!g.ParentObject() && g.name() == rootName) {
            // If the target is absent or inactive, the search goes on to other roots of the same
            // name.
            if (Transform* t = g.transform().Find(rest); t && t->gameObject().activeInHierarchy()) {
                found = &t->gameObject();
                return false;
            }
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Current().ForEachLoadedObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag() == tag) { found = &g; return false; }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachLoadedObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag() == tag) out.push_back(&g);
        return true;
    });
    return out;
}

namespace detail {
// Lets the templates in the header reach the engine without including Engine.h there.
void ForEachLoadedObject(const std::function<bool(GameObject&)>& fn) { Engine::Current().ForEachLoadedObject(fn); }
}  // namespace detail

}  // namespace engine
