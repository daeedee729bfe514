// The tables the game ships: every setting the game reads is there once and parses, the stages
// grow and stay winnable, press heads and board kinds are complete, and the list of resources in
// assets/Config/README.md is exactly what the tables name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/Const.h"
#include "core/Util.h"
#include "data/CubeDraw.h"
#include "data/TableManager.h"
#include "data/TableResources.h"
#include "support/EngineFixture.h"

using Quillon::Core::Const;
using Quillon::Core::TableManager;
using Quillon::Core::Util;

namespace {

// Reads the tables through TableManager and Util and compares their values with fixed ranges, with
// each other and with the README. The fixture loads the tables in its constructor, so a test body
// can start with the rows at once. Lists kept as comma-separated text go through Numbers before
// they are counted or compared. The tests share no state of their own and write nothing, so their
// order does not matter.
class ShippedTables : public testing_support::EngineTest {
protected:
    // The engine base is constructed before this body runs, so the loader finds an engine in
    // place.
    ShippedTables() { TableManager::Instance().LoadTableData(); }
    const TableManager& tables() { return TableManager::Instance(); }
};

// Cuts at the commas and converts the pieces with std::stoi: "5,10,15" gives {5, 10, 15}, and an
// empty text gives an empty list. A piece that does not start with a number makes stoi throw,
// which fails the running test.
std::vector<int> Numbers(const std::string& list) {
    std::vector<int> out;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) out.push_back(std::stoi(item));
    return out;
}

TEST_F(ShippedTables, EverySettingTheGameReadsIsThereOnceAndParses) {
    // The trailing "f" that the last loop of this test demands of some raw rows must be gone from
    // what GetPConfigByKey returns: stof on "0.5f" would stop after 3 of 4 characters, and the
    // comparison with value.size() would fail.
    for (const char* key : {Const::KEY_CUBE_TIME, Const::KEY_PACKING_ANIM, Const::KEY_ADDCOUNTTIME_ANIM,
                            Const::KEY_HINDER_ANIM_TIME_ANIM, Const::KEY_NO_OPERATION_TIME,
                            Const::KEY_LOCK_PUNCH_LEVELTIMES}) {
        const std::string value = Util::GetPConfigByKey(key);
        size_t used = 0;
        EXPECT_GT(std::stof(value, &used), 0.0f) << key;
        EXPECT_EQ(used, value.size()) << key;
    }
    const int least = std::stoi(Util::GetPConfigByKey(Const::KEY_MIN_CUBE_COUNT));
    const int most = std::stoi(Util::GetPConfigByKey(Const::KEY_MAX_CUBE_COUNT));
    EXPECT_GE(least, 2);
    // With a minimum of 2 and a maximum of 3 the one possible draw is 2; equal values would leave
    // nothing to draw.
    EXPECT_GT(most, least);  // the workshop draws up to the maximum minus one
    EXPECT_GE(std::stoi(Util::GetPConfigByKey(Const::KEY_PACKING_TIMES)), 1);
    EXPECT_EQ(Numbers(Util::GetPConfigByKey(Const::KEY_STAR_COUNT)).size(), 3u);
    // Compared as text, so "true" or " 1" fails here even where a conversion would accept it.
    const std::string move = Util::GetPConfigByKey(Const::KEY_MOVE_STAGE);
    EXPECT_TRUE(move == "0" || move == "1");

    // Only keys the game names; a float meant as one carries the "f".
    const std::set<std::string> known = {
        Const::KEY_CUBE_TIME, Const::KEY_ADD_COUNT_TIME, Const::KEY_PACKING_TIMES, Const::KEY_PACKING_ANIM,
        Const::KEY_ADDCOUNTTIME_ANIM, Const::KEY_HINDER_ANIM_TIME_ANIM, Const::KEY_MIN_CUBE_COUNT,
        Const::KEY_MAX_CUBE_COUNT, Const::KEY_RANDOM_PUNCH_LOCK, Const::KEY_LOCK_PUNCH_LEVELTIMES,
        Const::KEY_STAR_COUNT, Const::KEY_NO_OPERATION_TIME, Const::KEY_FPS, Const::KEY_MOVE_STAGE,
        Const::KEY_CUBE_BANDS};
    // The lookups above catch a missing key; this catches the opposite, a row whose key is
    // misspelt and so would not be found under any name in the set.
    for (const auto& row : *tables().GetPConfigData()) EXPECT_TRUE(known.count(row->key)) << row->key;
    for (const char* seconds : {Const::KEY_CUBE_TIME, Const::KEY_PACKING_ANIM, Const::KEY_ADDCOUNTTIME_ANIM,
                                Const::KEY_HINDER_ANIM_TIME_ANIM})
        for (const auto& row : *tables().GetPConfigData())
            if (row->key == seconds) {
                // Looks at the stored row instead of GetPConfigByKey, because the suffix belongs
                // to the text in the table.
                EXPECT_EQ(row->value.back(), 'f') << seconds;
            }
}

