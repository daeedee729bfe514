// Registers the behaviours of the workshop and the press (controller, board mover, special boards
// and the small scene behaviours, drag controls, the debug camera, both press heads, the workshop
// window) with the engine's component registry. Each layer registers its own; the app calls them all.
#pragma once

namespace Quillon {
void RegisterWorkshopComponents();
}  // namespace Quillon
