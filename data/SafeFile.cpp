/*
 * Writes, reads and sets aside whole files through POSIX calls and std::filesystem. Saving writes
 * and flushes a temporary file, runs the optional hook, renames the file over the target and then
 * syncs the folder; this order keeps the old text in place until the new one is complete on disk.
 * Reading returns no value for a missing file and throws for an unreadable one.
 */
#include "data/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Quillon::Core {

namespace {

// Takes the error number as an argument because a close made before the call may overwrite errno.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

void WriteAllAndSync(const std::string& path, const std::string& text) {
    // O_TRUNC lets a temporary file left by an earlier crash be reused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create", path, errno);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail("cannot write", path, error);
        }
        // write may take less than was asked, so the loop goes on from the bytes done.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("cannot flush", path, error);
    }
    if (::close(fd) != 0) Fail("cannot close", path, errno);
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the save.
void SyncFolder(const fs::path& folder) {
    // An empty folder comes from a path without a slash and stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &utc);
    return buf;
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, const std::string& text, const BeforeReplaceHook& hook) {
    const std::string temp = path + ".tmp";
    WriteAllAndSync(temp, text);
    if (hook) hook(temp);
    // Up to here the old file is untouched, so a failed write or an exception from the hook leaves
    // it as it was.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, error);
    }
    SyncFolder(fs::path(path).parent_path());
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot look for", path, errno);
    }
    // Without O_NONBLOCK a FIFO put in the file's place would hold the open (and the game) forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path, errno);
    // Checks the opened descriptor, since the path may have come to name something else after the
    // first look.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("cannot look at", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        const char* kind = S_ISDIR(info.st_mode) ? "a folder" : S_ISFIFO(info.st_mode) ? "a pipe" : "a special file";
        throw std::runtime_error(path + " is not a regular file but " + std::string(kind));
    }
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail("cannot read", path, error);
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    // An empty file gives an empty text, not a missing value.
    return text;
}

std::string KeepDamagedCopy(const std::string& path) {
    const std::string base = path + ".damaged-" + UtcStamp();
    std::string copy = base;
    std::error_code ec;
    // An existence check that fails counts as a free name and ends the loop; copy_file then
    // refuses to overwrite.
    for (int n = 2; fs::exists(copy, ec); ++n) copy = base + "-" + std::to_string(n);
    if (fs::copy_file(path, copy, fs::copy_options::none, ec)) return copy;
    // No room for a copy (a full disk): moving the file aside keeps it just as well.
    const std::string copyError = ec.message();
    fs::rename(path, copy, ec);
    if (!ec) return copy;
    throw std::runtime_error("cannot keep a copy of " + path + " (" + copyError + "; " + ec.message() + ")");
}

}  // namespace Quillon::Core
