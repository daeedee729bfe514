# The layers of the house, bottom to top: the one table of what each layer may use.
# The build makes one static library per game layer from it (cmake/Game.cmake links each only to
# the layers it may use), and the test LayerIncludes (cmake/CheckLayers.cmake) fails when a file
# includes a header of a layer it may not use, or a private header from outside its owner.
# Tests under tests/<folder> follow the rules of the layer that owns <folder>; tests/support,
# tests/content and tests/reliability follow the app's.
#
#   layer       folders                 may use
#   engine      engine                  (nothing of the game; its sub-layers below)
#   engine_sdl  engine/backend/sdl      engine
#   core        core                    engine
#   data        data                    core, engine
#   ui          ui                      data, core, engine
#   workshop    workshop                ui, data, core, engine
#   screens     screens                 workshop, ui, data, core, engine
#   app         app                     every layer
#
# Each game layer is one folder, and no two folders include each other.

set(STAMPSHOP_LAYERS engine engine_sdl core data ui workshop screens app)

set(STAMPSHOP_LAYER_engine_FOLDERS engine)
set(STAMPSHOP_LAYER_engine_USES "")
set(STAMPSHOP_LAYER_engine_sdl_FOLDERS engine/backend/sdl)
set(STAMPSHOP_LAYER_engine_sdl_USES engine)
set(STAMPSHOP_LAYER_core_FOLDERS core)
set(STAMPSHOP_LAYER_core_USES engine)
set(STAMPSHOP_LAYER_data_FOLDERS data)
set(STAMPSHOP_LAYER_data_USES core engine)
set(STAMPSHOP_LAYER_ui_FOLDERS ui)
set(STAMPSHOP_LAYER_ui_USES data core engine)
set(STAMPSHOP_LAYER_workshop_FOLDERS workshop)
set(STAMPSHOP_LAYER_workshop_USES ui data core engine)
set(STAMPSHOP_LAYER_screens_FOLDERS screens)
set(STAMPSHOP_LAYER_screens_USES workshop ui data core engine)
set(STAMPSHOP_LAYER_app_FOLDERS app)
set(STAMPSHOP_LAYER_app_USES screens workshop ui data core engine_sdl engine)

# The engine's own sub-layers, bottom to top. They build as the one library `engine` (the frame
# loop ties them together), and the include check holds each to the sub-layers it may use. A
# row's folders may also name single files (the frame loop's own file sits beside the core
# headers it runs). Folders in one row include each other; no include runs back down a row.
#
#   sub-layer        folders                                            may use
#   engine_base      engine/core engine/scene engine/resources          (nothing)
#                    engine/platform
#   engine_media     engine/render engine/ui engine/input engine/anim   engine_base
#                    engine/audio
#   engine_physics   engine/physics                                     engine_media, engine_base
#   engine_backend   engine/backend (the backend interface, headless)   engine_base
#   engine_frame     engine/core/Engine.cpp, engine/EngineComponents.*  every sub-layer
set(STAMPSHOP_ENGINE_LAYERS engine_base engine_media engine_physics engine_backend engine_frame)

set(STAMPSHOP_LAYER_engine_base_FOLDERS engine/core engine/scene engine/resources engine/platform)
set(STAMPSHOP_LAYER_engine_base_USES "")
set(STAMPSHOP_LAYER_engine_media_FOLDERS engine/render engine/ui engine/input engine/anim engine/audio)
set(STAMPSHOP_LAYER_engine_media_USES engine_base)
set(STAMPSHOP_LAYER_engine_physics_FOLDERS engine/physics)
set(STAMPSHOP_LAYER_engine_physics_USES engine_media engine_base)
set(STAMPSHOP_LAYER_engine_backend_FOLDERS engine/backend)
set(STAMPSHOP_LAYER_engine_backend_USES engine_base)
set(STAMPSHOP_LAYER_engine_frame_FOLDERS engine/core/Engine.cpp engine/EngineComponents.h engine/EngineComponents.cpp)
set(STAMPSHOP_LAYER_engine_frame_USES engine_physics engine_media engine_backend engine_base)

# Private headers: only files of the owning layer (any of its sub-layers) and the tests of that
# layer may include them. The engine's hooks for its own parts; the GL device's passes and the
# SDL backend's own pieces (the app sees SdlBackend.h, LetterBox.h and Screenshot.h).
set(STAMPSHOP_PRIVATE_engine engine/core/EngineInternals.h)
set(STAMPSHOP_PRIVATE_engine_sdl
    engine/backend/sdl/GlApi.h engine/backend/sdl/GlCanvasPass.h engine/backend/sdl/GlFrame.h
    engine/backend/sdl/GlMeshPass.h engine/backend/sdl/GlRenderDevice.h engine/backend/sdl/GlResources.h
    engine/backend/sdl/GlScreen.h engine/backend/sdl/GlShaders.h engine/backend/sdl/GlState.h engine/backend/sdl/GlStillCache.h
    engine/backend/sdl/SdlAudioDevice.h engine/backend/sdl/SdlKeys.h engine/backend/sdl/TextRaster.h)

# Test folders that are not a layer's own folder, and the layer whose rules they follow.
set(STAMPSHOP_TEST_FOLDER_sdl engine_sdl)
set(STAMPSHOP_TEST_FOLDER_support app)
set(STAMPSHOP_TEST_FOLDER_content app)
set(STAMPSHOP_TEST_FOLDER_reliability app)
