// Board tally and generated levels: the id list, the weighted draw with its forced reward board,
// the star thresholds (half to even) and the board count range.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "data/CubeDraw.h"
#include "data/DataTestFixture.h"
#include "data/SaveExcelManager.h"
#include "engine/core/Log.h"

using Quillon::Core::DrawCubeKind;
using Quillon::Core::SaveExcelManager;
using Quillon::Core::TableRows;

namespace {

// Generates levels from small tables and checks the rows that come out. A test calls UseTables to
// write the board kinds and the count range and to load them, seeds the engine's random source
// where it needs many different draws, then generates a row and splits its comma list with Items.
// The tally keeps the latest result, so its fields are compared with the returned row. One test
// calls the draw function directly with a fake random source to reach the exact ends of the range.
class Tally : public data_tests::DataTest {
protected:
    // Board kinds "id:weight:stars" and the count range, then the tables.
    void UseTables(const std::string& kinds, int least, int most) {
        std::string rows;
        std::stringstream list(kinds);
        for (std::string kind; std::getline(list, kind, ' ');) {
            int id = 0, weight = 0, stars = 0;
            // "2:0:3" becomes id 2, weight 0, 3 stars. Fields that cannot be read stay 0.
            std::sscanf(kind.c_str(), "%d:%d:%d", &id, &weight, &stars);
            if (!rows.empty()) rows += ",";
            rows += "{\"id\": " + std::to_string(id) + ", \"cube_weight\": " + std::to_string(weight) +
                    ", \"star_count\": " + std::to_string(stars) + "}";
        }
        WriteTable("cfg_pcube", rows);
        // Settings hold their values as text, so the numbers are written in quotes.
        WriteTable("cfg_pconfig", "{\"id\": 1, \"key\": \"MinCubeCount\", \"value\": \"" + std::to_string(least) +
                                      "\"}, {\"id\": 2, \"key\": \"MaxCubeCount\", \"value\": \"" +
                                      std::to_string(most) + "\"}");
        // Loading comes last, after both tables are in place.
        LoadTables();
    }
    SaveExcelManager& tally() { return SaveExcelManager::Instance(); }
    static std::vector<std::string> Items(const std::string& list) {
        std::vector<std::string> out;
        std::stringstream s(list);
        // An empty list gives no items at all, not one empty item.
        for (std::string item; std::getline(s, item, ',');) out.push_back(item);
        return out;
    }
};

TEST_F(Tally, AddCubeNumBuildsACommaList) {
    tally().AddCubeNum("4");
    EXPECT_EQ(tally().CubeNum, "4");
    tally().AddCubeNum("7");
    EXPECT_EQ(tally().CubeNum, "4,7");
}

TEST_F(Tally, TheLastBoardIsTheRewardBoardWhenNoneCameBefore) {
    // Kind 2 has weight 0, so the weighted draw cannot yield it; when it appears, it was forced.
    UseTables("1:1:1 2:0:3 3:1:1", 3, 3);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding before each generation makes a failure repeatable from the seed in the message.
        e().random().Seed(seed);
        const PStage row = tally().GetSaveRandExcel();
        const auto boards = Items(row.cube_num);
        ASSERT_EQ(boards.size(), 3u) << row.cube_num;
        EXPECT_NE(boards[0], "2");
        EXPECT_NE(boards[1], "2");
        EXPECT_EQ(boards[2], "2") << "seed " << seed;
        // The tally's cubeId is left at the last board drawn.
        EXPECT_EQ(tally().cubeId, "2");
    }
}

TEST_F(Tally, ARewardBoardDrawnEarlierLetsTheLastBoardBeDrawnByWeight) {
    UseTables("1:0:1 2:1:1", 2, 2);  // only kind 2 can be drawn
    const PStage row = tally().GetSaveRandExcel();
    // The first board is already kind 2, so the second is not forced; it is 2 again only because
    // nothing else has weight.
    EXPECT_EQ(row.cube_num, "2,2");
    UseTables("1:1:1 2:1:1", 4, 4);
    std::set<std::string> lastBoards;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        e().random().Seed(seed);
        const auto boards = Items(tally().GetSaveRandExcel().cube_num);
        bool earlierReward = false;
        // Looks at all boards but the last. Writing i + 1 < size avoids the wrap-around that size
        // - 1 would have on an empty list.
        for (size_t i = 0; i + 1 < boards.size(); ++i) earlierReward = earlierReward || boards[i] == "2";
        if (earlierReward) lastBoards.insert(boards.back());
    }
    // Had the reward been forced even after an earlier one, the set would hold only "2".
    EXPECT_EQ(lastBoards, (std::set<std::string>{"1", "2"}));
}

