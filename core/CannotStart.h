// The game cannot start: a shipped table, the player record's start or a scene on the way to the
// first screen is broken. The first report is logged ("the game cannot start: WHAT") and kept
// for this engine's run; the app shows it on screen and ends with its own exit status.
#pragma once

#include <string>

namespace Quillon::Core {

void ReportCannotStart(const std::string& what);
// The first report of this run, or null while the game can start.
const std::string* CannotStartReason();

}  // namespace Quillon::Core
