// The engine log: three levels (ordinary, warning, error) on spdlog, to the console, to a rotating
// file in the data directory, and to a capture that tests and automation scripts read.
// The file never ends the game: one that cannot be opened (a pipe or a link in its place) is
// named in a warning, and the first write that fails (a full disk) stops the file with one line on
// the standard error; the console and the capture go on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Console output from this level up (captured lines are kept whatever the level).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool on);
// Starts the rotating log file `fileName` (the engine names it after the application) in dir,
// replacing an earlier file sink. Without `rotate` the lines are only added, the files never
// turned (a second game leaves that to the first).
void OpenFile(const std::string& dir, const std::string& fileName, bool rotate = true);
void CloseFile();

// Every line logged since the last ClearCaptured, in order.
const std::vector<LogLine>& Captured();
void ClearCaptured();
bool Contains(std::string_view fragment);
// Lines containing fragment, in order.
std::vector<std::string> Matching(std::string_view fragment);
}  // namespace log

}  // namespace engine
