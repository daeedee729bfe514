/*
 * Fits the game's area into the window by filling the tighter side and centring the rest, then
 * maps window positions into it. Normalised points are scaled to window pixels first and share the
 * same mapping.
 */
#include "engine/backend/sdl/LetterBox.h"

#include <algorithm>
#include <cmath>

namespace engine {

LetterBox FitLetterBox(glm::ivec2 window, int aspectWidth, int aspectHeight) {
    LetterBox box;
    int w = std::max(1, window.x), h = std::max(1, window.y);
    // Compare w/h with aspectWidth/aspectHeight without rounding.
    if (int64_t(w) * aspectHeight > int64_t(h) * aspectWidth) {
        // The window is too wide: 1920x1080 at 9:16 gives height 1080, width 607.5 rounded to 608,
        // and x 656.
        box.height = h;
        box.width = std::max(1, int(std::lround(double(h) * aspectWidth / aspectHeight)));
    } else {
        box.width = w;
        box.height = std::max(1, int(std::lround(double(w) * aspectHeight / aspectWidth)));
    }
    box.width = std::min(box.width, w);
    box.height = std::min(box.height, h);
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

glm::vec2 WindowToScreenPoint(const LetterBox& box, glm::vec2 p) {
    return {p.x - float(box.x), float(box.height) - (p.y - float(box.y))};
}

glm::vec2 NormalizedToScreenPoint(const LetterBox& box, glm::ivec2 window, glm::vec2 n) {
    return WindowToScreenPoint(box, {n.x * float(window.x), n.y * float(window.y)});
}

}  // namespace engine
