# The layer check's own test: in a small tree of its own, each wrong include below must fail the
# check with a line naming the file and the header, and the tree without it must pass. Run as
#   cmake -DWORK=<empty scratch folder> -P cmake/CheckLayersBites.cmake
if(NOT WORK)
  message(FATAL_ERROR "CheckLayersBites: pass -DWORK=<scratch folder>")
endif()

# file | include | what the line must say
set(cases
  "core/Upward.cpp|screens/UI_Workshop.h|of the screens layer"
  "data/Upward.h|ui/UIBase.h|of the ui layer"
  "workshop/Upward.cpp|screens/UI_LevelCom.h|of the screens layer"
  "engine/core/Object.cpp|core/ExNotify.h|of the core layer"
  "engine/scene/Scene.cpp|engine/render/Camera.h|of the engine_media layer"
  "engine/render/Camera.cpp|engine/physics/Volume.h|of the engine_physics layer"
  "app/App.cpp|engine/core/EngineInternals.h|a private header of the engine layer"
  "app/App.cpp|engine/backend/sdl/GlState.h|a private header of the engine_sdl layer"
  "tests/app/SomeTest.cpp|engine/backend/sdl/GlFrame.h|a private header of the engine_sdl layer"
  "tests/screens/SomeTest.cpp|engine/backend/sdl/SdlBackend.h|of the engine_sdl layer")

# A tree whose every include is within reach: one file per layer, each using the one below.
function(write_sound_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/engine/core/Object.cpp "#include \"engine/core/Object.h\"\n")
  file(WRITE ${root}/engine/scene/Scene.cpp "#include \"engine/core/Object.h\"\n")
  file(WRITE ${root}/engine/render/Camera.cpp "#include \"engine/scene/Scene.h\"\n")
  file(WRITE ${root}/engine/core/Engine.cpp "#include \"engine/core/EngineInternals.h\"\n#include \"engine/physics/Volume.h\"\n")
  file(WRITE ${root}/core/Upward.cpp "#include \"engine/core/Object.h\"\n")
  file(WRITE ${root}/data/Upward.h "#include \"core/ExNotify.h\"\n")
  file(WRITE ${root}/workshop/Upward.cpp "#include \"ui/UIBase.h\"\n")
  file(WRITE ${root}/screens/UI_Workshop.cpp "#include \"workshop/Game.h\"\n")
  file(WRITE ${root}/app/App.cpp "#include \"screens/UI_Workshop.h\"\n#include \"engine/backend/sdl/SdlBackend.h\"\n")
  file(WRITE ${root}/tests/sdl/RenderTest.cpp "#include \"engine/backend/sdl/GlFrame.h\"\n")
  file(WRITE ${root}/tests/engine/DocumentTest.cpp "#include \"engine/core/EngineInternals.h\"\n")
endfunction()

function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                  RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${result} ${r} PARENT_SCOPE)
  set(${output} "${o}${e}" PARENT_SCOPE)
endfunction()

set(failures 0)
set(root ${WORK}/tree)
write_sound_tree(${root})
run_check(${root} r out)
if(NOT r EQUAL 0)
  message("the sound tree fails the check:\n${out}")
  math(EXPR failures "${failures} + 1")
endif()

foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 f)
  list(GET parts 1 header)
  list(GET parts 2 says)
  write_sound_tree(${root})
  file(APPEND ${root}/${f} "#include \"${header}\"\n")
  run_check(${root} r out)
  string(FIND "${out}" "${f} includes \"${header}\"" named)
  string(FIND "${out}" "${says}" said)
  if(r EQUAL 0 OR named EQUAL -1 OR said EQUAL -1)
    message("the check let ${f} include ${header} (expected a failure saying \"${says}\"):\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# A tree with nothing in it (a wrong ROOT) is a failure, not a pass; so is a relative ROOT that
# finds the tree.
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
run_check(${root} r out)
if(r EQUAL 0)
  message("the check passed a tree with no source file:\n${out}")
  math(EXPR failures "${failures} + 1")
endif()
write_sound_tree(${root})
file(APPEND ${root}/core/Upward.cpp "#include \"screens/UI_Workshop.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=tree -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
if(r EQUAL 0)
  message("the check given a relative ROOT let a wrong include pass")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE ${root})
if(failures GREATER 0)
  message(FATAL_ERROR "CheckLayersBites: ${failures} case(s) wrong")
endif()
list(LENGTH cases n)
message("CheckLayersBites: the sound tree passes, and each of ${n} wrong includes fails it")
