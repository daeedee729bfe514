/*
 * Passes a component's lookups on to its game object, and a behaviour's timed calls, step
 * sequences and enabled changes to the engine's internals, which carry them out. The lookups need
 * an attached game object, while TypeName and DebugName also work without one.
 */
#include "engine/core/Component.h"

#include <cstdlib>
#include <cxxabi.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::name() const { return gameObject_->name(); }

std::string Component::TypeName() const {
    if (type_) return type_->name;
    // Unregistered (engine-made) types: their C++ name, readable.
    int status = 0;
    // __cxa_demangle allocates the result with malloc, hence std::free below. On failure the raw
    // type name is used, and freeing null does nothing.
    char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*this).name();
    std::free(readable);
    return name;
}

std::string Component::DebugName() const {
    return TypeName() + " on " + (gameObject_ ? gameObject_->DebugName() : std::string("(detached)"));
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, so the handler finds the new value. Setting the same value
    // again returned above and notifies nobody.
    enabled_ = on;
    EngineInternals::OnBehaviourEnabledChanged(engine(), *this);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> op) {
    EngineInternals::AddTimedCall(engine(), *this, std::move(name), delay, std::move(op));
}

void Behaviour::StartSequence(Sequence sequence) {
    Engine& e = engine();
    if (!gameObject().activeInHierarchy() || !gameObject().scene() || !gameObject().scene()->live()) {
        log::Error("a step sequence cannot start on " + DebugName() + ": its object is not active");
        return;
    }
    EngineInternals::Sequences(e).Start(*this, std::move(sequence), e.time().time(), e.frame());
}

void Behaviour::StopAllSequences() { EngineInternals::Sequences(engine()).StopOwner(*this); }

}  // namespace engine
