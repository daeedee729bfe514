// LetterBox: where the game's 9:16 screen sits inside a window of any shape (black bars on the
// long sides), and the mapping of window points to screen points. Pure functions, no SDL.
//
// Window coordinates: drawable pixels from the window's top-left corner, y down (as the window
// system reports them). Screen points: pixels of the letter-box area, origin bottom-left, y up.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct LetterBox {
    int x = 0, y = 0;            // top-left corner of the area inside the window (y down)
    int width = 0, height = 0;   // the game's screen size in pixels

    glm::ivec2 size() const { return {width, height}; }
    // The bottom-left corner in GL window coordinates (y up) for a window of this height.
    int glBottom(int windowHeight) const { return windowHeight - (y + height); }
};

// The largest area of the aspect ratio aspectWidth:aspectHeight centred in the window; never
// smaller than 1x1.
LetterBox FitLetterBox(glm::ivec2 window, int aspectWidth = 9, int aspectHeight = 16);

// A window point (pixels, top-left origin, y down) as a screen point of the letter-box area.
// Points over the bars map outside 0..size, as a pointer dragged off the screen would.
glm::vec2 WindowToScreenPoint(const LetterBox& box, glm::vec2 windowPoint);

// A touch position normalised to the window (0..1 both ways, top-left origin) as a screen point.
glm::vec2 NormalizedToScreenPoint(const LetterBox& box, glm::ivec2 window, glm::vec2 normalized);

}  // namespace engine
