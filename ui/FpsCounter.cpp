/*
 * Averages over stretches of at least half a second, so the text changes about twice a second.
 */
#include "ui/FpsCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Quillon::Core {

void FpsCounter::OnFrame(float) {
    elapsed_ += engine().time().unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < 0.5f) return;
    // For example, 30 frames in 0.5 s give 60.
    fps_ = float(frames_) / elapsed_;
    frames_ = 0;
    elapsed_ = 0.0f;
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->SetText(std::to_string(int(std::lround(fps_))) + " FPS");
}

}  // namespace Quillon::Core
