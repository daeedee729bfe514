/*
 * Holds the process-wide journal that probe windows append to, and registers their type for
 * layouts.
 */
#include "ProbeWindow.h"

#include "engine/scene/ComponentRegistry.h"

namespace testing_support {

std::vector<std::string>& WindowJournal() {
    static std::vector<std::string> j;
    return j;
}

void RegisterProbeWindow() { engine::ComponentRegistry::Global().Register<ProbeWindow>("ProbeWindow"); }

}  // namespace testing_support
