/*
 * Turns the command line into an Options. CLI11 writes simple values straight into the result,
 * while those that need an unset state or more parsing go through locals that are copied once
 * parsing has succeeded. A returned status tells the caller to stop; nullopt tells it to go on.
 */
#include "app/Options.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace app {

namespace {

// "WxH", each side 2 to 5 digits.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Reads the digits in [from, to). At most five of them keep the value within 99999, so it
    // cannot overflow an int.
    auto side = [&](size_t from, size_t to, int& out) {
        if (to - from < 2 || to - from > 5) return false;
        out = 0;
        for (size_t i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    size_t x = text.find('x');
    // For "540x960" x is 3, giving the ranges [0, 3) and [4, 7). A second "x" fails as a
    // non-digit.
    return x != std::string::npos && side(0, x, width) && side(x + 1, text.size(), height);
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Stampshop: run a small stamping workshop."};
    // -1 stands for "not given". The check on the option refuses negative input, so the two cannot
    // be confused.
    long frames = -1;
    double seconds = -1;
    uint64_t seed = 0;
    std::string window;
    cli.add_flag("--headless", o.headless, "No window and no sound device; fixed step of 1/60 s");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Writable data directory (default: per user)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random numbers");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the screen after the last frame");
    cli.add_option("--script", o.script, "Play an automation script");
    cli.add_option("--log-level", o.logLevel, "Console log level: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    cli.add_option("--scene", o.scene, "Start in this scene instead of the game's first one");
    cli.add_option("--assets", o.assetRoots, "Extra asset folder searched first (repeatable)");
    cli.add_flag("--uncapped", o.uncapped, "Switch the frame-rate cap off");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and returns the status, 0 for --help.
        return cli.exit(e);
    }
    if (frames >= 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    // 0 is a valid seed, so the option itself is asked whether it was given.
    if (*seedOpt) o.seed = seed;
    if (!window.empty()) {
        int width = 0, height = 0;
        if (!ParseWindowSize(window, width, height)) {
            std::fprintf(stderr, "--window: expected WxH, for example 540x960, not \"%s\"\n", window.c_str());
            return 1;
        }
        o.windowWidth = width;
        o.windowHeight = height;
    }
    return std::nullopt;
}

}  // namespace app
