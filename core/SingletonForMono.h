// SingletonForMono: the base of a service that is a behaviour on a scene object (window manager,
// player record, scene and asset loaders, board tally, the two scene controllers). T::Instance()
// takes an active T from the loaded scenes (logging "[SingletonForMono] Using instance already
// created: " and its object's name), or makes the object "Quillon.Core.UIManager(SingletonForMono)"
// (the type's dotted name) that survives scene loads. Startup() is never called by Instance().
#pragma once

#include "core/SceneServiceSlot.h"
#include "engine/core/Component.h"

namespace Quillon::Core {

template <class T>
class SingletonForMono : public engine::Behaviour {
public:
    static T& Instance() { return detail::SceneServiceInstance<T>("SingletonForMono"); }

    // Destroys the instance behaviour at once (its object stays) and clears the slot.
    void DeleteInstance() { detail::DeleteSceneServiceInstance<T>(); }

    // Clears the slot if it holds this object. Nothing in the game calls it (the name is the
    // game's own spelling).
    virtual void OnDestory() { detail::ClearSceneServiceInstanceIf<T>(static_cast<const T*>(this)); }

    // The service's one-time set-up; the caller that needs it calls it once.
    virtual void Startup() {}
};

}  // namespace Quillon::Core
