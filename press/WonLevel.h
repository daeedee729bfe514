// WonLevel: what a won level earns, written to the save file the moment the level is won rather
// than after the result screen's animations, so that quitting on the result screen keeps the win.
// The level-complete window commits it; the level-complete scene's level-up then finds the level
// already raised for this win and does not raise it again (used alone, it raises it itself).
//
// It also keeps the press the level was played with: the win's unlock step may put another press
// in use before the packing has run, and the box is packed with the pieces that were punched.
#pragma once

namespace Quillon::Logic {

class WonLevel {
public:
    // Keeps the press (a PPunch id) the level just won was played with; called before the unlock step.
    static void KeepPlayedPress(int punchId);
    // The press the win under way was played with; with no win under way, the press in use.
    static int PlayedPress();
    // Raises the player's level by one and saves; remembers that this win's level is raised.
    static void RaiseLevel();
    // True once after RaiseLevel: the level of the win under way is already raised.
    static bool TakeRaised();
    // The result screen is left: the next packing with no win under way uses the press in use.
    static void End();
};

}  // namespace Quillon::Logic
