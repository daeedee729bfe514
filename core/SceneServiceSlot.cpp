/*
 * Holds the logging call apart from the slot templates, whose header then needs no log include.
 */
#include "core/SceneServiceSlot.h"

#include "engine/core/Log.h"

namespace Quillon::Core::detail {

void LogUsingExistingInstance(const char* baseName, const engine::GameObject& found) {
    engine::log::Error(std::string("[") + baseName + "] Using instance already created: " + found.name());
}

}  // namespace Quillon::Core::detail
