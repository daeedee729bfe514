# The browser build's page (included by app/CMakeLists.txt under emscripten): stampshop.js and
# .wasm, stampshop.data with the packed assets (scripts/web/packassets.py) and the font cut down
# to the game's characters (scripts/web/fontsubset.py), our own page with its icon, the bare
# WebGL 2 page the browser's frame rate is measured against (bench/webgl_reference.html, as
# reference.html) and the automation scripts, all in STAMPSHOP_WEB_SITE (the target stampshop_site).
set(WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The CJK font the page's font is cut from")
set(WEB_FONT "${CMAKE_BINARY_DIR}/web/stampshop.ttf")
set(WEB_ASSETS "${CMAKE_BINARY_DIR}/web/assets")
set(WEB_TEXT_FILES "")
foreach(folder assets core data ui screens workshop press app engine)  # fontsubset.py's TEXT_FOLDERS
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.json ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(APPEND WEB_TEXT_FILES ${found})
endforeach()
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
find_program(WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # Debian's, with fontTools
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/fontsubset.py ${WEB_FONT_SOURCE} ${WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/fontsubset.py ${WEB_TEXT_FILES}
  COMMENT "Cutting the font down to the game's characters")
add_custom_command(OUTPUT ${WEB_ASSETS}/.packed
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/packassets.py ${CMAKE_SOURCE_DIR}/assets ${WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_ASSETS}/.packed
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/packassets.py ${WEB_ASSET_FILES}
  COMMENT "Packing the assets for the download")
add_custom_target(stampshop_web_content DEPENDS ${WEB_FONT} ${WEB_ASSETS}/.packed)

set_target_properties(stampshop PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${STAMPSHOP_WEB_SITE}
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/pre.js;${WEB_FONT};${WEB_ASSETS}/.packed")
add_dependencies(stampshop stampshop_web_content)
target_link_options(stampshop PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL built from source does not bring the browser helpers its sound and callbacks use.
  # (the list is in a file: its names start with "$", which no shell or build tool leaves alone)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_funcs.json
  -sENVIRONMENT=web
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--preload-file ${WEB_ASSETS}@/assets"
  "SHELL:--exclude-file '*/.packed'"
  "SHELL:--preload-file ${WEB_FONT}@/fonts/stampshop.ttf")

# The page's icon (/favicon.ico) is the app icon.
set(WEB_FAVICON "${CMAKE_BINARY_DIR}/web/favicon.ico")
set(WEB_APP_ICON "${CMAKE_SOURCE_DIR}/assets/Textures/Splash/app_icon.png")
add_custom_command(OUTPUT ${WEB_FAVICON}
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/favicon.py ${WEB_APP_ICON} ${WEB_FAVICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/favicon.py ${WEB_APP_ICON}
  COMMENT "The page's icon from the app icon")

file(GLOB WEB_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/automation/*.script ${CMAKE_SOURCE_DIR}/scripts/web/*.script)
add_custom_target(stampshop_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAMPSHOP_WEB_SITE}/scripts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html ${STAMPSHOP_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_FAVICON} ${STAMPSHOP_WEB_SITE}/favicon.ico
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/bench/webgl_reference.html ${STAMPSHOP_WEB_SITE}/reference.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_SCRIPTS} ${STAMPSHOP_WEB_SITE}/scripts/
  DEPENDS stampshop ${CMAKE_SOURCE_DIR}/app/web/index.html ${WEB_FAVICON} ${CMAKE_SOURCE_DIR}/bench/webgl_reference.html
          ${WEB_SCRIPTS}
  COMMENT "The page in ${STAMPSHOP_WEB_SITE}")
