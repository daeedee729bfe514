// The tuning figures of the shipped tables: the stage rows and a number of drawn levels past them,
// each played headless by the careful, the careless and the human player (tests/support/LevelSim.h)
// with each seed, then the goals the tables are tuned to, per seed and over all seeds, and a
// picture of the stars per level.
//   tuning_report [--press mix|N] [--drawn 100] [--seeds 1,2,3] [--table] [--png FILE] [--png-levels 60]
//                 [--levels 7,30] [--csv FILE]
// --csv writes one line per level, seed and player (for bench/tools/tune_tables.py);
// --levels plays only those levels (a stage row's id, or a level number past the rows: drawn);
// --table prints every level as a Markdown table (per seed); --png draws the median stars per
// level of each player over levels 1 to --png-levels (the lowest and highest over the seeds as a
// band). The exit status is 1 when a level was not won, 0 otherwise (the goals are reported, not
// enforced: the content test Presses/Tuning.* enforces them on a sample).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LevelSim.h"
#include "tools/TuningPlot.h"

namespace {

std::string Join(const std::vector<int>& v, const char* sep = ",") {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + std::to_string(v[i]);
    return out;
}

std::vector<long long> Numbers(const std::string& text) {
    std::vector<long long> out;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) out.push_back(std::atoll(item.c_str()));
    return out;
}

std::vector<int> Numbers32(const std::string& text) {
    std::vector<int> out;
    for (long long v : Numbers(text)) out.push_back(int(v));
    return out;
}

std::string Pct(int a, int n) {
    char text[64];
    std::snprintf(text, sizeof text, "%d of %d (%.0f %%)", a, n, n ? 100.0 * a / n : 0.0);
    return text;
}

void Print(const tuning::GoalTally& t, const std::string& label) {
    std::printf("%s: levels 1-%d: human 3 stars on %s (goal >= %.0f %%); from level %d: human 3 stars on %s (%.0f-%.0f %%), "
                "2 or more on %s (>= %.0f %%); careless 3 stars on %s (<= %.0f %%), fewer than the human on %s (>= %.0f %%); "
                "careful 3 stars on %s; levels not won %d\n",
                label.c_str(), tuning::kEarlyLevels, Pct(t.early3, t.early).c_str(), 100 * tuning::kEarlyThree,
                tuning::kEarlyLevels + 1, Pct(t.late3, t.late).c_str(), 100 * tuning::kLateThreeLeast,
                100 * tuning::kLateThreeMost, Pct(t.late2, t.late).c_str(), 100 * tuning::kLateTwo,
                Pct(t.careless3, t.late).c_str(), 100 * tuning::kCarelessThree, Pct(t.carelessFewer, t.late).c_str(),
                100 * tuning::kCarelessFewer, Pct(t.careful3, t.late).c_str(), t.lost);
}

void PrintTable(const std::vector<tuning::TuningRow>& rows, unsigned long long seed) {
    std::printf("\nseed %llu\n\n", seed);
    std::printf("| level | boards | thresholds | careful | careless | human | human hits (hand, nail) | careless hits (hand, nail) |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const auto& r : rows) {
        auto cell = [](const tuning::LevelResult& p) { return std::to_string(p.count) + " (" + std::to_string(p.stars) + "★)"; };
        std::printf("| %d%s | %s | %s | %s | %s | %s | %d, %d | %d, %d |\n", r.level, r.drawnLevel ? " (drawn)" : "",
                    r.human.boards.c_str(), Join(r.human.thresholds).c_str(), cell(r.careful).c_str(), cell(r.careless).c_str(),
                    cell(r.human).c_str(), r.human.bloods, r.human.obstacles, r.careless.bloods, r.careless.obstacles);
    }
}

std::string PressLabel(int press) {
    return press == tuning::kPressMix ? "presses as a player has them" : "press " + std::to_string(press);
}

