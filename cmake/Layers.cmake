# The layers of the house, bottom to top: the one table of what each layer may use.
# The build makes one static library per layer from it (cmake/Game.cmake links each only to the
# layers it may use), and the test LayerIncludes (cmake/CheckLayers.cmake) fails when a file
# includes a header of a layer it may not use. Tests under tests/<folder> follow the rules of the
# layer that owns <folder>; tests/support and tests/content may use every layer.
#
#   layer       folders                 may use
#   engine      engine                  (nothing of the game)
#   engine_sdl  engine/backend/sdl      engine
#   core        core, data              engine
#   ui          ui                      core, engine
#   screens     screens                 ui, core, engine
#   workshop    workshop, press         screens, ui, core, engine
#   app         app                     every layer
#
# Two layers hold two folders each because the game's own design ties them both ways: the
# shared utilities' settings lookup reads the tables while the tables use the core's singletons
# (core, data); the press and the workshop controller call each other (workshop, press).

set(STAMPSHOP_LAYERS engine engine_sdl core ui screens workshop app)

set(STAMPSHOP_LAYER_engine_FOLDERS engine)
set(STAMPSHOP_LAYER_engine_USES "")
set(STAMPSHOP_LAYER_engine_sdl_FOLDERS engine/backend/sdl)
set(STAMPSHOP_LAYER_engine_sdl_USES engine)
set(STAMPSHOP_LAYER_core_FOLDERS core data)
set(STAMPSHOP_LAYER_core_USES engine)
set(STAMPSHOP_LAYER_ui_FOLDERS ui)
set(STAMPSHOP_LAYER_ui_USES core engine)
set(STAMPSHOP_LAYER_screens_FOLDERS screens)
set(STAMPSHOP_LAYER_screens_USES ui core engine)
set(STAMPSHOP_LAYER_workshop_FOLDERS workshop press)
set(STAMPSHOP_LAYER_workshop_USES screens ui core engine)
set(STAMPSHOP_LAYER_app_FOLDERS app)
set(STAMPSHOP_LAYER_app_USES workshop screens ui core engine_sdl engine)

# Test folders that are not a layer's own folder, and the layer whose rules they follow.
set(STAMPSHOP_TEST_FOLDER_sdl engine_sdl)
set(STAMPSHOP_TEST_FOLDER_support app)
set(STAMPSHOP_TEST_FOLDER_content app)
set(STAMPSHOP_TEST_FOLDER_reliability app)
