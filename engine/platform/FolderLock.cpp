/*
 * Takes an exclusive flock without waiting and keeps the descriptor open for as long as the lock
 * is wanted, since closing it lets the lock go. Each outcome of Take sets the state and its reason
 * together, and a failed one leaves fd_ at -1. In a browser build no file is opened and the state
 * is Held at once.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::State FolderLock::Take(const std::string& lockFile) {
    file_ = lockFile;
#ifdef __EMSCRIPTEN__
    why_.clear();
    return state_ = State::Held;
#else
    // The lock file is never written, only locked: a link or a pipe in its place is refused.
    fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        why_ = std::string("cannot open the lock file: ") + std::strerror(errno);
        return state_ = State::Unavailable;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        why_ = "the lock file is not a regular file";
        return state_ = State::Unavailable;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        why_.clear();
        return state_ = State::Held;
    }
    // Saved before close, which may overwrite errno; the choice between TakenByAnother and
    // Unavailable rests on it.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        why_ = "another game holds the lock";
        return state_ = State::TakenByAnother;
    }
    why_ = std::string("the folder's file system has no locks: ") + std::strerror(error);
    return state_ = State::Unavailable;
#endif
}

}  // namespace engine
