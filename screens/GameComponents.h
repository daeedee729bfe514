// Registers every behaviour of the game with the engine's component registry, so that scenes and
// window layouts can place them. Call once at start-up, after the engine's own registration.
#pragma once

namespace Quillon {
void RegisterGameComponents();
}  // namespace Quillon
