// Handler look-up and delivery for pointer and selection events (engine-internal).
// A handler is live while its behaviour is enabled and active (a plain component: while its
// object is active). Delivery goes through Engine::Guard, so a throwing handler is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

inline bool IsLiveHandler(const Component& c) {
    if (c.destroyed()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObject().activeInHierarchy();
}

// The nearest object, from start up through its parents, with a live handler of kind H.
template <class H>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* g = start; g; g = g->ParentObject())
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && IsLiveHandler(*c)) return g;
    return nullptr;
}

// Calls fn on every live handler of kind H on g (not its parents). Returns whether any was found.
template <class H, class Fn>
bool ExecuteOn(GameObject* g, const char* hook, Fn&& fn) {
    if (!g || g->destroyed()) return false;
    std::vector<Ref<Component>> handlers;
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get()) && IsLiveHandler(*c)) handlers.emplace_back(c.get());
    for (auto& r : handlers) {
        Component* c = r.get();
        if (!c || !IsLiveHandler(*c)) continue;
        H* h = dynamic_cast<H*>(c);
        Engine& e = c->engine();
        if (auto* b = dynamic_cast<Behaviour*>(c)) e.Guard(hook, *b, [&] { fn(*h); });
        else e.Guard(std::string(hook) + " of " + c->DebugName(), [&] { fn(*h); });
    }
    return !handlers.empty();
}

}  // namespace engine::detail
