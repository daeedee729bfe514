// Whole-file writes that a crash cannot tear, and keeping a damaged file aside. POSIX only (the
// desktop and the phone): the new text goes to "{path}.tmp" in the same folder, is flushed to the
// disk, then renamed over the old file, so the path holds either the old or the new text.
// Failures throw std::runtime_error naming the file and the reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Quillon::Core {

// Called after the temporary file is written and flushed, before it replaces the old file.
using BeforeReplaceHook = std::function<void(const std::string& tempPath)>;

void ReplaceFileAtomically(const std::string& path, const std::string& text, const BeforeReplaceHook& hook = {});

// The whole file, or nothing when it does not exist; throws when it exists but cannot be read
// or is not a regular file (a folder, a pipe: never waited on).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Copies the file beside itself as "{path}.damaged-{UTC time stamp}" (with "-2", "-3" ... added
// rather than replacing an earlier copy) and returns the copy's path. Throws when neither a copy
// nor a rename is possible.
std::string KeepDamagedCopy(const std::string& path);

}  // namespace Quillon::Core
