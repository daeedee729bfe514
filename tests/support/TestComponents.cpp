/*
 * Holds the one journal the test behaviours append to, and registers those behaviours under the
 * type names that documents use.
 */
#include "support/TestComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

void RegisterTestComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Recorder>("Recorder");
    r.Register<Sample>("Sample");
    r.Register<Dormant>("Dormant");
}

}  // namespace testing_support
