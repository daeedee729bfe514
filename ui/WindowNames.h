// The names of the windows that layers under the screens open by name: the tip (UIHelper), the
// loading window (LoadingProxy) and the hold-to-play hint (the workshop controller). Those
// windows (screens/) take their kWindowName from here; every other window's name is a constant
// of its own class.
#pragma once

namespace Quillon::UI::WindowNames {

inline constexpr const char* Entry = "EntryWnd";
inline constexpr const char* Tip = "TipWnd";
inline constexpr const char* HoldToPlay = "HoldToPlayWnd";

}  // namespace Quillon::UI::WindowNames
