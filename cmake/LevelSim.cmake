# The headless level player (tests/support/LevelSim.*): shared by the content tests and the
# benchmarks, defined once whichever of them is built.
if(NOT TARGET level_sim)
  add_library(level_sim STATIC ${CMAKE_SOURCE_DIR}/tests/support/LevelSim.cpp)
  target_include_directories(level_sim PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(level_sim PUBLIC stampshop_app)
  stampshop_warnings(level_sim)
endif()
