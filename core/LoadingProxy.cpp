/*
 * Keeps one callback per engine and runs it on request.
 */
#include "core/LoadingProxy.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Quillon::UI {

namespace {
struct EnterLobbyStep {
    std::function<void()> step;
};
}  // namespace

void LoadingProxy::SetEnterLobby(std::function<void()> step) {
    engine::Engine::Current().ClassData<EnterLobbyStep>().step = std::move(step);
}

void LoadingProxy::EnterLobby() {
    // Runs a copy, so a step that calls SetEnterLobby does not replace the function object while
    // it is still executing.
    const std::function<void()> step = engine::Engine::Current().ClassData<EnterLobbyStep>().step;
    if (!step) {
        engine::log::Error("LoadingProxy.EnterLobby: no window manager has been started, so no window opens");
        return;
    }
    step();
}

}  // namespace Quillon::UI
