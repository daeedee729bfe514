/*
 * Raises the owner's level and leaves a one-shot flag in the current engine's class data; reading
 * the flag clears it, so a second read gives false.
 */
#include "press/WonLevel.h"

#include "data/UserManager.h"
#include "engine/core/Engine.h"

namespace Quillon::Logic {

namespace {
struct State {
    bool raised = false;
};
State& Current() { return engine::Engine::Current().ClassData<State>(); }
}  // namespace

void WonLevel::RaiseLevel() {
    auto& users = Core::UserManager::Instance();
    users.Owner().Level += 1;
    users.MaybeChanged();
    Current().raised = true;
}

bool WonLevel::TakeRaised() {
    bool raised = Current().raised;
    Current().raised = false;
    return raised;
}

}  // namespace Quillon::Logic
