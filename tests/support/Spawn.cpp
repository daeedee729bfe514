/*
 * Launches a child with posix_spawnp and returns without waiting for it, so reaping the process is
 * left to the caller.
 */
#include "support/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

pid_t SpawnWithOutput(const std::vector<std::string>& words, const std::string& out, int* error) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added: 1 is open by now, so 2 shares its file offset and neither
    // stream overwrites the other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error) *error = failed;
    return failed == 0 ? pid : -1;
}

}  // namespace testing_support
