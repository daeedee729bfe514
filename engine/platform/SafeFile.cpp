#include "engine/platform/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

const char* KindOf(mode_t mode) {
    return S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a pipe" : S_ISLNK(mode) ? "a link" : "a special file";
}

void WriteAll(int fd, const std::string& path, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot write", path, errno);
        done += size_t(n);
    }
}

// Creates a new file of this writer's own beside `path` ("{path}{suffix}XXXXXX"), writes the text
// and flushes it to the disk; returns its name. Nothing is left behind when it fails.
std::string WriteNewFile(const std::string& path, const char* suffix, const std::string& text) {
    std::vector<char> name(path.begin(), path.end());
    name.insert(name.end(), suffix, suffix + std::strlen(suffix));
    for (char c : std::string("XXXXXX")) name.push_back(c);
    name.push_back('\0');
    // Created new (O_EXCL), so whatever already has a name here is never opened.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) Fail("cannot create a file beside", path, errno);
    const std::string temp = name.data();
    try {
        ::fchmod(fd, 0644);
        WriteAll(fd, temp, text);
        if (::fsync(fd) != 0) Fail("cannot flush", temp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot close", temp, error);
    }
    return temp;
}

void RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    const int error = errno;
    ::unlink(from.c_str());
    Fail("cannot replace", to, error);
}

// Makes the renames themselves durable; a folder that cannot be synced is no reason to fail.
void SyncFolder(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the file at `source` a second name of this writer's own ("{prefix}XXXXXX"); empty when
// the file system has no second names (or the file is gone).
std::string SecondName(const std::string& source, const std::string& prefix) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = prefix;
        unsigned value = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr)) * 40503u ^ ++counter * 7919u;
        for (int i = 0; i < 6; ++i, value /= 36) name += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
        if (::link(source.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) return "";
    }
    return "";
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
    const std::string temp = WriteNewFile(path, ".tmp-", text);
    if (hook) {
        try {
            hook(temp);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    RenameOver(temp, path);
    SyncFolder(path);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    // Without O_NONBLOCK a pipe put in the file's place would hold the open (and the game) forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("cannot look at", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error(path + " is not a regular file but " + std::string(KindOf(info.st_mode)));
    }
    std::string text;
    char buffer[1 << 16];
    while (text.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - text.size()));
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
    return text;
}

void KeepFileAs(const std::string& path, const std::string& keptPath, const std::string& text) {
    const std::string second = SecondName(path, keptPath + ".tmp-");
    RenameOver(second.empty() ? WriteNewFile(keptPath, ".tmp-", text) : second, keptPath);
}

std::string KeepDamagedCopy(const std::string& path, const std::string& text) {
    const std::string base = path + ".damaged-" + UtcStamp();
    std::string copy = base;
    for (int n = 2;; ++n) {
        // A second name needs no room, so a copy is kept on a full disk too.
        if (::link(path.c_str(), copy.c_str()) == 0) return copy;
        if (errno != EEXIST) break;
        copy = base + "-" + std::to_string(n);
    }
    const int linkError = errno;
    struct stat info {};
    for (int n = 2;; ++n) {
        if (::lstat(copy.c_str(), &info) != 0) break;
        copy = base + "-" + std::to_string(n);
    }
    try {
        const std::string temp = WriteNewFile(copy, ".tmp-", text);
        // link then unlink, never rename: an earlier copy of the same name is never replaced.
        // Where the file system has no second names at all (a browser's), the name was just
        // found free and only the game holding the folder's lock writes here: rename is safe.
        const bool linked = ::link(temp.c_str(), copy.c_str()) == 0;
        const int error = errno;
        const bool renamed = !linked && error != EEXIST && error == linkError && ::lstat(copy.c_str(), &info) != 0 &&
                             ::rename(temp.c_str(), copy.c_str()) == 0;
        if (!linked && !renamed) {
            ::unlink(temp.c_str());
            Fail("cannot name", copy, error);
        }
        if (linked) ::unlink(temp.c_str());
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot keep a copy of " + path + " (" + std::strerror(linkError) + "; " + e.what() + ")");
    }
    return copy;
}

void RemoveStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    const std::string folder = file.parent_path().empty() ? "." : file.parent_path().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) stale.push_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

int OpenForAppend(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == ELOOP) throw std::runtime_error(path + " is a link, which the game does not write through");
        if (errno == ENXIO) throw std::runtime_error(path + " is not a regular file but a pipe");
        Fail("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        throw std::runtime_error(path + " is not a regular file but " + std::string(KindOf(mode)));
    }
    // Only a pipe would ever block; a regular file takes writes as before.
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    return fd;
}

}  // namespace engine
