// WonLevel: what a won level earns, written to the save file the moment the level is won rather
// than after the result screen's animations, so that quitting on the result screen keeps the win.
// The level-complete window commits it; the level-complete scene's level-up then finds the level
// already raised for this win and does not raise it again (used alone, it raises it itself).
#pragma once

namespace Quillon::Logic {

class WonLevel {
public:
    // Raises the player's level by one and saves; remembers that this win's level is raised.
    static void RaiseLevel();
    // True once after RaiseLevel: the level of the win under way is already raised.
    static bool TakeRaised();
};

}  // namespace Quillon::Logic
