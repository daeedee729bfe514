/*
 * Maps an SDL key code to a name by trying rules from the specific to the general: runs of
 * consecutive codes, a table of fixed names, printable ASCII, and last SDL's own name. The first
 * rule that matches wins, and no state is kept between calls.
 */
#include "engine/backend/sdl/SdlKeys.h"

#include <cctype>

#include <SDL.h>

namespace engine {

std::string KeyNameForSdlKey(int32_t code) {
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, char(code));
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, char(code));
    // SDL numbers the keypad 1 to 9 in a row and puts 0 after 9, so 0 needs its own case below.
    // SDLK_KP_3 gives '1' + 2, hence "[3]".
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return "[" + std::string(1, char('1' + (code - SDLK_KP_1))) + "]";
    switch (code) {
        case SDLK_KP_0: return "[0]";
        case SDLK_KP_ENTER: return "enter";
        case SDLK_KP_PERIOD: return "[.]";
        case SDLK_KP_PLUS: return "[+]";
        case SDLK_KP_MINUS: return "[-]";
        case SDLK_KP_MULTIPLY: return "[*]";
        case SDLK_KP_DIVIDE: return "[/]";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_INSERT: return "insert";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        default: break;
    }
    // The range test must come first, because std::isprint is undefined for values outside
    // unsigned char other than EOF.
    if (code > 0 && code < 128 && std::isprint(code)) return std::string(1, char(code));
    if (code == SDLK_UNKNOWN) return {};
    std::string name = SDL_GetKeyName(SDL_Keycode(code));
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace engine