// Walks the rows in table order and carries the previous row's board count along, so a row is
// checked by itself and against its predecessor. The board table is needed too, since the star
// goals are measured against the boards' own star values.
TEST_F(ShippedTables, StagesGrowAndTheirStarsCanBeReached) {
    const auto& stages = *tables().GetPStageData();
    ASSERT_GE(stages.size(), 12u);
    size_t lastBoards = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        const PStage& s = *stages[i];
        SCOPED_TRACE("stage " + std::to_string(s.id));
        // Ids run 1, 2, 3 without gaps. The band test further down relies on this when it takes
        // the number of rows plus one as the first level without a row.
        EXPECT_EQ(s.id, static_cast<int>(i) + 1);
        EXPECT_EQ(s.unlock_default, i == 0 ? 1 : 0);
        const std::vector<int> boards = Numbers(s.cube_num);
        // Neighbouring stages may have equally many boards; that the count grows at all is checked
        // after the loop.
        EXPECT_GE(boards.size(), lastBoards);
        lastBoards = boards.size();
        int carefulCount = 0;  // the boards' star values, a little above what a careful player punches
        for (int b : boards) {
            const PCube* kind = tables().GetPCubeByKey(b);
            // Ends the test on an unknown kind, because the next line dereferences the row.
            ASSERT_NE(kind, nullptr) << "board kind " << b;
            carefulCount += kind->star_count;
        }
        const std::vector<int> stars = Numbers(s.star_count);
        ASSERT_EQ(stars.size(), 3u);
        EXPECT_LT(stars[0], stars[1]);
        EXPECT_LT(stars[1], stars[2]);
        // The goals lie between one per board and the boards' summed star values: three boards
        // worth 5, 5 and 6 allow a first goal of 3 or more and a third of at most 16.
        EXPECT_GE(stars[0], static_cast<int>(boards.size()));
        EXPECT_LE(stars[2], carefulCount);
        // A GO release ends the board once the sideways count (0) reaches max_hor - 1.
        EXPECT_GE(s.max_hor, 2);
        EXPECT_GE(s.max_ver, 1);
        EXPECT_GT(s.stage_dis, 0.0f);
        EXPECT_GT(s.ver_num, 0.0f);
    }
    EXPECT_GT(lastBoards, Numbers(stages.front()->cube_num).size());
}

