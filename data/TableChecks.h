// What the tables must hold for the game to play, checked before it does, so that a broken
// shipped table stops the start with its file, row and value named instead of failing mid-game
// (a won level not saved, every drawn level refused, an error line a frame).
//
// - CheckSetting: a setting the game reads has a value of its kind within its range (after the
//   cut at the first "f", as the game reads it). Each cfg_pconfig row is checked as it loads.
// - CheckTablesForPlay: once all five tables are loaded (start-up): every setting the game reads
//   is there exactly once, MinCubeCount <= MaxCubeCount, the stage table has rows (at most
//   kMaxStages), each stage names only board kinds that cfg_pcube has, at most kMaxBoardsPerLevel
//   of them, and its star thresholds are whole numbers; the rows a new player starts with exist
//   (press heads 1 and 13, upgrade level 1) and so does the reward board (kind 2).
// Faults are TableLoadError, also logged.
#pragma once

#include <optional>
#include <string>

namespace Quillon::Core {

inline constexpr int kMaxStages = 10000;
inline constexpr int kMaxBoardsPerLevel = 100;
// The longest stroke, pause or board move a row may ask for: longer ones make the game stand still.
inline constexpr float kMaxMoveSeconds = 10.0f;

// Why the value does not do for the setting ("of the setting MinCubeCount, \"abc\", must be ..."),
// or nothing (also for a key the game does not read).
std::optional<std::string> CheckSetting(const std::string& key, const std::string& value);

void CheckTablesForPlay();

}  // namespace Quillon::Core
