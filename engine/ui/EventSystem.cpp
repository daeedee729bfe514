/*
 * Keeps the enabled event systems of each engine in a list and tracks the object each one has
 * selected. Enabling appends to the list, so its last entry is the current system. Disabling
 * removes the entry first and then clears the selection.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

namespace {
struct EventSystemRegistry {
    std::vector<EventSystem*> live;  // in the order they were enabled
};
}  // namespace

void EventSystem::OnEnable() { engine().ClassData<EventSystemRegistry>().live.push_back(this); }

void EventSystem::OnDisable() {
    auto& v = engine().ClassData<EventSystemRegistry>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    SetSelectedGameObject(nullptr);
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    auto& v = e->ClassData<EventSystemRegistry>().live;
    return v.empty() ? nullptr : v.back();
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
    if (selected_.get() == g) return;
    Ref<GameObject> old = selected_;
    // Stored before either handler runs, so a handler asking for the selected object gets the new
    // one.
    selected_ = Ref<GameObject>(g);
    if (GameObject* o = old.get()) detail::ExecuteOn<DeselectHandler>(o, "OnDeselect", [](DeselectHandler& h) { h.OnDeselect(); });
    if (g) detail::ExecuteOn<SelectHandler>(g, "OnSelect", [](SelectHandler& h) { h.OnSelect(); });
}

}  // namespace engine
