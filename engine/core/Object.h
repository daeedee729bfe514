// Object and Ref: the base of every scene object and component, and the weak handle to one.
//
// A Ref tests absent once its target has been destroyed, even though callers still hold it; this
// is how game code keeps references between objects without owning them. Dereferencing an absent
// Ref throws MissingObjectError, which ends the engine callback under way (the engine logs it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and all Refs to it; cleared when the object is destroyed.
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

// Raised when code dereferences a Ref whose object is gone (or was never set).
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come from per-thread free lists of small blocks (they are made and dropped by the
    // hundred when models are copied in and destroyed). Over-aligned object types are not supported.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    uint64_t instanceId() const { return id_; }
    bool destroyed() const { return life_->object == nullptr; }
    virtual std::string DebugName() const;

    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    // Marks the object dead for every Ref; called by the engine when it destroys the object.
    void MarkDestroyed() { life_->object = nullptr; }
    friend class Engine;
    friend class GameObject;

private:
    std::shared_ptr<detail::Life> life_;
    uint64_t id_;
};

[[noreturn]] void ThrowMissing(const char* what);

// A weak handle: absent when empty or when the target was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.lifeBlock()), ptr_(other.raw()) {}

    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissing("the object of this reference has been destroyed or was never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { life_.reset(); ptr_ = nullptr; }

    // Identity comparison: two Refs are equal when they name the same object (or both are empty).
    template <class U>
    bool operator==(const Ref<U>& o) const { return raw() == o.raw() && (raw() == nullptr || life_ == o.lifeBlock()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    const std::shared_ptr<detail::Life>& lifeBlock() const { return life_; }
    T* raw() const { return ptr_; }

private:
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

// Casts a Ref down (dynamic_cast); absent when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
