/*
 * Keeps the first start-up fault in the current engine's class data, so each engine has its own:
 * reporting stores and logs it once, and the query also works with no engine, answering null.
 */
#include "core/CannotStart.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Quillon::Core {

namespace {
struct CannotStart {
    std::optional<std::string> reason;
};
CannotStart& State() { return engine::Engine::Current().ClassData<CannotStart>(); }
}  // namespace

void ReportCannotStart(const std::string& what) {
    CannotStart& s = State();
    if (s.reason) return;  // what follows from the first fault says nothing new
    s.reason = what;
    engine::log::Error("the game cannot start: " + what);
}

const std::string* CannotStartReason() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    const CannotStart& s = e->ClassData<CannotStart>();
    // Points at the stored text itself, not a copy.
    return s.reason ? &*s.reason : nullptr;
}

}  // namespace Quillon::Core
