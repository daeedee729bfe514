// The bands of drawn levels: the "CubeBands" setting with the board kinds' band weights, what a
// sound table gives, what a broken one says (naming the table), and which band a level takes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CubeDraw.h"

using Quillon::Core::CubeBand;
using Quillon::Core::FindCubeBand;
using Quillon::Core::ReadCubeBands;
using Quillon::Core::TableRows;

namespace {

// Builds board rows in memory and follows a band from its setting text to a draw. ReadCubeBands
// joins entries of the form first level, least and most boards with a column of weights taken from
// the rows, and returns either all the bands or none with a fault text. FindCubeBand then picks
// the band for a level, and DrawCubeKind draws a row by that band's weights. Weights are matched
// to rows by position, not by id, so both must keep the same order.
TableRows<PCube> Kinds(const std::vector<std::pair<int, std::string>>& idBandWeights) {
    TableRows<PCube> rows;
    for (const auto& [id, weights] : idBandWeights) {
        auto r = std::make_shared<PCube>();
        r->id = id;
        // The same positive weight on each row: a draw that used it instead of the band's weights
        // would take id 1 in the bottom draws below.
        r->cube_weight = 10;
        r->band_weight = weights;
        rows.push_back(r);
    }
    return rows;
}

// The weights are turned from rows into columns: "30,0", "10,10" and "0,25" give 30, 10, 0 for the
// first band and 0, 10, 25 for the second.
TEST(CubeBands, HelloWorld_TwoBandsGiveTheirBoardCountsAndWeightsInTableOrder) {
    std::string error;
    const std::vector<CubeBand> bands = ReadCubeBands("21:5-6,41:6-8", Kinds({{1, "30,0"}, {2, "10,10"}, {5, "0,25"}}), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].firstLevel, 21);
    EXPECT_EQ(bands[0].leastBoards, 5);
    EXPECT_EQ(bands[0].mostBoards, 6);
    EXPECT_EQ(bands[0].weights, (std::vector<int>{30, 10, 0}));
    EXPECT_EQ(bands[1].firstLevel, 41);
    EXPECT_EQ(bands[1].mostBoards, 8);
    EXPECT_EQ(bands[1].weights, (std::vector<int>{0, 10, 25}));
}

TEST(CubeBands, NoSettingMeansNoBandsAndNoFault) {
    // Filled beforehand to show that a successful read clears the text left by an earlier one.
    std::string error = "stale";
    EXPECT_TRUE(ReadCubeBands("", Kinds({{1, ""}}), error).empty());
    EXPECT_EQ(error, "");
}

struct Broken {
    const char* name;
    const char* setting;
    std::vector<std::pair<int, std::string>> kinds;
    const char* says;  // part of the fault's text
};
// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

class BrokenBands : public testing::TestWithParam<Broken> {};

TEST_P(BrokenBands, GiveNoBandsAndSayWhatIsWrongNamingTheTable) {
    const Broken& c = GetParam();
    std::string error;
    // One bad entry discards the whole setting: in "21:5-6," the first band is sound, yet nothing
    // is returned.
    EXPECT_TRUE(ReadCubeBands(c.setting, Kinds(c.kinds), error).empty());
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("Config/cfg_p"), std::string::npos) << "names the table: " << error;
}

// A trailing comma counts as an empty entry, and an empty weight text as 0 weights. In
// AllZeroInABand the second column is 0 and 0, so nothing could be drawn from level 41 on,
// although the first column is sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBands,
    testing::Values(
        Broken{"NotABand", "21:5", {{1, "1"}}, "\"21:5\" is not a band"},
        Broken{"Words", "from 21:5-6", {{1, "1"}}, "is not a band"},
        Broken{"NegativeCount", "21:-1-6", {{1, "1"}}, "is not a band"},
        Broken{"EmptyEntry", "21:5-6,", {{1, "1,1"}}, "\"\" is not a band"},
        Broken{"FirstLevelsMustRise", "41:5-6,21:6-7", {{1, "1,1"}}, "must start after the band before it"},
        Broken{"LevelZero", "0:5-6", {{1, "1"}}, "at level 1 or later"},
        Broken{"UpsideDownCount", "21:6-5", {{1, "1"}}, "its least no more than its most"},
        Broken{"NoBoards", "21:0-0", {{1, "1"}}, "at least one board"},
        Broken{"TooFewWeights", "21:5-6,41:6-7", {{1, "1,1"}, {3, "4"}}, "board 3 gives 1 band weights"},
        Broken{"NoWeights", "21:5-6", {{1, "1"}, {4, ""}}, "board 4 gives 0 band weights"},
        Broken{"NegativeWeight", "21:5-6", {{2, "-3"}}, "\"-3\" is not a whole number"},
        Broken{"FractionWeight", "21:5-6", {{2, "1.5"}}, "\"1.5\" is not a whole number"},
        Broken{"AllZeroInABand", "21:5-6,41:6-7", {{1, "3,0"}, {2, "1,0"}}, "in the band from level 41"}),
    [](const auto& p) { return std::string(p.param.name); });

// A band runs until the next one starts, so 40 still takes the band from 21 and 41 the next; the
// last has no end, and 500 takes it. Level 20 and an empty list give null.
TEST(CubeBands, ALevelTakesTheLastBandItHasReachedAndNoneBeforeTheFirst) {
    std::string error;
    const std::vector<CubeBand> bands = ReadCubeBands("21:5-6,41:6-7,61:7-7", Kinds({{1, "1,1,1"}}), error);
    ASSERT_EQ(bands.size(), 3u);
    const std::map<int, int> firstLevelOf = {{21, 21}, {40, 21}, {41, 41}, {60, 41}, {61, 61}, {500, 61}};
    for (const auto& [level, first] : firstLevelOf) {
        const CubeBand* band = FindCubeBand(bands, level);
        ASSERT_NE(band, nullptr) << "level " << level;
        EXPECT_EQ(band->firstLevel, first) << "level " << level;
    }
    EXPECT_EQ(FindCubeBand(bands, 20), nullptr);
    EXPECT_EQ(FindCubeBand({}, 30), nullptr);
}

TEST(CubeBands, TheBandDrawIsTheWeightedDrawOverTheBandsWeights) {
    const TableRows<PCube> rows = Kinds({{1, ""}, {3, ""}, {5, ""}});
    const auto bottom = [](float, float) { return 0.0f; };  // takes the first row of positive weight
    bool reward = false;
    EXPECT_EQ(Quillon::Core::DrawCubeKind(rows, std::vector<int>{0, 0, 4}, bottom, false, reward), 5);
    EXPECT_EQ(Quillon::Core::DrawCubeKind(rows, std::vector<int>{0, 2, 4}, bottom, false, reward), 3);
    // The result is 2 although the rows hold only 1, 3 and 5, so the reward board does not come
    // from the weighted draw.
    EXPECT_EQ(Quillon::Core::DrawCubeKind(rows, std::vector<int>{0, 2, 4}, bottom, true, reward), 2)
        << "the level's last board is still the reward board until it has had one";
    const auto top = [](float, float max) { return max; };
    // Weights 3 and 2 total 5, and the draw returns that 5. Row 5 has no entry and counts as 0, so
    // the end of the range falls to row 3.
    EXPECT_EQ(Quillon::Core::DrawCubeKind(rows, std::vector<int>{3, 2}, top, false, reward), 3)
        << "a row without a band weight weighs nothing; a draw on the total takes the last positive row";
}

}  // namespace
