// ScreenCover: shortens a frame's draw list where a camera's picture covers the whole screen.
// The game shows each of its 3D areas that way (a camera films into a render texture, and a
// raw image as large as the screen shows it under the windows), and on a software rasteriser
// every full-screen pass is a good part of the frame.
//
// The cover is the last opaque canvas quad of a screen pass that fills the whole screen with
// the whole of a render texture, unclipped. What the screen showed under it is left out: screen
// passes before it, its own pass's meshes and the canvas items before it.
//
// When, moreover, the cover is untinted, the texture is exactly the screen's size, one camera
// alone fills it (its whole viewport, clearing it with a colour) and nothing else in the frame
// samples it, that camera films straight onto the screen, just before the cover's pass, and the
// cover goes: no copy, and the texture is not drawn into this frame (it keeps its last picture).
#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Whether any pass of the list reads the texture (a canvas item, a mesh's picture, a projector).
bool ListSamples(const DrawList& list, const Texture* texture);

// Returns the render textures whose cameras now film onto the screen instead (none or one).
// Textures in `keepFilled` are always filmed into (their picture is wanted afterwards).
std::vector<const RenderTexture*> ShortenCoveredScreen(DrawList& list, const std::vector<const RenderTexture*>& keepFilled = {});

}  // namespace engine
