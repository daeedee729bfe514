// The weighted draw of a board kind, shared by the board tally and the workshop controller.
// Row by row in table order, r is drawn from [0, remaining weight] (both ends included) and the
// row is taken when r < its weight; so a kind comes with probability weight / total, and weight 0
// never. Drawing kind 2 (the reward board) sets rewardDrawn; on the level's last board, kind 2
// replaces whatever was drawn until the level has had one. A draw that lands exactly on the
// remaining total takes no row: the last row of positive weight is taken instead. Returns 0
// only when no row has a positive weight.
#pragma once

#include <functional>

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

}  // namespace Quillon::Core
