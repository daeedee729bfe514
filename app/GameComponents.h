// Registers every behaviour of the game, layer by layer (each layer's own registration), with
// the engine's component registry. Call once, after the engine's own registration.
#pragma once

namespace Quillon {
void RegisterGameComponents();
}  // namespace Quillon
