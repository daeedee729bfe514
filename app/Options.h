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

// Parses argv. Returns the exit status to end with when parsing ends the run (--help, errors).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
