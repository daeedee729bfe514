// Whole levels through the real app path, headless: `stampshop --headless --script
// twenty_levels.script` run in-process (the same RunGame as the command line: start-up, lobby,
// twenty levels each from the level-enter screen through the workshop to the level-complete
// screen and back). The game logs a "figures:" line at every won level; the counters come from
// those lines: game seconds per wall second and wall milliseconds per level. (Resident memory is
// the ctest Play.twenty_levels' to check: runs after the first in one process reuse its memory.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Log.h"

namespace {

struct Figures {
    int levels = 0;
    double gameSeconds = 0;
};

Figures ReadFigures() {
    static const std::regex line(R"(figures: level (\d+) won, .*, game ([\d.]+) s)");
    Figures f;
    for (const std::string& text : engine::log::Matching("figures: level ")) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        f.levels = std::max(f.levels, std::stoi(m[1]));
        f.gameSeconds = std::max(f.gameSeconds, std::stod(m[2]));
    }
    return f;
}

void BM_TwentyLevelsThroughTheApp(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "stampshop-levels-bench").string();
    app::Options o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = 1;
    o.logLevel = "error";
    o.script = std::string(STAMPSHOP_SOURCE_DIR) + "/scripts/automation/twenty_levels.script";
    double game = 0, wall = 0;
    int levels = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);  // from a fresh data folder, as the ctest play does
        engine::log::ClearCaptured();
        const auto start = std::chrono::steady_clock::now();
        const int status = app::RunGame(o);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        const Figures f = ReadFigures();
        if (status != 0 || f.levels < 20) {
            state.SkipWithError("the twenty levels were not played through");
            break;
        }
        game += f.gameSeconds;
        wall += seconds;
        levels += f.levels;
    }
    std::filesystem::remove_all(dir);
    if (wall > 0) {
        state.counters["x_real_time"] = game / wall;
        state.counters["ms_per_level"] = 1000.0 * wall / levels;
    }
}
BENCHMARK(BM_TwentyLevelsThroughTheApp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
