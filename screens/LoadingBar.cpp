/*
 * Eases the bar's fill upward on each frame, quickly at first and then slower.
 */
#include "screens/LoadingBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void LoadingBar::OnFrame(float) {
    elapsed_ += engine().time().unscaledDeltaTime();
    float t = std::clamp(elapsed_ / std::max(0.01f, seconds), 0.0f, 1.0f);
    // Runs from 0.05 to 0.9; t = 0.5 gives 0.05 + 0.85 * 0.75 = 0.6875.
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetFillAmount(0.05f + 0.85f * (1.0f - (1.0f - t) * (1.0f - t)));
}
