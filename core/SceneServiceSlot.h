// The instance slot shared by SingletonForMono and ProxyBase: a service that is a behaviour on a
// scene object of its own. Instance() takes an active one from the loaded scenes, or makes an
// object "{type}({base})" that survives scene loads. A destroyed behaviour counts as absent.
#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "core/TypeName.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Quillon::Core::detail {

template <class T>
struct SceneServiceSlot {
    std::recursive_mutex mLock;
    engine::Ref<T> mInstance;
};

// Logs "[{base}] Using instance already created: {object name}" at error level.
void LogUsingExistingInstance(const char* baseName, const engine::GameObject& found);

template <class T>
SceneServiceSlot<T>& ServiceSlot() {
    return engine::Engine::Current().ClassData<SceneServiceSlot<T>>();
}

template <class T>
T& SceneServiceInstance(const char* baseName) {
    SceneServiceSlot<T>& slot = ServiceSlot<T>();
    std::lock_guard<std::recursive_mutex> lock(slot.mLock);
    if (!slot.mInstance) {
        slot.mInstance = engine::FindObjectOfType<T>();
        if (!slot.mInstance) {
            // The behaviour's creation hooks (a proxy's Ready) run inside AddComponent, before
            // the slot holds it.
            engine::GameObject& holder =
                engine::GameObject::Create(DottedTypeName(typeid(T)) + "(" + baseName + ")");
            T& made = holder.AddComponent<T>();
            slot.mInstance = &made;
            engine::DontDestroyOnLoad(holder);
        } else {
            LogUsingExistingInstance(baseName, slot.mInstance->gameObject());
        }
    }
    return *slot.mInstance;
}

template <class T>
void DeleteSceneServiceInstance() {
    SceneServiceSlot<T>& slot = ServiceSlot<T>();
    std::lock_guard<std::recursive_mutex> lock(slot.mLock);
    if (T* current = slot.mInstance.get()) engine::Engine::Current().DestroyImmediate(current);
    slot.mInstance.reset();
}

template <class T>
void ClearSceneServiceInstanceIf(const T* self) {
    SceneServiceSlot<T>& slot = ServiceSlot<T>();
    std::lock_guard<std::recursive_mutex> lock(slot.mLock);
    if (slot.mInstance.get() == self) slot.mInstance.reset();
}

}  // namespace Quillon::Core::detail
