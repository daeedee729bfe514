// Component and Behaviour: what a GameObject carries.
//
// Lifecycle of a Behaviour (written down once here and tested in tests/engine/LifecycleTest):
//   OnCreate   once, when the behaviour first sits on an active object of a live scene (at once
//              when attached or instantiated there, else when its object is first activated)
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after OnCreate)
//   OnStart    once, on the first frame after its creation in which it is enabled, before its
//              first OnFrame
//   OnFrame    every frame while enabled and active, in creation order
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed (only if OnCreate ran)
//   OnContactBegin / OnContactEnd   trigger contacts of volumes on its object
// Enabled-and-active follows the behaviour's own flag and the active flags of its object and of
// all the object's parents. Deactivating an object stops the step sequences of its behaviours.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/ComponentTypeKey.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class FieldVisitor;
class Volume;
class Behaviour;
class Sequence;
struct ComponentType;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    std::string DebugName() const override;

    // The registered type name ("Image", "UI_TipLogic"), or the C++ name if unregistered.
    std::string TypeName() const;
    const ComponentType* type() const { return type_; }

    template <class T> T* GetComponent() const;

    // True when this component's class is exactly T (not a subclass of it).
    template <class T>
    bool IsExactly() const {
        if (typeKey_) return typeKey_ == &detail::kComponentTypeKey<T>;
        return typeid(*this) == typeid(T);  // made outside AddComponent and the registry
    }

    // Lists every field that scenes and templates may set, and that Instantiate copies.
    virtual void VisitFields(FieldVisitor&) {}

    // Called when the object's parent changes; keptWorld tells whether the world placement stayed.
    virtual void OnParentChanged(bool /*keptWorld*/) {}

    // This component as a Behaviour, or null. The engine's loops test this instead of a
    // dynamic_cast, which compares class names along the whole hierarchy.
    Behaviour* asBehaviour() const { return behaviour_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    const char* typeKey_ = nullptr;  // &detail::kComponentTypeKey<exact class>, when known
    Behaviour* behaviour_ = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True while OnEnable has run without a matching OnDisable.
    bool isActiveAndEnabled() const { return live_; }

    // Calls op after `delay` seconds of scaled game time. Never cancelled; dropped if this
    // behaviour is destroyed first. `name` is the operation's name, kept for the log.
    void Invoke(std::string name, float delay, std::function<void()> op);

    // Runs the sequence at once up to its first wait; it is resumed by the frame loop and stops
    // when this behaviour is destroyed or its object deactivated.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

protected:
    Behaviour() { behaviour_ = this; }
    // For a behaviour that starts switched off unless a document or the game switches it on.
    explicit Behaviour(bool enabledAtFirst) : enabled_(enabledAtFirst) { behaviour_ = this; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin(Volume& /*other*/) {}
    virtual void OnContactEnd(Volume& /*other*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class Physics;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool pendingStart_ = false;
    uint64_t createdFrame_ = 0;
    size_t updateIndex_ = SIZE_MAX;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
