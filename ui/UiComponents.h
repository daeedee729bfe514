// Registers the behaviours of the presentation framework (cameras, sound, the input widgets the
// window framework attaches) with the engine's component registry, so that scenes and window
// layouts can place them. Each layer of the game registers its own; the app calls them all.
#pragma once

namespace Quillon {
void RegisterUiComponents();
}  // namespace Quillon
