// SaveFailedNotice: tells the player that the progress was not saved ("进度未能保存"), a small
// pill over every screen (its own canvas, "UI/SaveFailedNotice"), shown for kShown seconds of
// unscaled time (a paused workshop does not hold it) whenever the player record raises its
// notice: once each time saving begins to fail (data/UserManager.h). It takes no touches.
// Start-up makes the one notice of the run; it survives scene loads.
#pragma once

#include "engine/core/Component.h"

namespace Quillon {

class SaveFailedNotice : public engine::Behaviour {
public:
    static constexpr const char* kLayout = "UI/SaveFailedNotice";
    static constexpr const char* kPill = "m_Notice";  // the child shown and hidden
    static constexpr double kShown = 4.0;

    // Makes the notice from its layout; throws (naming the layout) when it cannot.
    static void Create();

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    engine::GameObject* Pill();
    double mHideAt = -1.0;
};

}  // namespace Quillon
