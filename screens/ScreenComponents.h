// Registers the behaviours of the screens (start-up, the windows around the workshop, the
// level-enter scene) with the engine's component registry. Each layer registers its own; the app
// calls them all.
#pragma once

namespace Quillon {
void RegisterScreenComponents();
}  // namespace Quillon
