// Singleton: the base of a plain service object (the bus, the shared round state, the tables),
// reached through T::Instance() and created on first use with T's parameterless constructor.
// Each T has its own instance slot and re-entrant lock, kept per engine (Engine::ClassData), so
// every engine, and so every test, starts without instances. DeleteInstance() clears the slot;
// the old object stays alive until the engine goes, so references that callers hold stay valid.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The one instance, made on first access. An exception from T's constructor leaves the slot
    // as it was, releases the lock and reaches the caller.
    static T& Instance() {
        Slot& slot = engine::Engine::Current().ClassData<Slot>();
        std::lock_guard<std::recursive_mutex> lock(slot.mLock);
        if (!slot.mInstance) slot.mInstance = std::make_shared<T>();
        return *slot.mInstance;
    }

    // Clears the slot; the next Instance() makes a fresh object.
    void DeleteInstance() {
        Slot& slot = engine::Engine::Current().ClassData<Slot>();
        std::lock_guard<std::recursive_mutex> lock(slot.mLock);
        if (slot.mInstance) slot.mRetired.push_back(std::move(slot.mInstance));
        slot.mInstance.reset();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Slot {
        std::recursive_mutex mLock;
        std::shared_ptr<T> mInstance;
        std::vector<std::shared_ptr<T>> mRetired;  // deleted instances, kept for their holders
    };
};
