// The shipped tables played whole by the headless players (support/LevelSim.h): every stage row
// and a handful of drawn levels, with a one-piece press and a press whose pieces count double.
// A level must always be won by playing it out, a careful player must earn all three stars on
// nearly every level, and the third star must be something a careless player misses now and
// then. The full figures: build/bench/tuning_report (README, "Tables and tuning").
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LevelSim.h"

namespace {

struct Case {
    const char* name;  // the press's look
    int press;
    int drawn;  // drawn levels played after the stage rows
};

class Tuning : public testing::TestWithParam<Case> {};

TEST_P(Tuning, CarefulPlayEarnsThreeStarsOnMostLevelsAndCarelessPlayOnFewerThanHalf) {
    const Case& c = GetParam();
    std::vector<tuning::TuningRow> rows = tuning::RunTuning(c.press, c.drawn, 1);
    ASSERT_FALSE(rows.empty()) << "the lobby scene or its workshop did not load";
    int stages = 0, careful3 = 0, careless3 = 0, carelessFewer = 0;
    std::string misses;
    for (const auto& r : rows) {
        stages += !r.drawnLevel;
        const std::string name = (r.drawnLevel ? "drawn level " : "stage ") + std::to_string(r.level) + " (" + r.careful.boards + ")";
        EXPECT_TRUE(r.careful.won) << name << ": the careful player's level did not end";
        EXPECT_TRUE(r.careless.won) << name << ": the careless player's level did not end";
        ASSERT_EQ(r.careful.thresholds.size(), 3u) << name;
        EXPECT_GE(r.careful.stars, 1) << name << ": careful play earns no star";
        careful3 += r.careful.stars == 3;
        careless3 += r.careless.stars == 3;
        carelessFewer += r.careless.stars < r.careful.stars;
        if (r.careful.stars < 3)
            misses += " " + name + ": " + std::to_string(r.careful.count) + " of " + std::to_string(r.careful.thresholds[2]) + ";";
    }
    EXPECT_GE(stages, 20) << "twenty stage rows or more";
    const int n = int(rows.size());
    EXPECT_GE(careful3 * 10, n * 8) << "careful play earns three stars on " << careful3 << " of " << n << " levels;" << misses;
    EXPECT_LT(careless3, careful3) << "the third star asks for care";
    EXPECT_GE(carelessFewer * 5, n) << "careless play earns fewer stars on only " << carelessFewer << " of " << n << " levels";
    EXPECT_LE(careless3 * 2, n) << "careless play earns three stars on " << careless3 << " of " << n << " levels";
}

std::string CaseName(const testing::TestParamInfo<Case>& p) { return p.param.name; }

// One piece a punch, and two (its thresholds double).
INSTANTIATE_TEST_SUITE_P(Presses, Tuning, testing::Values(Case{"Star", 1, 10}, Case{"Sun", 15, 10}), CaseName);

}  // namespace
