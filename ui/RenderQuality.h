// RenderQuality: how finely the game's three 3D areas are drawn. Each is filmed into a texture
// that follows the screen at a render scale (engine::RenderTexture::FollowScreen) and is
// stretched once onto it, while the windows keep the screen's own pixels.
//
//   高清 (Sharp):  the screen's own pixels.
//   流畅 (Smooth): half the screen's pixels each way, or less where that is still more than
//                 kSmoothPixels (a 540x960 screen's): always a whole fraction of the screen
//                 (1/2, 1/3 ...), so that each 3D pixel covers a whole square of screen pixels
//                 and the stretch stays even.
//
// The player picks one in the settings window (UPlayer::Quality, handed to RTCamera when the
// window opens and at each switch); until then the screen's pixel count picks: Sharp up to kAutoSharpPixels, Smooth above, so that a phone's 1080x1920 screen
// does not cost four times a 540x960 window. A saved value this game does not know counts as
// not chosen (a later version's record).
#pragma once

#include <glm/glm.hpp>

namespace Quillon::Core {

enum class RenderQuality { Auto = 0, Sharp = 1, Smooth = 2 };

inline constexpr double kSmoothPixels = 540.0 * 960.0;
inline constexpr double kAutoSharpPixels = 1.5 * kSmoothPixels;

// A saved UPlayer::Quality as a quality (an unknown value is Auto).
RenderQuality QualityOf(int saved);
// Auto resolved for a screen of that size (Sharp or Smooth).
RenderQuality ChosenQuality(RenderQuality quality, glm::ivec2 screen);
// The render scale of the 3D areas for that quality and screen (0 < scale <= 1).
float RenderScale(RenderQuality quality, glm::ivec2 screen);

}  // namespace Quillon::Core
