/*
 * Turns a saved setting and a screen size into the scale for the 3D textures, resolving Auto by
 * pixel count first.
 */
#include "ui/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace Quillon::Core {

RenderQuality QualityOf(int saved) {
    switch (saved) {
        case int(RenderQuality::Sharp): return RenderQuality::Sharp;
        case int(RenderQuality::Smooth): return RenderQuality::Smooth;
        default: return RenderQuality::Auto;
    }
}

RenderQuality ChosenQuality(RenderQuality quality, glm::ivec2 screen) {
    if (quality != RenderQuality::Auto) return quality;
    const double pixels = double(std::max(screen.x, 0)) * double(std::max(screen.y, 0));
    return pixels <= kAutoSharpPixels ? RenderQuality::Sharp : RenderQuality::Smooth;
}

float RenderScale(RenderQuality quality, glm::ivec2 screen) {
    if (ChosenQuality(quality, screen) == RenderQuality::Sharp) return 1.0f;
    // For 1080 by 1920 the ratio is 4, its root 2 and the scale 1/2; for 1440 by 2560 the root is
    // about 2.67, so the divisor is 3. The 1e-9 keeps a rounding error from lifting an exact 2 to
    // 3.
    const double pixels = double(std::max(screen.x, 1)) * double(std::max(screen.y, 1));
    // The smallest whole divisor of the screen's sides, 2 at least, that brings the 3D within
    // its pixels.
    const double divisor = std::max(2.0, std::ceil(std::sqrt(pixels / kSmoothPixels) - 1e-9));
    return float(1.0 / divisor);
}

}  // namespace Quillon::Core
