/*
 * Reads the process's resident page count from the kernel and turns it into bytes, then into text;
 * a failed read or another system gives no value rather than zero.
 */
#include "engine/platform/ProcessMemory.h"

#include <cstdio>
#include <fstream>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

std::optional<std::uint64_t> ResidentBytes() {
#if defined(__linux__)
    // Two page counts: the whole size, then the resident part.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    // 1000 resident pages of 4096 bytes give 4096000, which ResidentText shows as 3.9 MiB.
    return resident * std::uint64_t(page);
#else
    return std::nullopt;
#endif
}

std::string ResidentText() {
    std::optional<std::uint64_t> bytes = ResidentBytes();
    if (!bytes) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", double(*bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace engine