// The spans of levels the picture shades: the first six stage rows, the later rows, then each
// band of drawn levels as the rows say.
std::vector<tuning::PlotBand> Bands(const std::vector<tuning::TuningRow>& rows) {
    std::vector<tuning::PlotBand> out{{1, 6, "FIRST"}, {7, 0, "STAGE ROWS"}};
    for (const auto& r : rows) {
        if (!r.drawnLevel) {
            out[1].last = std::max(out[1].last, r.level);
            continue;
        }
        if (out.back().label.rfind("DRAWN", 0) != 0 || out.back().first != r.human.band) out.push_back({r.human.band, r.level, "DRAWN"});
        out.back().last = r.level;
    }
    for (auto& b : out)
        if (b.label == "DRAWN") b.label += " " + std::to_string(b.first) + "-" + std::to_string(b.last);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int press = tuning::kPressMix, drawn = 100, pngLevels = 60;
    std::vector<long long> seeds{1, 2, 3};
    bool table = false;
    std::string png, csv;
    std::vector<int> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--press") {
            const std::string v = next();
            press = v == "mix" ? tuning::kPressMix : std::atoi(v.c_str());
        }
        else if (a == "--drawn") drawn = std::atoi(next().c_str());
        else if (a == "--seeds" || a == "--seed") seeds = Numbers(next());
        else if (a == "--table") table = true;
        else if (a == "--png") png = next();
        else if (a == "--csv") csv = next();
        else if (a == "--png-levels") pngLevels = std::atoi(next().c_str());
        else if (a == "--levels") {
            for (long long v : Numbers(next())) only.push_back(int(v));
        }
        else {
            std::printf("usage: tuning_report [--press mix|N] [--drawn 100] [--seeds 1,2,3] [--table] [--png FILE] [--png-levels 60] [--levels 7,30] [--csv FILE]\n");
            return a == "--help" ? 0 : 2;
        }
    }
    engine::log::SetConsoleEnabled(false);
    std::FILE* out = nullptr;
    if (!csv.empty()) {
        out = std::fopen(csv.c_str(), "w");
        if (!out) {
            std::fprintf(stderr, "tuning_report: cannot write %s\n", csv.c_str());
            return 1;
        }
        std::fprintf(out, "press,per_punch,seed,level,drawn,player,count,stars,thresholds,boards,board_pieces,hand_hits,nail_hits\n");
    }
    tuning::GoalTally all;
    // pieces per board kind and player, from levels 7 on
    std::map<std::string, std::vector<int>> kindPieces[3];
    // stars[player][level] over the seeds
    std::map<int, std::vector<int>> stars[3];
    std::vector<tuning::TuningRow> firstRows;  // the first seed's, for the bands
    for (long long seed : seeds) {
        std::vector<tuning::TuningRow> rows =
            only.empty() ? tuning::RunTuning(press, drawn, uint64_t(seed)) : tuning::RunTuning(press, only, uint64_t(seed));
        if (rows.empty()) {
            std::fprintf(stderr, "tuning_report: the lobby scene or its workshop could not be loaded\n");
            return 1;
        }
        if (table) PrintTable(rows, (unsigned long long)seed);
        if (firstRows.empty()) firstRows = rows;
        if (out)
            for (const auto& r : rows)
                for (tuning::Player p : tuning::kPlayers) {
                    const tuning::LevelResult& lr = r.of(p);
                    std::fprintf(out, "%d,%d,%lld,%d,%d,%s,%d,%d,%s,%s,%s,%d,%d\n", lr.press, lr.perPunch, seed, r.level, r.drawnLevel ? 1 : 0,
                                 tuning::PlayerName(p), lr.count, lr.stars, Join(lr.thresholds, "/").c_str(),
                                 Join(Numbers32(lr.boards), "/").c_str(), Join(lr.boardPieces, "/").c_str(), lr.bloods,
                                 lr.obstacles);
                }
        tuning::GoalTally t;
        for (const auto& r : rows) {
            t.Add(r);
            all.Add(r);
            for (int p = 0; p < 3; ++p) stars[p][r.level].push_back(r.of(tuning::kPlayers[p]).stars);
            if (r.level > tuning::kEarlyLevels)
                for (int p = 0; p < 3; ++p) {
                    const tuning::LevelResult& lr = r.of(tuning::kPlayers[p]);
                    std::stringstream kinds(lr.boards);
                    std::string kind;
                    for (size_t b = 0; std::getline(kinds, kind, ','); ++b)
                        kindPieces[p][kind].push_back(b < lr.boardPieces.size() ? lr.boardPieces[b] / lr.perPunch : 0);
                }
        }
        Print(t, PressLabel(press) + ", seed " + std::to_string(seed));
        std::fflush(stdout);
    }
    Print(all, PressLabel(press) + ", seeds " + Join(std::vector<int>(seeds.begin(), seeds.end())));

    std::printf("pieces a board (of a one-piece press), by board kind, from level 7 (mean over the boards played; "
                "careful / careless / human):\n");
    for (const auto& [kind, v] : kindPieces[0]) {
        auto mean = [](const std::vector<int>& x) {
            double sum = 0;
            for (int a : x) sum += a;
            return x.empty() ? 0.0 : sum / double(x.size());
        };
        std::printf("  board %s: %.1f / %.1f / %.1f over %zu boards\n", kind.c_str(), mean(v), mean(kindPieces[1][kind]),
                    mean(kindPieces[2][kind]), v.size());
    }
    // The human's median stars over the seeds, levels 1-60: never two below the level before.
    auto median = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    int worstDrop = 0, worstAt = 0;
    for (int level = 2; level <= 60; ++level) {
        if (!stars[2].count(level) || !stars[2].count(level - 1)) continue;
        int drop = median(stars[2][level - 1]) - median(stars[2][level]);
        if (drop > worstDrop) worstDrop = drop, worstAt = level;
    }
    std::printf("human's median stars over the seeds, levels 1-60: the largest drop from one level to the next is %d%s "
                "(goal: never 2)\n",
                worstDrop, worstDrop > 0 ? (" (at level " + std::to_string(worstAt) + ")").c_str() : "");

    if (!png.empty()) {
        const unsigned colours[3] = {0x2F6FD6, 0xE0502A, 0x2A9D50};  // careful, careless, human
        std::vector<tuning::PlotSeries> series(3);
        for (int p = 0; p < 3; ++p) {
            series[size_t(p)].name = tuning::PlayerName(tuning::kPlayers[p]);
            series[size_t(p)].rgb = colours[p];
            for (int level = 1; level <= pngLevels; ++level) {
                const auto it = stars[p].find(level);
                if (it == stars[p].end() || it->second.empty()) continue;
                double sum = 0;
                for (int v : it->second) sum += v;
                series[size_t(p)].points.push_back({level, sum / double(it->second.size()),
                                                    *std::min_element(it->second.begin(), it->second.end()),
                                                    *std::max_element(it->second.begin(), it->second.end())});
            }
        }
        std::string title = PressLabel(press) + ", seeds " + Join(std::vector<int>(seeds.begin(), seeds.end()));
        if (!tuning::WriteStarsPlot(png, title, series, Bands(firstRows), pngLevels)) {
            std::fprintf(stderr, "tuning_report: could not write %s\n", png.c_str());
            return 1;
        }
        std::printf("wrote %s\n", png.c_str());
    }
    if (out) std::fclose(out);
    return all.lost == 0 ? 0 : 1;
}
