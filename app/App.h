// App: the `stampshop` program: sets up the engine (backend, components, the first scene), runs
// the frames (with an automation script if one is given) until the run ends, then quits the way
// a person closing the game would and writes the screenshot asked for.
//
// Exit statuses: 0 a normal end; 1 the program could not start; 2 the script cannot be read or
// has an unknown command (before the first frame); 3 a script command failed (after quitting);
// 4 the game cannot start (a shipped table or scene is broken: said on screen, on the standard
// error and in the log).
#pragma once

#include "app/Options.h"

namespace app {

int RunGame(const Options& options);

}  // namespace app
