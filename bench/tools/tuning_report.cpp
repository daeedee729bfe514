// The tuning figures of the shipped tables: every stage row and a number of drawn levels, each
// played headless by a careful and a careless player (tests/support/LevelSim.h), printed as a
// Markdown table per press with a summary line.
//   tuning_report [--press 1,7,15] [--drawn 100] [--seed 1] [--summary]
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LevelSim.h"

namespace {

// {3, 5, 8} becomes "3,5,8", and an empty list becomes empty text.
std::string Join(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out;
}

// "1,7,15" becomes {1, 7, 15}. An item that does not start with a number counts as 0, and empty
// text gives an empty list.
std::vector<int> Ints(const std::string& text) {
    std::vector<int> out;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) out.push_back(std::atoi(item.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> presses{1};
    int drawn = 100;
    unsigned long long seed = 1;
    bool summaryOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the option's value, so that the loop does not read the value as an option
        // itself. At the end of the arguments it gives empty text, which the number parsers turn
        // into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--press") presses = Ints(next());
        else if (a == "--drawn") drawn = std::atoi(next().c_str());
        else if (a == "--seed") seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--summary") summaryOnly = true;
        else {
            std::printf("usage: tuning_report [--press 1,7,15] [--drawn 100] [--seed 1] [--summary]\n");
            // Asking for help is a success; an unknown option ends with 2, apart from the 1 used
            // for failed runs.
            return a == "--help" ? 0 : 2;
        }
    }
    // Keeps the engine's log lines out of the printed Markdown.
    engine::log::SetConsoleEnabled(false);
    int failures = 0;
    for (int press : presses) {
        std::vector<tuning::TuningRow> rows = tuning::RunTuning(press, drawn, seed);
        // No rows at all is taken as a failed load, and the presses still to come are not run.
        if (rows.empty()) {
            std::fprintf(stderr, "tuning_report: the lobby scene or its workshop could not be loaded\n");
            return 1;
        }
        // In each pair, index 0 counts stage rows and index 1 drawn levels.
        int stages = 0, drawnCount = 0, careful3[2] = {0, 0}, careless3[2] = {0, 0}, carelessFewer[2] = {0, 0};
        int lost = 0;
        if (!summaryOnly) {
            std::printf("\npress %d\n\n", press);
            std::printf("| level | boards | thresholds | careful count | careful stars | careless count | careless stars | careless hits (hand, obstacle) | careful hits (hand, obstacle) |\n");
            std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
        }
        for (const auto& r : rows) {
            int k = r.drawnLevel ? 1 : 0;
            (r.drawnLevel ? drawnCount : stages) += 1;
            careful3[k] += r.careful.stars == 3;
            careless3[k] += r.careless.stars == 3;
            carelessFewer[k] += r.careless.stars < r.careful.stars;
            // Each player is counted separately, so one row can add 0, 1 or 2.
            lost += !r.careful.won + !r.careless.won;
            // Skips only the printing; the counts above are already taken, so the summary is the
            // same in both modes.
            if (summaryOnly) continue;
            std::string thresholds = Join(r.careful.thresholds);
            // Both players' values are shown, careful first, only where they differ; boards follow
            // the same rule.
            if (r.careless.thresholds != r.careful.thresholds) thresholds += " / " + Join(r.careless.thresholds);
            std::string boards = r.careful.boards;
            if (r.careless.boards != r.careful.boards) boards += " / " + r.careless.boards;
            // Drawn levels are renumbered by taking off the count of stage rows: with 130 rows of
            // which 100 are drawn, level 31 prints as "drawn 1". The careless player's hits come
            // before the careful one's, as in the header.
            std::printf("| %s%d | %s | %s | %d | %d | %d | %d | %d, %d | %d, %d |\n", r.drawnLevel ? "drawn " : "",
                        r.drawnLevel ? r.level - (rows.size() - drawn > 0 ? int(rows.size()) - drawn : 0) : r.level,
                        boards.c_str(), thresholds.c_str(), r.careful.count, r.careful.stars, r.careless.count,
                        r.careless.stars, r.careless.bloods, r.careless.obstacles, r.careful.bloods, r.careful.obstacles);
        }
        std::printf("\npress %d: stage rows %d: careful 3 stars on %d, careless 3 stars on %d, careless fewer stars on %d; "
                    "drawn levels %d: careful 3 stars on %d, careless 3 stars on %d, careless fewer stars on %d; "
                    "levels not won %d\n",
                    press, stages, careful3[0], careless3[0], carelessFewer[0], drawnCount, careful3[1], careless3[1],
                    carelessFewer[1], lost);
        failures += lost;
    }
    // One level not won, by either player on any press, makes the exit status 1, so a script can
    // use the report as a check.
    return failures == 0 ? 0 : 1;
}
