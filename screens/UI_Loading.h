// The loading window "EntryWnd": waits the length of its splash animation, loads the game scene
// "lobby" through "loading", and when the scene is in place opens the level-enter window and
// the settings window over it. It then closes itself: the player sees the game, not the splash.
#pragma once

#include "engine/core/Sequence.h"
#include "ui/UIBase.h"
#include "ui/WindowNames.h"

namespace engine {
class SkeletonGraphic;
}

namespace Quillon::UI {

class UI_Loading : public UIBase {
public:
    static constexpr const char* kWindowName = WindowNames::Entry;
    void Init() override {}
};

class UI_LoadingLogic : public UI_Loading {
public:
    void OnMemberVars() override;
    void SetInterestNotify() override;
    void Ready() override;
    void OnClear() override {}
    void HandleNotification(const NotifyArgs& args) override;

    engine::SkeletonGraphic* _Skeleton = nullptr;

private:
    engine::Sequence StartUp();
};

}  // namespace Quillon::UI
