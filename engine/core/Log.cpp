/*
 * Sends each line to an in-memory capture and to a spdlog logger with a console sink and, while
 * one is open, a file sink. All functions share one State, built on first use. OpenFile and
 * CloseFile add and remove the file sink on that logger, and State::file remembers which sink to
 * take out.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {

namespace {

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
        // The logger lets every level through, so each sink filters for itself and quieting the
        // console does not thin out the file.
        logger->set_level(spdlog::level::trace);
        console->set_level(spdlog::level::info);
    }
};

State& S() {
    // A function-local static is built on the first call, so logging also works during the
    // start-up of other static objects.
    static State s;
    return s;
}

void Write(LogLevel level, std::string_view text) {
    State& s = S();
    {
        // The capture happens ahead of the sinks' level filters, and the lock is released before
        // any output is written.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.captured.push_back(LogLine{level, std::string(text)});
    }
    auto lvl = level == LogLevel::Info ? spdlog::level::info
             : level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::err;
    // The text is passed as an argument, not as the format string, so braces in a message print
    // unchanged.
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
// Switching the console on sets it to Info, replacing a level chosen through SetConsoleLevel.
void SetConsoleEnabled(bool on) { S().console->set_level(on ? spdlog::level::info : spdlog::level::off); }

void OpenFile(const std::string& dir, const std::string& fileName) {
    State& s = S();
    // Closing first keeps at most one file sink; if opening then fails, the warning still reaches
    // the console and the capture.
    CloseFile();
    try {
        std::filesystem::create_directories(dir);
        // Rotates at 1 MiB and keeps three older files.
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(dir + "/" + fileName, 1024 * 1024, 3);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
        s.file = file;
        s.logger->sinks().push_back(file);
    } catch (const std::exception& e) {
        Warning(std::string("log file in ") + dir + " could not be opened: " + e.what());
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

// Returns the live list, so later logging or ClearCaptured can invalidate references into it;
// Matching returns copies.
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
