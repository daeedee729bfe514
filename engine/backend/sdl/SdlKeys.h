// SdlKeys: the engine's lower-case key names for SDL key codes: letters and digits as
// themselves, "space", "escape", "return", "backspace", "tab", "delete", "left", "right", "up",
// "down", "left shift", "f1", keypad digits "[0]".."[9]", "enter" (keypad), punctuation as its
// character; other keys by SDL's own name in lower case. Empty for unknown keys.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

std::string KeyNameForSdlKey(int32_t sdlKeycode);

}  // namespace engine
