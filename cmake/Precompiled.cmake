# The precompiled headers of the engine and the game's libraries: the component header and the
# math library, which nearly every file includes, parsed once per library instead of once per
# file. stampshop_precompiled(target) makes them for a target; stampshop_precompiled(target
# REUSE_FROM other) reuses those of a target compiled with the same flags.
set(STAMPSHOP_PCH_HEADERS ${CMAKE_SOURCE_DIR}/engine/core/Component.h <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

option(STAMPSHOP_PCH "Precompile the headers nearly every file includes" ON)

function(stampshop_precompiled target)
  if(NOT STAMPSHOP_PCH)
    return()
  endif()
  cmake_parse_arguments(PCH "" "REUSE_FROM" "" ${ARGN})
  if(PCH_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${STAMPSHOP_PCH_HEADERS})
  endif()
  # GCC 12 takes the standard library's own string copies for out-of-bounds reads and writes once <string>
  # comes from a precompiled header (it no longer sees them as system-header code); the same
  # files build clean without one, and Clang, which builds the sanitizer run, keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