// Takes the look from the press model's name and derives the other asset names from it, so
// "Brush_X" demands "AoCao_X", "Collider_X", "X_Shadow" and so on. A new head needs the whole set
// under one look.
TEST_F(ShippedTables, PressHeadsEachHaveTheirOwnLookAndGoodStrokes) {
    const auto& heads = *tables().GetPPunchData();
    std::set<int> ids;
    std::set<std::string> looks;
    for (const auto& p : heads) {
        SCOPED_TRACE("press " + std::to_string(p->id));
        ids.insert(p->id);
        // rfind with position 0 can match only at the start, which makes it a prefix test. It must
        // hold before substr(6) cuts off the six characters of "Brush_".
        ASSERT_EQ(p->model_punch.rfind("Brush_", 0), 0u);
        const std::string look = p->model_punch.substr(6);
        EXPECT_TRUE(looks.insert(look).second) << "one look per head";
        EXPECT_EQ(p->model_groove, "AoCao_" + look);
        EXPECT_EQ(p->model_clip, "Collider_" + look);
        EXPECT_EQ(p->model_item, "Fall_" + look);
        EXPECT_EQ(p->model_packing, "Exhibition_" + look);
        EXPECT_EQ(p->Image_touying, look + "_Shadow");
        EXPECT_EQ(p->Image_clip, look);
        EXPECT_EQ(p->Image_Progress, look + "_Back");
        EXPECT_EQ(p->Image_ProgressA, look + "_FillA");
        EXPECT_EQ(p->Image_ProgressB, look + "_FillB");
        EXPECT_EQ(p->mater_cube, "BanCai_" + look);
        // The next test holds the upgrade levels to the same stroke ranges, so a change of range
        // concerns both places.
        EXPECT_GE(p->BrushDownSpeed, 0.12f);
        EXPECT_LE(p->BrushDownSpeed, 0.2f);
        EXPECT_GE(p->BrushUpSpeed, 0.1f);
        EXPECT_LE(p->BrushUpSpeed, 0.15f);
        EXPECT_GT(p->BrushStopTime, 0.0f);
        EXPECT_LT(p->BrushStopTime, 0.1f);
        EXPECT_GE(p->cube_count, 1);
        EXPECT_GT(p->cube_move_speed, 0.0f);
        EXPECT_GT(p->HandDistance, 0.0f);
        // The board slides from the up-stroke to the next contact (about 0.8 of the down-stroke):
        // punches land about 0.28 apart, so strokes neither overlap nor leave wide gaps.
        const float spacing = p->cube_move_speed * (0.8f * p->BrushDownSpeed + p->BrushUpSpeed + p->BrushStopTime);
        // For example, a down-stroke of 0.15, an up-stroke of 0.12 and a stop of 0.05 slide for
        // 0.12 + 0.12 + 0.05 = 0.29; at a speed of 0.97 that is about 0.281. Accepted are 0.265 to
        // 0.295, so changing one stroke time usually means adjusting cube_move_speed as well.
        EXPECT_NEAR(spacing, 0.28f, 0.015f);
    }
    // Heads 1 and 13 are the two a new player's record starts with, so their rows cannot be
    // dropped.
    for (int id : {1, 13, 2, 14, 7, 15}) EXPECT_TRUE(ids.count(id)) << "press " << id;
    EXPECT_GE(ids.size(), 10u);
}

// Asks by level number and not by row, so a gap between 1 and 8 fails; rows above 8 are allowed
// but not looked at.
TEST_F(ShippedTables, PressLevelsOneToEightAndBoardKindsWithTheRewardBoard) {
    for (int level = 1; level <= 8; ++level) {
        const PBrush* b = tables().GetPBrushByKey(level);
        ASSERT_NE(b, nullptr) << "press level " << level;
        EXPECT_GT(b->need_cube, 0);
        EXPECT_GE(b->down_speed, 0.12f);
        EXPECT_LE(b->down_speed, 0.2f);
        EXPECT_GE(b->up_speed, 0.1f);
        EXPECT_LE(b->up_speed, 0.15f);
    }
    const PCube* reward = tables().GetPCubeByKey(2);
    // The loop below checks the rows that exist; this makes sure that row 2 is among them.
    ASSERT_NE(reward, nullptr);
    EXPECT_GT(reward->cube_weight, 0);
    for (const auto& c : *tables().GetPCubeData()) {
        EXPECT_GT(c->cube_weight, 0) << "board kind " << c->id;
        EXPECT_GT(c->star_count, 0) << "board kind " << c->id;
        EXPECT_GT(c->change_cube_time, 0.0f);
        EXPECT_GT(c->left_hand_move_time, 0.0f);
    }
}

