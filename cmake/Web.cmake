# The browser build (emscripten; scripts/web.sh configures it). emscripten's CMake toolchain
# searches only its own root, so the libraries come from STAMPSHOP_WEB_DEPS, which scripts/web.sh
# fills: prefix/ (SDL2, FreeType, SDL2_ttf built for WebAssembly) and headers/ (the header-only
# libraries of the host's packages). The same targets as the desktop build are made here, so the
# rest of the build does not know it is in a browser.
set(STAMPSHOP_WEB_DEPS "" CACHE PATH "Libraries for the browser build (scripts/web.sh fills it)")
set(STAMPSHOP_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files go")
if(NOT STAMPSHOP_WEB_DEPS OR NOT EXISTS "${STAMPSHOP_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs STAMPSHOP_WEB_DEPS with the libraries scripts/web.sh builds")
endif()
set(WEB_PREFIX "${STAMPSHOP_WEB_DEPS}/prefix")
set(WEB_HEADERS "${STAMPSHOP_WEB_DEPS}/headers")

# Searched before the C++ library's own headers: its <coroutine> is still experimental.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
# Its compiler then notes, at every co_await, that the experimental names are going away: true,
# and nothing to do about it while this is the library there is.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game reports damaged files with exceptions; without them a bad record would end the game.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(stampshop_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
  endif()
endfunction()

stampshop_web_interface(glm::glm INCLUDES "${WEB_HEADERS}")
stampshop_web_interface(nlohmann_json::nlohmann_json INCLUDES "${WEB_HEADERS}")
stampshop_web_interface(spdlog::spdlog INCLUDES "${WEB_HEADERS}"
                        DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
stampshop_web_interface(CLI11::CLI11 INCLUDES "${WEB_HEADERS}")
stampshop_web_interface(Threads::Threads)  # no threads in the page
stampshop_web_interface(SDL2::SDL2 INCLUDES "${WEB_PREFIX}/include/SDL2" LIBS "${WEB_PREFIX}/lib/libSDL2.a")
stampshop_web_interface(PkgConfig::SDL2TTF INCLUDES "${WEB_PREFIX}/include/SDL2"
                        LIBS "${WEB_PREFIX}/lib/libSDL2_ttf.a;${WEB_PREFIX}/lib/libfreetype.a;SDL2::SDL2")
stampshop_web_interface(OpenGL::GL OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# Debian ships stb's implementation only as a host library: engine/resources compiles it from the
# headers (STAMPSHOP_STB_IMPLEMENTATION).
stampshop_web_interface(PkgConfig::STB INCLUDES "${WEB_HEADERS};${WEB_HEADERS}/stb" DEFINES STAMPSHOP_STB_IMPLEMENTATION)
