// ProxyBase: SingletonForMono for the per-window proxies, which also get Ready() when the
// behaviour is created (inside Instance(), before the slot holds it) and OnClear() when it is
// destroyed. A made object is named "{type}(ProxyBase)"; a found one logs "[ProxyBase] Using
// instance already created: " and its object's name. Ready() must not read Instance() of its own
// class: the slot is still empty then, so the search finds the half-made proxy.
#pragma once

#include "core/SceneServiceSlot.h"
#include "engine/core/Component.h"

template <class T>
class ProxyBase : public engine::Behaviour {
public:
    static T& Instance() { return Quillon::Core::detail::SceneServiceInstance<T>("ProxyBase"); }

    // Destroys the instance behaviour at once (its object stays) and clears the slot.
    void DeleteInstance() { Quillon::Core::detail::DeleteSceneServiceInstance<T>(); }

    virtual void Startup() {}
    // Clears the slot if it holds this object; nothing in the game calls it.
    virtual void OnDestory() { Quillon::Core::detail::ClearSceneServiceInstanceIf<T>(static_cast<const T*>(this)); }
    virtual void Ready() {}
    virtual void OnClear() {}

protected:
    // The hooks are Ready and OnClear; proxies do not override the engine's creation hooks.
    void OnCreate() final { Ready(); }
    void OnDestroy() final { OnClear(); }
};
