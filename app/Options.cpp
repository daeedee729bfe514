/*
 * Turns the command line into an Options value, or into an exit status when the run must not go
 * on. CLI11 splits the arguments and writes flags and plain texts straight into the caller's
 * Options, while the frame count, seconds, seed and window size arrive as text and go through the
 * small parsers here first. A refusal can come after some fields were already set, so Options
 * should be used only when nullopt came back.
 */
#include "app/Options.h"

#include <cstdio>
#include <type_traits>

#include <CLI/CLI.hpp>

#include "engine/core/NumberText.h"

namespace app {

namespace {

// "WxH", each side 2 to 5 digits and kMinWindowSide to kMaxWindowSide pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Reads the characters from `from` up to, but not including, `to`. An empty side has length 0
    // and is refused here, and at most five digits keep the value below 100000, well inside int.
    // In "540x960" the width grows as 5, 54, 540.
    auto side = [&](size_t from, size_t to, int& out) {
        if (to - from < 2 || to - from > 5) return false;
        out = 0;
        for (size_t i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return out >= kMinWindowSide && out <= kMaxWindowSide;
    };
    // The first x splits the text; a second one, as in "10x20x30", lands in the height and fails
    // the digit test. width can be written even when height is then refused, so the results count
    // only on true.
    size_t x = text.find('x');
    return x != std::string::npos && side(0, x, width) && side(x + 1, text.size(), height);
}

// The whole text is one whole number within [0, max].
template <class T>
bool ParseWhole(const std::string& text, T max, T& out) {
    // The sign test is compiled for signed types only; an unsigned value cannot be below 0.
    if (!engine::ReadWholeNumber(text, out) || out > max) return false;
    if constexpr (std::is_signed_v<T>) return out >= 0;
    return true;
}

// The whole text is one finite number within [0, max].
bool ParseSeconds(const std::string& text, double& out) {
    // NaN compares false with both bounds and infinity exceeds the upper one, so neither gets
    // through.
    return engine::ReadDecimal(text, out) && out >= 0 && out <= kMaxSeconds;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\nRun with --help for more information.\n", message.c_str());
    return 1;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Stampshop: run a small stamping workshop."};
    // Kept as text so that the checks below see the whole word and can quote it back; type_name
    // only fills in the help.
    std::string frames, seconds, seed, window;
    cli.add_flag("--headless", o.headless, "No window and no sound device; fixed step of 1/60 s");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->type_name("INT:NONNEGATIVE");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of frames")->type_name("FLOAT:NONNEGATIVE");
    auto* dataOpt = cli.add_option("--data-dir", o.dataDir, "Writable data directory (default: per user)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random numbers")->type_name("UINT");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the screen after the last frame");
    cli.add_option("--script", o.script, "Play an automation script");
    cli.add_option("--log-level", o.logLevel, "Console log level: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    cli.add_option("--scene", o.scene, "Start in this scene instead of the game's first one");
    cli.add_option("--assets", o.assetRoots, "Extra asset folder searched first (repeatable)");
    cli.add_flag("--uncapped", o.uncapped, "Switch the frame-rate cap off");
    // The parser would take the next argument as the value of "--name=" (with nothing after the
    // "="): "--data-dir= --headless" would make a data folder named "--headless".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        // The first = must also be the last character, so "--script=a=" passes as a value that
        // ends in =.
        if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' && arg.find('=') == arg.size() - 1)
            return Refuse(arg.substr(0, arg.size() - 1) +
                          (arg == "--data-dir=" ? ": the data folder is empty; name a folder" : ": nothing follows the \"=\""));
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help ends the run well; every fault of the command line is status 1.
        return cli.exit(e) == 0 ? 0 : 1;
    }
    // An option tests true when it was given, so 0 differs from absent. Run compares the limit
    // after its first frame, so --frames 0 still plays one.
    if (*framesOpt) {
        long n = 0;
        if (!ParseWhole(frames, kMaxFrames, n))
            return Refuse("--frames: expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                          ", not \"" + frames + "\"");
        o.frames = n;
    }
    if (*secondsOpt) {
        double s = 0;
        if (!ParseSeconds(seconds, s))
            return Refuse("--seconds: expected a number of seconds from 0 to " + std::to_string(long(kMaxSeconds)) +
                          ", not \"" + seconds + "\"");
        o.seconds = s;
    }
    if (*seedOpt) {
        uint64_t n = 0;
        if (!ParseWhole(seed, UINT64_MAX, n)) return Refuse("--seed: expected a whole number of 0 or more, not \"" + seed + "\"");
        o.seed = n;
    }
    // An empty folder would read as "not given" and play on the player's own record.
    if (*dataOpt && o.dataDir.empty()) return Refuse("--data-dir: the data folder is empty; name a folder");
    if (!window.empty()) {
        int width = 0, height = 0;
        if (!ParseWindowSize(window, width, height))
            return Refuse("--window: expected WxH, for example 540x960, each side " + std::to_string(kMinWindowSide) +
                          " to " + std::to_string(kMaxWindowSide) + " pixels, not \"" + window + "\"");
        o.windowWidth = width;
        o.windowHeight = height;
    }
    return std::nullopt;
}

}  // namespace app
