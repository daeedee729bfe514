/*
 * Makes up a random stage row: it rolls a board count between two settings, draws each board kind,
 * and joins the ids and star marks into comma-separated texts. GetSaveRandExcel runs the steps in
 * the order they need: Init clears the shared fields, CubeCount fills them, and GetSaveExcel packs
 * them into a PStage. A setting that is not a number, an unloaded board table or a failed draw
 * ends in a std::runtime_error.
 */
#include "data/SaveExcelManager.h"

#include <cmath>
#include <stdexcept>

#include "core/Const.h"
#include "data/CubeDraw.h"
#include "data/TableManager.h"
#include "data/Util.h"
#include "engine/core/Log.h"

namespace Quillon::Core {

namespace {

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round would give
// 3 and 4.
int RoundHalfToEven(double x) {
    const double low = std::floor(x);
    const double rest = x - low;
    if (rest > 0.5) return static_cast<int>(low) + 1;
    if (rest < 0.5) return static_cast<int>(low);
    const int even = static_cast<int>(low);
    return even % 2 == 0 ? even : even + 1;
}

int ParseSettingInt(const char* key) {
    const std::string text = Util::GetPConfigByKey(key);
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops quietly at the first character it cannot use, so "12x" would read as 12;
    // comparing the length used with the whole text refuses it. Empty and out-of-range texts
    // arrive here with used at 0.
    if (used == 0 || used != text.size())
        throw std::runtime_error(std::string("setting \"") + key + "\" must be a whole number, not \"" + text + "\"");
    return value;
}

const TableRows<PCube>& CubeRows() {
    const auto* rows = TableManager::Instance().GetPCubeData();
    if (!rows) throw std::runtime_error("the board table Config/cfg_pcube is not loaded");
    return *rows;
}

}  // namespace

void SaveExcelManager::AddCubeNum(const std::string& id) {
    if (!CubeNum.empty()) CubeNum += "," + id;
    else CubeNum = id;
}

void SaveExcelManager::AddStarNum(int id) {
    const PCube* row = TableManager::Instance().GetPCubeByKey(id);
    if (!row) throw std::runtime_error("board kind " + std::to_string(id) + " has no row in Config/cfg_pcube");
    StarCount += row->star_count;
}

// Must run after the last board is drawn, as it reads the finished sum. With 6 boards and 15
// stars, 7.5 rounds to 8 and 80 percent is 12, giving "6,8,12".
void SaveExcelManager::SetStarNum() {
    const int a = RoundHalfToEven(StarCount * 0.5);
    const int b = RoundHalfToEven(StarCount * 0.8);
    engine::log::Info(std::to_string(cubeCount));
    engine::log::Info(std::to_string(a));
    engine::log::Info(std::to_string(b));
    StarNum = std::to_string(cubeCount) + "," + std::to_string(a) + "," + std::to_string(b);
}

PStage SaveExcelManager::GetSaveRandExcel() {
    Init();
    CubeCount();
    return GetSaveExcel();
}

PStage SaveExcelManager::GetSaveExcel() const {
    const auto* stages = TableManager::Instance().GetPStageData();
    PStage row;
    // One past the number of rows: 41 for a table of 40, and 1 when the table is not loaded.
    row.id = static_cast<int>(stages ? stages->size() : 0) + 1;
    row.click_move = 1;
    row.cube_num = CubeNum;
    row.star_count = StarNum;
    return row;
}

void SaveExcelManager::Init() {
    cubeCount = 0;
    CubeNum.clear();
    StarNum.clear();
    currentCubeNum = 0;
    rewCube = false;
    cubeId.assign(1, '0');  // not = "0": GCC 12 warns wrongly (-Wrestrict) on that in Release builds
}

void SaveExcelManager::CubeCount() {
    StarCount = 0;
    const int least = ParseSettingInt(Const::KEY_MIN_CUBE_COUNT);
    const int most = ParseSettingInt(Const::KEY_MAX_CUBE_COUNT);
    cubeCount = engine().random().Range(least, most + 1);  // both ends included
    // The counter is a field because GetRandomWeightedIndex reads it to tell the last board.
    for (currentCubeNum = 0; currentCubeNum < cubeCount; ++currentCubeNum) InstanceCubeNum();
    SetStarNum();
}

void SaveExcelManager::InstanceCubeNum() {
    const int drawn = GetRandomWeightedIndex();
    // The row is looked up by id because the draw may answer with the reward kind instead of the
    // row it landed on. That kind needs a row of its own, or the last board can end in the error
    // below.
    const PCube* row = nullptr;
    for (const auto& candidate : CubeRows())
        if (candidate->id == drawn) {
            row = candidate.get();
            break;
        }
    if (!row)
        throw std::runtime_error(
            "no board kind could be drawn: Config/cfg_pcube has no row with a positive cube_weight");
    cubeId = std::to_string(row->id);
    // The game appends to the service's instance, which is this object unless a second one was
    // placed in a scene.
    Instance().AddCubeNum(cubeId);
    AddStarNum(row->id);
}

int SaveExcelManager::GetRandomWeightedIndex() {
    // With 6 boards, index 5 is the last. rewCube is passed by reference and carries over from
    // board to board until Init clears it.
    return DrawCubeKind(CubeRows(), engine().random(), currentCubeNum + 1 == cubeCount, rewCube);
}

}  // namespace Quillon::Core
