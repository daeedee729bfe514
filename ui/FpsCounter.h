// FpsCounter: the frame-rate overlay of the first scene: a text that shows the frames per second
// of the last half second (unscaled time). Start-up hides it; a build for testers may show it.
#pragma once

#include "engine/core/Component.h"

namespace Quillon::Core {

class FpsCounter : public engine::Behaviour {
public:
    float fps() const { return fps_; }

protected:
    void OnFrame(float dt) override;

private:
    float fps_ = 0.0f, elapsed_ = 0.0f;
    int frames_ = 0;
};

}  // namespace Quillon::Core
