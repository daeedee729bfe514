/*
 * Settles how many boards a level has and which ids they carry before play begins. Enter seeds the
 * random stream first, then fixes the count, then draws, because the count may take a value from
 * that stream and the draw loop runs up to the count. The controller's cubeCount and
 * currentCubeNum are written straight through its reference, so the controller sees the results at
 * once. Later BoardId answers from the list that mListed selects.
 */
#include "workshop/BoardSequence.h"

#include <sstream>
#include <stdexcept>

#include "core/Const.h"
#include "data/SaveExcelManager.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "data/Util.h"
#include "workshop/Game.h"

namespace Quillon::Logic {

using Core::Const;

namespace {
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) items.push_back(item);
    // getline yields no field after a final comma, so "3,5," gives two items in the loop and the
    // third, empty one here; empty text gives none.
    if (!text.empty() && text.back() == ',') items.emplace_back();
    return items;
}
}  // namespace

void BoardSequence::Enter(uint64_t seed) {
    mLevelRandom.Seed(seed);
    CubeCount();
    DrawBoards();
}

const std::string& BoardSequence::BoardId(int index) const {
    // at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
    // size_t and throws too.
    return mListed ? mListedBoards.at(size_t(index)) : mDrawnBoards.at(size_t(index));
}

void BoardSequence::CubeCount() {
    int& cubeCount = game_.cubeCount;
    mListedBoards.clear();
    if (const PStage* row = game_.LevelRow()) {
        mListedBoards = SplitCommas(row->cube_num);
        cubeCount = int(mListedBoards.size());
        mListed = true;
        return;
    }
    mListed = false;
    mBand.reset();
    const std::vector<Core::CubeBand> bands = Core::LoadedCubeBands();
    if (const Core::CubeBand* band = Core::FindCubeBand(bands, Core::UserManager::Instance().Owner().Level)) {
        mBand = *band;
        cubeCount = mLevelRandom.Range(band->leastBoards, band->mostBoards + 1);  // both included
        return;
    }
    int min = std::stoi(Core::Util::GetPConfigByKey(Const::KEY_MIN_CUBE_COUNT));
    int max = std::stoi(Core::Util::GetPConfigByKey(Const::KEY_MAX_CUBE_COUNT));
    cubeCount = mLevelRandom.Range(min, max);  // the maximum itself is never drawn
}

void BoardSequence::DrawBoards() {
    mDrawnBoards.clear();
    if (mListed) return;
    // Drawn in play order, as each board's set-up would draw it, but all at the level's entry:
    // the level's boards are fixed before it starts, so its thresholds are known from the start.
    int& current = game_.currentCubeNum;
    // The controller's own counter drives the loop because GetRandomWeightedIndex reads it to
    // recognise the last board: with four boards that is at 3.
    for (current = 0; current < game_.cubeCount; ++current) {
        int id = GetRandomWeightedIndex();
        const PCube* row = Core::TableManager::Instance().GetPCubeByKey(id);
        if (!row) throw std::runtime_error("the workshop drew board " + std::to_string(id) + ", which Config/cfg_pcube does not have");
        mDrawnBoards.push_back(std::to_string(row->id));
        Core::SaveExcelManager::Instance().AddCubeNum(mDrawnBoards.back());
    }
    current = 0;
}

int BoardSequence::GetRandomWeightedIndex() {
    const auto* rows = Core::TableManager::Instance().GetPCubeData();
    if (!rows) throw std::runtime_error("the workshop: Config/cfg_pcube is not loaded");
    const bool last = game_.cubeCount == game_.currentCubeNum + 1;
    if (mBand) return Core::DrawCubeKind(*rows, mBand->weights, mLevelRandom, last, game_.rewCube);
    return Core::DrawCubeKind(*rows, mLevelRandom, last, game_.rewCube);
}

}  // namespace Quillon::Logic
