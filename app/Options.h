// Options of the `stampshop` command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;          // no window, no sound device, fixed step of 1/60 s
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much time (of frames)
    std::string dataDir;            // writable data; default per user
    std::optional<uint64_t> seed;   // random numbers; default: from the clock
    int windowWidth = 540, windowHeight = 960;
    std::string screenshot;         // PNG written after the last frame
    std::string script;             // automation script
    std::string logLevel = "info";  // info, warning, error
    std::string scene;              // first scene (default: the game's own)
    std::vector<std::string> assetRoots;
    bool uncapped = false;          // frame-rate cap off (measuring)
};

// Bounds of the values: a longer run is no run anyone waits for, and a larger window no screen.
inline constexpr long kMaxFrames = 1000000000;
inline constexpr double kMaxSeconds = 1e9;
inline constexpr int kMinWindowSide = 10, kMaxWindowSide = 16384;

// Parses argv. Returns the exit status to end with when parsing ends the run: 0 after --help,
// 1 for any fault of the command line (with a message on the standard error).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
