// The files of the data folder (the record, its copies, the log, the device identifier), opened so
// that nothing put in their place can hold the game or turn a write elsewhere. POSIX only (the
// desktop, the phone and the browser's file system in memory).
//
// - Reads take a regular file only (a link to one is followed) and never wait on a pipe.
// - Writes never open an existing name: a new text goes to a temporary file of this writer's own
//   ("{path}.tmp-XXXXXX", created new), is flushed to the disk, then renamed over the path, so the
//   path holds either the old or the new text, and two writers never share a temporary file.
// - A file kept aside (a damaged record, the previous record) becomes a second name of the same
//   file where the file system allows, which needs no room on a full disk; else a copy.
// Failures throw std::runtime_error naming the file and the reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// Called after the temporary file is written and flushed, before it replaces the old file.
using BeforeReplaceHook = std::function<void(const std::string& tempPath)>;

void ReplaceFileAtomically(const std::string& path, const std::string& text, const BeforeReplaceHook& hook = {});

// The whole file, or nothing when it does not exist; throws when it exists but cannot be read
// or is not a regular file (a folder, a pipe, a device). At most maxBytes + 1 bytes are read, so
// that a file too long for its reader is seen to be so without all of it in memory.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = size_t(-1) - 1);

// Replaces `keptPath` in one step with what `path` holds now (`text`, written out only where the
// file system has no second names).
void KeepFileAs(const std::string& path, const std::string& keptPath, const std::string& text);

// Keeps the file beside itself as "{path}.damaged-{UTC time stamp}" (with "-2", "-3" ... added
// rather than replacing an earlier copy) and returns the copy's path. `text` is what the file
// holds. The file itself stays where it is. Throws when no copy can be made.
std::string KeepDamagedCopy(const std::string& path, const std::string& text);

// Removes the temporary files that writers of `path` left behind when they were killed. Only for
// the one game that holds the data folder: another writer's temporary file would go too.
void RemoveStaleTemporaries(const std::string& path);

// A descriptor for appending to `path` (created when missing): never a link, a pipe or anything
// but a regular file. Throws when it cannot be opened.
int OpenForAppend(const std::string& path);

}  // namespace engine
