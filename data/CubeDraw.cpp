/*
 * Walks the rows with a running total that shrinks as they are passed, and hands the winning row,
 * drawn or fallback, to one helper that applies the reward-board rule.
 */
#include "data/CubeDraw.h"

#include "engine/core/Random.h"

namespace Quillon::Core {

namespace {

int Take(const PCube& row, bool lastBoard, bool& rewardDrawn) {
    if (row.id == kRewardCubeId) rewardDrawn = true;
    return (lastBoard && !rewardDrawn) ? kRewardCubeId : row.id;
}

}  // namespace

int DrawCubeKind(const TableRows<PCube>& rows, engine::Random& random, bool lastBoard, bool& rewardDrawn) {
    return DrawCubeKind(rows, [&random](float min, float max) { return random.Range(min, max); }, lastBoard,
                        rewardDrawn);
}

int DrawCubeKind(const TableRows<PCube>& rows, const DrawInclusive& draw, bool lastBoard, bool& rewardDrawn) {
    float total = 0.0f;
    for (const auto& row : rows) total += static_cast<float>(row->cube_weight);
    const PCube* lastPositive = nullptr;
    for (const auto& row : rows) {
        const float r = draw(0.0f, total);
        // With weights 1 and 3, the first row wins when r from [0, 4] is below 1, about one time
        // in four; otherwise 3 remains for the second row.
        total -= static_cast<float>(row->cube_weight);
        if (r < static_cast<float>(row->cube_weight)) return Take(*row, lastBoard, rewardDrawn);
        if (row->cube_weight > 0) lastPositive = row.get();
    }
    return lastPositive ? Take(*lastPositive, lastBoard, rewardDrawn) : 0;
}

}  // namespace Quillon::Core