// Reduces a level to the set of board kinds it can bring and compares these sets, whether they
// come from a stage row or from a band.
TEST_F(ShippedTables, DrawnLevelsComeInBandsSoThatLevels10_20And30DrawDifferentBoards) {
    const auto& stages = *tables().GetPStageData();
    const std::vector<Quillon::Core::CubeBand> bands = Quillon::Core::LoadedCubeBands();
    // Fewer bands end the test here, because front() on an empty list is undefined.
    ASSERT_GE(bands.size(), 3u) << "the bands read (a fault is logged)";
    EXPECT_EQ(bands.front().firstLevel, static_cast<int>(stages.size()) + 1) << "the first band follows the last stage row";
    // The kinds a level can bring: a stage row's list, or the kinds its band weighs.
    auto kinds = [&](int level) {
        std::set<int> out;
        // A stage row takes precedence; the band is asked only for a level without one.
        if (const PStage* row = tables().GetPStageByKey(level)) {
            for (int id : Numbers(row->cube_num)) out.insert(id);
            return out;
        }
        const Quillon::Core::CubeBand* band = Quillon::Core::FindCubeBand(bands, level);
        // ASSERT_NE returns without a value and cannot be used in a lambda that returns a set,
        // hence the expectation and the separate return.
        EXPECT_NE(band, nullptr) << "level " << level;
        if (!band) return out;
        // The weights run parallel to the rows of the board table: weights[i] belongs to cubes[i],
        // and 0 keeps that kind out. Reordering the board rows therefore changes what a band
        // means.
        const auto& cubes = *tables().GetPCubeData();
        for (size_t i = 0; i < cubes.size(); ++i)
            if (band->weights[i] > 0) out.insert(cubes[i]->id);
        return out;
    };
    // Sets ignore weights, so two levels that mix the same kinds in different shares count as
    // equal here.
    const std::set<int> k10 = kinds(10), k20 = kinds(20), k30 = kinds(30);
    EXPECT_NE(k10, k20);
    EXPECT_NE(k20, k30);
    EXPECT_NE(k10, k30);
    for (size_t b = 0; b < bands.size(); ++b) {
        SCOPED_TRACE("the band from level " + std::to_string(bands[b].firstLevel));
        EXPECT_GE(bands[b].leastBoards, 5);
        EXPECT_LE(bands[b].mostBoards, 8);
        EXPECT_GE(kinds(bands[b].firstLevel).size(), 4u) << "a band mixes several kinds";
        if (b > 0) {
            // Compares the weights and not the kinds: neighbouring bands may mix the same kinds if
            // their shares differ.
            EXPECT_NE(bands[b].weights, bands[b - 1].weights) << "each band draws differently";
        }
    }
    // Every board kind comes somewhere: in a stage row or in a band.
    std::set<int> all;
    for (const auto& row : stages)
        for (int id : Numbers(row->cube_num)) all.insert(id);
    for (const auto& band : bands)
        for (int id : kinds(band.firstLevel)) all.insert(id);
    for (const auto& c : *tables().GetPCubeData()) EXPECT_TRUE(all.count(c->id)) << "board kind " << c->id << " never comes";
}

// Builds two sets of "path kind" texts and compares them in both directions, so a failure tells
// which side lacks the entry.
TEST_F(ShippedTables, TheReadmeListsExactlyTheResourcesTheTablesName) {
    std::ifstream in(std::string(STAMPSHOP_DEFAULT_ASSETS) + "/Config/README.md");
    ASSERT_TRUE(in) << "assets/Config/README.md";
    std::set<std::string> listed;
    // Matches a line such as "- `Some/Path` (kind)" and yields "Some/Path kind". The kind must be
    // lower-case letters; a line written otherwise is skipped, and its resource then shows up as
    // not in the README.
    const std::regex line(R"(^- `([^`]+)` \(([a-z]+)\))");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) listed.insert(m[1].str() + " " + m[2].str());
    }
    std::set<std::string> named;
    for (const auto& r : Quillon::Core::TableResources())
        named.insert(r.path + " " + Quillon::Core::TableResourceKindName(r.kind));
    for (const auto& n : named) EXPECT_TRUE(listed.count(n)) << "not in the README: " << n;
    for (const auto& l : listed) EXPECT_TRUE(named.count(l)) << "no table names: " << l;
}

}  // namespace
