// The weighted draw of a board kind, shared by the board tally and the workshop controller.
// Row by row in table order, r is drawn from [0, remaining weight] (both ends included) and the
// row is taken when r < its weight; so a kind comes with probability weight / total, and weight 0
// never. Drawing kind 2 (the reward board) sets rewardDrawn; on the level's last board, kind 2
// replaces whatever was drawn until the level has had one. A draw that lands exactly on the
// remaining total takes no row: the last row of positive weight is taken instead. Returns 0
// only when no row has a positive weight.
//
// Drawn levels come in bands. The setting "CubeBands" lists them by their first level and their
// board count, both ends included: "21:5-6,41:6-7" is 5 or 6 boards from level 21 on, 6 or 7 from
// level 41 on. Each board kind's `band_weight` gives its weight in each band, in the same order
// ("30,0": 30 in the first band, never in the second). A band draws its boards by the same draw
// over its own weights. Levels before the first band, and every level of tables without the
// setting, draw as before: "MinCubeCount" to "MaxCubeCount" boards by `cube_weight`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ConfigRows.h"
#include "data/TableData.h"

namespace engine {
class Random;
}

namespace Quillon::Core {

constexpr int kRewardCubeId = 2;

// A uniform float from min to max, both included.
using DrawInclusive = std::function<float(float min, float max)>;

int DrawCubeKind(const TableRows<PCube>& rows, const DrawInclusive& draw, bool lastBoard, bool& rewardDrawn);
int DrawCubeKind(const TableRows<PCube>& rows, engine::Random& random, bool lastBoard, bool& rewardDrawn);
// The same draw over other weights, one per row in table order (a row without one weighs 0).
int DrawCubeKind(const TableRows<PCube>& rows, const std::vector<int>& weights, const DrawInclusive& draw, bool lastBoard,
                 bool& rewardDrawn);
int DrawCubeKind(const TableRows<PCube>& rows, const std::vector<int>& weights, engine::Random& random, bool lastBoard,
                 bool& rewardDrawn);

struct CubeBand {
    int firstLevel = 0;
    int leastBoards = 0, mostBoards = 0;  // both included
    std::vector<int> weights;             // one per cfg_pcube row, in table order
};

// The bands of a "CubeBands" text and the rows' band weights. Empty text: no bands. A fault (an
// entry that does not read, first levels that do not rise, a board count below 1 or upside
// down, a row without one whole weight of 0 or more per band, a band whose weights are all 0)
// gives no bands and says what is wrong in `error`, naming the table.
std::vector<CubeBand> ReadCubeBands(const std::string& setting, const TableRows<PCube>& rows, std::string& error);
// The bands of the loaded tables (none without the setting); a fault is logged, naming the table,
// and the level draws as if there were no bands.
std::vector<CubeBand> LoadedCubeBands();
// The band a level draws from: the last one whose first level it has reached; null before the
// first band.
const CubeBand* FindCubeBand(const std::vector<CubeBand>& bands, int level);

}  // namespace Quillon::Core
