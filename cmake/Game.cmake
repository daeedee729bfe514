# The game library: every source under the game's folders (core, data, ui, screens, workshop, press).
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/data/*.cpp ${CMAKE_SOURCE_DIR}/ui/*.cpp
     ${CMAKE_SOURCE_DIR}/screens/*.cpp ${CMAKE_SOURCE_DIR}/workshop/*.cpp ${CMAKE_SOURCE_DIR}/press/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC engine PRIVATE nlohmann_json::nlohmann_json)
stampshop_warnings(game)
