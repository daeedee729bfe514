// Starting a program from a test, its output (both streams) into a file, for tests that run the
// real game or a shell around it.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// Starts words[0] (looked up on the PATH unless it names a path) with the rest as its
// arguments. Returns its process id, or -1 with the reason in `error` (an errno value).
pid_t SpawnWithOutput(const std::vector<std::string>& words, const std::string& out, int* error = nullptr);

}  // namespace testing_support
