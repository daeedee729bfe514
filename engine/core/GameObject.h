// GameObject: a named node of a scene with a Transform and a list of components.
//
// Objects are owned by the engine; hold them through Ref<GameObject>. Creating one puts it at the
// root of the active scene. Look-ups (Find, FindWithTag, FindObjectOfType) search the loaded
// scenes and see active objects only; Transform::Find sees inactive children too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentTypeKey.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Engine;

class GameObject : public Object {
public:
    // Makes a new active object at the root of the active scene of the current engine.
    static GameObject& Create(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    std::string DebugName() const override;
    // "Canvas/RootA/TipWnd": names from the scene root.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->typeKey_ = &detail::kComponentTypeKey<T>;
        T& ref = *c;
        Attach(std::move(c), typeid(T));
        return ref;
    }
    // Adds a component by its registered type name; throws if the name is unknown.
    Component& AddComponentByName(std::string_view typeName);
    // Adds a component made elsewhere (document readers, copies).
    Component& AddComponentInstance(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = As<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = As<T>(c.get())) out.push_back(p);
        return out;
    }
    // Depth first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* ParentObject() const;

    // Look-ups over the loaded scenes (active objects only).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    GameObject(Engine& engine, std::string name);
    // A final class is matched by its exact type, which is much cheaper than a dynamic_cast.
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>) return c->template IsExactly<T>() ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> c, const std::type_info& type);
    void ForEachInChildren(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t poolIndex_ = 0;
    bool destroyPending_ = false;
};

// Every behaviour of type T on active objects of the loaded scenes, in scene order.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren(includeInactive, [&](const GameObject& g) {
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInChildren(includeInactive, [&](const GameObject& g) {
        for (auto* c : g.GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (auto* c = g->GetComponent<T>()) return c;
    return nullptr;
}

namespace detail {
void ForEachLoadedObject(const std::function<bool(GameObject&)>& fn);
}

template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::ForEachLoadedObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return true;
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    detail::ForEachLoadedObject([&](GameObject& g) {
        if (g.activeInHierarchy())
            for (auto* c : g.GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace engine
