// FolderLock: one game per data folder. An advisory lock (flock) on a lock file in the folder,
// held from Take until the lock is destroyed or the process ends (a killed game lets go at once).
// The browser's page is one game already: there the lock is always held.
#pragma once

#include <string>

namespace engine {

class FolderLock {
public:
    enum class State {
        Held,         // this game alone plays on the folder
        TakenByAnother,  // another running game holds it
        Unavailable,  // no lock to be had (a folder that cannot be written, a file system without locks)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries the lock on `lockFile` without waiting; `why` says what stands in the way.
    State Take(const std::string& lockFile);
    State state() const { return state_; }
    const std::string& why() const { return why_; }
    const std::string& file() const { return file_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_ = "not taken";
    std::string file_;
};

}  // namespace engine
