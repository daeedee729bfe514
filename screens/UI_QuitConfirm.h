// The quit confirmation "QuitWnd" (front layer): what Esc asks on the level-enter screen of the
// desktop game. Yes quits as a person closing the game would (every behaviour hears the quit, so
// the record is saved); No closes the window and the screen goes on as it was.
#pragma once

#include "screens/UI_Question.h"

namespace Quillon::UI {

class UI_QuitConfirm : public UI_Question {
public:
    static constexpr const char* kWindowName = "QuitWnd";
    const char* WindowName() const override { return kWindowName; }
};

class UI_QuitConfirmLogic : public UI_QuitConfirm {
public:
    void OnYesClick() override;
};

}  // namespace Quillon::UI
