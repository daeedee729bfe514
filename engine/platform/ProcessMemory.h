// ProcessMemory: how much memory the running process holds resident, for figures in the log
// (long runs check that it stays flat). Read from /proc/self/statm where there is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Resident bytes of this process, absent where the system does not say.
std::optional<std::uint64_t> ResidentBytes();

// "45.3 MiB", or "n/a" where the system does not say.
std::string ResidentText();

}  // namespace engine
