#include "app/Options.h"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Stampshop: run a small stamping workshop."};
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
        return cli.exit(e);
    }
    if (frames >= 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    if (*seedOpt) o.seed = seed;
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "--window: expected WxH, for example 540x960, not \"%s\"\n", window.c_str());
            return 1;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
    }
    return std::nullopt;
}

}  // namespace app
