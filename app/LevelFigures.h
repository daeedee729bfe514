// LevelFigures: one log line of figures at every won level, for long runs measured from outside
// (scripts/automation/twenty_levels.script and its test, tests/play/play_check.py):
//   "figures: level 5 won, played 7, count 18, stars 2 of 3, thresholds 7/12/16, game 312.45 s,
//    wall 0.312 s, resident 45.3 MiB"
// the won levels counted since the start, the level just played (the record's level before the
// win raises it), the level's count, the stars that count earns and the level's thresholds for
// the press it was played with (as the level-complete window counts them), the game clock
// (unscaled), the wall clock since the start, and the process's resident memory ("n/a" where the
// system does not say).
#pragma once

#include <chrono>

#include "core/NotifyArgs.h"

namespace engine {
class Engine;
}

namespace app {

class LevelFigures {
public:
    explicit LevelFigures(engine::Engine& e);
    ~LevelFigures();
    LevelFigures(const LevelFigures&) = delete;
    LevelFigures& operator=(const LevelFigures&) = delete;

private:
    void OnLevelWon(const NotifyArgs& args);

    engine::Engine& engine_;
    std::chrono::steady_clock::time_point start_;
    int won_ = 0;
};

}  // namespace app
