// The leave question "LeaveWnd" (front layer): what the workshop's home button (and Esc) asks
// while a level runs, since leaving loses the pieces of the order. Yes leaves to the lobby as the
// home button always did; No closes the question and the level waits, paused, for the player.
// The level lies paused under it (the question covers the play).
#pragma once

#include "screens/UI_Question.h"

namespace Quillon::UI {

class UI_LeaveLevel : public UI_Question {
public:
    static constexpr const char* kWindowName = "LeaveWnd";
    const char* WindowName() const override { return kWindowName; }
};

class UI_LeaveLevelLogic : public UI_LeaveLevel {
public:
    void OnYesClick() override;
};

}  // namespace Quillon::UI
