/*
 * One State per engine, held through ClassData, backs these calls, so the raised flag and the
 * played press outlast the window that set them until End resets both.
 */
#include "press/WonLevel.h"

#include "data/UserManager.h"
#include "engine/core/Engine.h"

namespace Quillon::Logic {

namespace {
struct State {
    bool raised = false;
    int playedPunchId = 0;  // 0: no win under way
};
State& Current() { return engine::Engine::Current().ClassData<State>(); }
}  // namespace

void WonLevel::KeepPlayedPress(int punchId) { Current().playedPunchId = punchId; }

int WonLevel::PlayedPress() {
    int played = Current().playedPunchId;
    return played != 0 ? played : Core::UserManager::Instance().Owner().usedPunchId;
}

void WonLevel::RaiseLevel() {
    auto& users = Core::UserManager::Instance();
    users.Owner().Level += 1;
    users.MaybeChanged();
    Current().raised = true;
}

// Reading clears the flag: after one RaiseLevel the first call returns true and a second returns
// false.
bool WonLevel::TakeRaised() {
    bool raised = Current().raised;
    Current().raised = false;
    return raised;
}

void WonLevel::End() { Current() = State{}; }

}  // namespace Quillon::Logic
