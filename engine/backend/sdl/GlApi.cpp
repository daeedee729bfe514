// Loading of the GL function table through SDL_GL_GetProcAddress.
#include "engine/backend/sdl/GlApi.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::gl {

#define STAMPSHOP_GL_DEFINE(type, name) type name = nullptr;
// One null pointer per listed function; calling through one before LoadFunctions has filled it
// would crash.
STAMPSHOP_GL_FUNCTIONS(STAMPSHOP_GL_DEFINE)
#undef STAMPSHOP_GL_DEFINE

bool LoadFunctions() {
// The entry's name is also the string looked up, so it must be spelled as GL spells it.
#define STAMPSHOP_GL_LOAD(type, name)                                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                          \
    if (!name) {                                                                          \
        log::Error(std::string("OpenGL: the function " #name " is missing from the driver")); \
        return false;                                                                     \
    }
    // Stops at the first missing function; pointers loaded before it stay set.
    STAMPSHOP_GL_FUNCTIONS(STAMPSHOP_GL_LOAD)
#undef STAMPSHOP_GL_LOAD
    return true;
}

}  // namespace engine::gl
