# The game's libraries, one per layer of cmake/Layers.cmake, each linked only to the layers it
# may use: game_core, game_data, game_ui, game_workshop, game_screens (one folder each).
# `game` is all of them together, for the app, the tests and the benchmarks.
include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)

function(stampshop_game_layer layer)
  set(sources "")
  foreach(folder ${STAMPSHOP_LAYER_${layer}_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(uses "")
  foreach(lower ${STAMPSHOP_LAYER_${layer}_USES})
    if(lower MATCHES "^engine")
      list(APPEND uses ${lower})
    else()
      list(APPEND uses game_${lower})
    endif()
  endforeach()
  if(sources)
    add_library(game_${layer} STATIC ${sources})
    target_link_libraries(game_${layer} PUBLIC ${uses} PRIVATE nlohmann_json::nlohmann_json)
    stampshop_warnings(game_${layer})
    # The lowest layer makes the precompiled headers, the others compile with its flags and reuse them.
    if(layer STREQUAL "core")
      stampshop_precompiled(game_core)
    else()
      stampshop_precompiled(game_${layer} REUSE_FROM game_core)
    endif()
  else()
    add_library(game_${layer} INTERFACE)  # a layer with no sources yet
    target_link_libraries(game_${layer} INTERFACE ${uses})
  endif()
endfunction()

foreach(layer core data ui workshop screens)
  stampshop_game_layer(${layer})
endforeach()

add_library(game INTERFACE)
target_link_libraries(game INTERFACE game_screens game_workshop game_ui game_data game_core engine)