TEST_F(Tally, StarThresholdsRoundHalfToEven) {
    struct Case {
        const char* kinds;  // two kinds of one star value each: 1 drawn twice, then the reward
        const char* expected;
    };
    // 1+1+3 = 5: 2.5 gives 2, 4.0 gives 4. 2+2+3 = 7: 3.5 gives 4, 5.6 gives 6.
    const Case cases[] = {{"1:1:1 2:0:3", "3,2,4"}, {"1:1:2 2:0:3", "3,4,6"}, {"1:1:3 2:0:3", "3,4,7"}};
    for (const Case& c : cases) {
        UseTables(c.kinds, 3, 3);
        engine::log::ClearCaptured();
        const PStage row = tally().GetSaveRandExcel();
        EXPECT_EQ(row.star_count, c.expected);
        EXPECT_EQ(tally().StarNum, c.expected);
        const auto& lines = engine::log::Captured();
        ASSERT_GE(lines.size(), 3u);
        const auto parts = Items(c.expected);
        // The three thresholds are logged one per line as the last entries, in the same order as
        // in the list.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[lines.size() - 3 + i].text, parts[i]);
    }
}

TEST_F(Tally, AGeneratedRowFollowsTheStageTable) {
    UseTables("1:1:1 2:1:1", 3, 3);
    const size_t stages = Quillon::Core::TableManager::Instance().GetPStageData()->size();
    const PStage row = tally().GetSaveRandExcel();
    // The row takes the id after the last stage, assuming the table's ids run from 1 without gaps.
    EXPECT_EQ(row.id, static_cast<int>(stages) + 1);
    EXPECT_EQ(row.click_move, 1);
    EXPECT_EQ(row.max_hor, 0);
    // Reads back the row just generated, which the tally has kept.
    EXPECT_EQ(tally().GetSaveExcel().cube_num, row.cube_num);
}

TEST_F(Tally, TheBoardCountIncludesBothEnds) {
    UseTables("1:1:1 2:1:1", 3, 5);
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        e().random().Seed(seed);
        const int boards = static_cast<int>(Items(tally().GetSaveRandExcel().cube_num).size());
        // The reported count has to match the boards really listed, whatever number was drawn.
        EXPECT_EQ(tally().GetCubeCount(), boards);
        counts.insert(boards);
    }
    // With an upper end left out, 5 would never turn up; 200 seeds give each count ample chance.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
}

TEST_F(Tally, ADrawOnTheRemainingTotalTakesTheLastRowOfPositiveWeight) {
    auto row = [](int id, int weight) {
        auto r = std::make_shared<PCube>();
        r->id = id;
        r->cube_weight = weight;
        return std::shared_ptr<const PCube>(r);
    };
    const TableRows<PCube> rows = {row(1, 1), row(2, 0), row(3, 1), row(4, 0)};
    // Stands in for the random source and returns the upper bound, the edge where a strict
    // comparison could run past every row.
    const auto top = [](float, float max) { return max; };  // every draw lands on the remaining total
    bool reward = false;
    // The weights are 1, 0, 1, 0. A draw at the very end must fall on row 3, not on the weightless
    // row 4 and not on nothing.
    EXPECT_EQ(DrawCubeKind(rows, top, false, reward), 3);
    EXPECT_FALSE(reward);
    // The third argument marks the last board. No reward has come yet, so kind 2 is returned
    // despite its weight of 0.
    EXPECT_EQ(DrawCubeKind(rows, top, true, reward), 2);  // still the forced reward on the last board
    const auto bottom = [](float, float) { return 0.0f; };
    // A draw of 0 belongs to the first row that has weight.
    EXPECT_EQ(DrawCubeKind(rows, bottom, false, reward), 1);
    const TableRows<PCube> none = {row(1, 0), row(2, 0)};
    // The id 0 means that nothing could be drawn.
    EXPECT_EQ(DrawCubeKind(none, top, false, reward), 0);
}

TEST_F(Tally, NoDrawableBoardOrAMissingSettingFailsTheGeneration) {
    // With two boards the first is not the last, so no reward is forced there and the draw has no
    // row to choose.
    UseTables("1:0:1 2:0:1", 2, 2);
    try {
        tally().GetSaveRandExcel();
        FAIL() << "all weights 0 must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("positive cube_weight"), std::string::npos) << e.what();
    }
    WriteTable("cfg_pconfig", R"({"id": 1, "key": "MinCubeCount", "value": "2"})");
    // Loads only the settings again; the new table has one row, so MaxCubeCount is now absent.
    Quillon::Core::TableData<PConfig>::Instance().LoadData("cfg_pconfig");
    EXPECT_THROW(tally().GetSaveRandExcel(), std::runtime_error);
}

}  // namespace
