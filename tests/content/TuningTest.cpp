// The shipped tables played whole by the three headless players (support/LevelSim.h), each level
// with the press a player has then: every stage row and a sample of drawn levels from every
// band. The goals the tables are tuned to, for the player who plays like a person:
// - every level is won, and each player's stars are the ones the level's thresholds give;
// - levels 1-6: three stars on at least 90 %;
// - from level 7: three stars on 50-80 %, two or more on at least 90 %; the careless player (GO
//   never let go) three stars on at most 20 % and fewer stars than the human on at least 60 %;
// - from one level to the next the human's stars never drop by two.
// A miss names the levels and the player. The figures over 100 drawn levels and three seeds:
// build/bench/tuning_report (README, "Tables and tuning").
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LevelSim.h"

namespace {

using tuning::Player;

struct Case {
    const char* name;
    uint64_t seed;
    int firstDrawn;  // every third drawn level from this one, levels 21 to 120
};

class Tuning : public testing::TestWithParam<Case> {
protected:
    static std::vector<int> Levels(const Case& c) {
        std::vector<int> levels;
        for (int level = 1; level <= 20; ++level) levels.push_back(level);
        for (int level = c.firstDrawn; level <= 120; level += 3) levels.push_back(level);
        return levels;
    }
    static std::string Name(const tuning::TuningRow& r) {
        return (r.drawnLevel ? "drawn level " : "stage ") + std::to_string(r.level) + " (boards " + r.human.boards +
               ", press " + std::to_string(r.human.press) + ")";
    }
    static std::string Pct(int a, int n) { return std::to_string(a) + " of " + std::to_string(n); }
};

TEST_P(Tuning, APersonEarnsThreeStarsOnTheFirstLevelsAndOnMostLaterOnesAndCarelessPlayFewer) {
    const Case& c = GetParam();
    const std::vector<tuning::TuningRow> rows = tuning::RunTuning(tuning::kPressMix, Levels(c), c.seed);
    ASSERT_FALSE(rows.empty()) << "the lobby scene or its workshop did not load";
    tuning::GoalTally t;
    std::string earlyMisses, missed3, below2, careless3Levels, notFewer;
    const tuning::TuningRow* before = nullptr;
    for (const auto& r : rows) {
        const std::string name = Name(r);
        for (Player p : tuning::kPlayers) {
            const tuning::LevelResult& lr = r.of(p);
            EXPECT_TRUE(lr.won) << name << ": the " << tuning::PlayerName(p) << " player's level did not end";
            int reached = 0;
            for (int th : lr.thresholds) reached += lr.count >= th;
            EXPECT_EQ(lr.stars, reached) << name << ": the " << tuning::PlayerName(p) << " player's count " << lr.count
                                         << " reaches " << reached << " thresholds, the window gave " << lr.stars << " stars";
            EXPECT_EQ(lr.boards, r.human.boards) << name << ": every player plays the same boards";
        }
        ASSERT_EQ(r.human.thresholds.size(), 3u) << name;
        if (before && r.level == before->level + 1) {
            EXPECT_LT(before->human.stars - r.human.stars, 2)
                << name << ": the human's stars drop from " << before->human.stars << " to " << r.human.stars;
        }
        before = &r;
        t.Add(r);
        if (r.level <= tuning::kEarlyLevels) {
            if (r.human.stars < 3) earlyMisses += " " + name + ": " + std::to_string(r.human.count) + ";";
            continue;
        }
        if (r.human.stars < 3)
            missed3 += " " + std::to_string(r.level) + " (" + std::to_string(r.human.count) + " of " +
                       std::to_string(r.human.thresholds[2]) + ")";
        if (r.human.stars < 2) below2 += " " + name + ";";
        if (r.careless.stars == 3) careless3Levels += " " + name + ";";
        if (r.careless.stars >= r.human.stars) notFewer += " " + std::to_string(r.level);
    }
    EXPECT_TRUE(t.EarlyMet()) << "levels 1-6: the human earns three stars on only " << Pct(t.early3, t.early) << ";"
                              << earlyMisses;
    EXPECT_TRUE(t.LateThreeMet()) << "from level 7: the human earns three stars on " << Pct(t.late3, t.late)
                                  << " (50-80 % wanted); it misses the third on levels" << missed3;
    EXPECT_TRUE(t.LateTwoMet()) << "from level 7: the human earns two stars or more on only " << Pct(t.late2, t.late)
                                << "; fewer on" << below2;
    EXPECT_TRUE(t.CarelessThreeMet()) << "from level 7: the careless player earns three stars on " << Pct(t.careless3, t.late)
                                      << ":" << careless3Levels;
    EXPECT_TRUE(t.CarelessFewerMet()) << "from level 7: the careless player earns fewer stars than the human on only "
                                      << Pct(t.carelessFewer, t.late) << "; as many or more on levels" << notFewer;
}

std::string CaseName(const testing::TestParamInfo<Case>& p) { return p.param.name; }

// Two seeds, each with every stage row and a third of the drawn levels (each band sampled).
INSTANTIATE_TEST_SUITE_P(Presses, Tuning, testing::Values(Case{"Seed1", 1, 21}, Case{"Seed2", 2, 22}), CaseName);

}  // namespace
