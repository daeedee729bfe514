/*
 * Sends each line to an in-memory capture first and then through one spdlog logger to the console
 * sink and, while a file is open, to a file sink. All of it hangs on a single state object made at
 * first use, so logging works before OpenFile and after CloseFile. The file sink counts the bytes
 * it writes, turns the files when the next line would pass the limit, and shuts itself down on the
 * first failure. Console level changes touch the console sink alone, so the file and the capture
 * still get each line.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/SafeFile.h"

namespace engine::log {

namespace {

// The log file: "{name}.log", turned into "{name}.1.log" ... "{name}.{keep}.log" at `limit` bytes.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    FileSink(std::string dir, std::string fileName, size_t limit, int keep, bool rotate)
        : dir_(std::move(dir)), fileName_(std::move(fileName)), limit_(limit), keep_(keep), rotate_(rotate) {
        fd_ = OpenForAppend(Name(0));
        // Bytes left by an earlier run count toward the limit, so a file that is nearly full on
        // opening turns soon after.
        struct stat info {};
        if (::fstat(fd_, &info) == 0) size_ = size_t(info.st_size);
    }
    ~FileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (fd_ < 0) return;
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // An empty file is never turned: a single line longer than the limit is written whole,
        // past it.
        if (rotate_ && size_ > 0 && size_ + line.size() > limit_) Turn();
        // Turn leaves no descriptor when the new file could not be opened.
        if (fd_ < 0) return;
        size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write of zero bytes sets no errno, so EIO stands in as the reason.
            if (n <= 0) return GoQuiet(std::strerror(n < 0 ? errno : EIO));
            done += size_t(n);
        }
        size_ += line.size();
    }
    // Every line reaches the kernel as it is written.
    void flush_() override {}

private:
    // The number goes before the extension: "game.log" with n = 2 gives "game.2.log", and a name
    // without a dot, "game", gives "game.2".
    std::string Name(int n) const {
        if (n == 0) return dir_ + "/" + fileName_;
        const auto dot = fileName_.rfind('.');
        const std::string stem = dot == std::string::npos ? fileName_ : fileName_.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : fileName_.substr(dot);
        return dir_ + "/" + stem + "." + std::to_string(n) + ext;
    }
    void Turn() {
        ::close(fd_);
        // Cleared before reopening, so that GoQuiet does not close the same descriptor twice if
        // the opening throws.
        fd_ = -1;
        // Goes from the oldest down, so no file is overwritten before it has moved. With keep_ =
        // 3, 2 replaces 3, 1 becomes 2, and the current file becomes 1.
        for (int n = keep_; n > 0; --n) ::rename(Name(n - 1).c_str(), Name(n).c_str());
        try {
            fd_ = OpenForAppend(Name(0));
            size_ = 0;
        } catch (const std::exception& e) {
            GoQuiet(e.what());
        }
    }
    // Said once on the standard error: the player's console is the one place left.
    void GoQuiet(const std::string& why) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        std::fprintf(stderr, "the log file %s cannot be written (%s); the log goes on on the console only\n",
                     Name(0).c_str(), why.c_str());
    }

    std::string dir_, fileName_;
    size_t limit_;
    int keep_;
    bool rotate_;
    int fd_ = -1;
    size_t size_ = 0;
};

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::vector<LogLine> captured;
    std::mutex mutex;

    State() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        logger = std::make_shared<spdlog::logger>("engine", console);
        // The logger lets everything through; each sink filters by its own level.
        logger->set_level(spdlog::level::trace);
        console->set_level(spdlog::level::info);
    }
};

State& S() {
    static State s;
    return s;
}

void Write(LogLevel level, std::string_view text) {
    State& s = S();
    {
        // Held for the capture only; the sinks do their own locking.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.captured.push_back(LogLine{level, std::string(text)});
    }
    auto lvl = level == LogLevel::Info ? spdlog::level::info
             : level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::err;
    // The text is passed as an argument, so braces in it are not read as placeholders.
    s.logger->log(lvl, "{}", text);
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    return l == LogLevel::Info ? spdlog::level::info : l == LogLevel::Warning ? spdlog::level::warn : spdlog::level::err;
}

}  // namespace

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetConsoleLevel(LogLevel level) { S().console->set_level(ToSpd(level)); }
void SetConsoleEnabled(bool on) { S().console->set_level(on ? spdlog::level::info : spdlog::level::off); }

void OpenFile(const std::string& dir, const std::string& fileName, bool rotate) {
    State& s = S();
    // The old sink goes first, so at most one is attached, and none if the opening below fails.
    CloseFile();
    try {
        std::filesystem::create_directories(dir);
        auto file = std::make_shared<FileSink>(dir, fileName, 1024 * 1024, 3, rotate);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
        s.file = file;
        s.logger->sinks().push_back(file);
    } catch (const std::exception& e) {
        Warning(std::string("the log file in ") + dir + " could not be opened (" + e.what() +
                "); the log goes to the console only");
    }
}

void CloseFile() {
    State& s = S();
    if (!s.file) return;
    s.file->flush();
    auto& sinks = s.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    s.file.reset();
}

// This is the live list, not a copy: further logging or ClearCaptured can invalidate references to
// its lines.
const std::vector<LogLine>& Captured() { return S().captured; }
void ClearCaptured() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().captured.clear();
}
bool Contains(std::string_view fragment) {
    for (auto& l : S().captured)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
std::vector<std::string> Matching(std::string_view fragment) {
    std::vector<std::string> out;
    for (auto& l : S().captured)
        if (l.text.find(fragment) != std::string::npos) out.push_back(l.text);
    return out;
}

}  // namespace engine::log
