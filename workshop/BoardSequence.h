// BoardSequence: the level's boards, a part of the workshop controller (Game). At the level's
// entry it fixes how many boards the level has and which: the stage row's list when the level
// has a row; else a draw from the level's band (data/CubeDraw.h) or, without bands, between the
// settings MinCubeCount and MaxCubeCount (the maximum never drawn), every board drawn at once in
// play order by the same rules as a draw at each board's set-up would be (the last board is
// board 2 when none came before it), so that the level's thresholds are known from the start.
// The draws come from the level's own random stream, seeded at the entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/CubeDraw.h"
#include "engine/core/Random.h"

namespace Quillon::Logic {

class Game;

class BoardSequence {
public:
    explicit BoardSequence(Game& game) : game_(game) {}

    // A new level: seeds the level's stream, sets the controller's cubeCount and fixes the boards.
    void Enter(uint64_t seed);
    // The id of the level's board number `index` (from 0).
    const std::string& BoardId(int index) const;

    engine::Random& random() { return mLevelRandom; }

private:
    void CubeCount();
    void DrawBoards();
    int GetRandomWeightedIndex();

    Game& game_;
    bool mListed = false;
    std::vector<std::string> mListedBoards;  // the stage row's board list, when there is one
    std::vector<std::string> mDrawnBoards;   // else the boards drawn at the level's entry
    engine::Random mLevelRandom;
    std::optional<Core::CubeBand> mBand;  // the band a drawn level draws from, if any
};

}  // namespace Quillon::Logic
