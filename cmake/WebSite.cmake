# The browser build's page (included by app/CMakeLists.txt under emscripten): stampshop.js and
# .wasm, stampshop.data with the packed assets (scripts/web/packassets.py) and the font cut down
# to the game's characters (scripts/web/fontsubset.py), our own page (without its comment lines:
# scripts/web/lean.py) with its icon, the bare WebGL 2 page the browser's frame rate is measured
# against (bench/webgl_reference.html, as reference.html), the automation scripts, and what makes
# the page an app (its manifest, icons and offline keeper), all in STAMPSHOP_WEB_SITE (the target
# stampshop_site).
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

# The page as an app: its manifest, the icons the manifest names (painted by tools/artgen, cut to
# small palettes here), and the offline keeper sw.js, written last from the finished site so that
# its cache is named after this build's content (scripts/web/offline.py).
file(GLOB WEB_PAGE_ICON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Textures/Page/*.png)
set(WEB_PAGE_ICONS "${CMAKE_BINARY_DIR}/web/icons")
add_custom_command(OUTPUT ${WEB_PAGE_ICONS}/.made
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/pageicons.py ${CMAKE_SOURCE_DIR}/assets/Textures/Page ${WEB_PAGE_ICONS}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PAGE_ICONS}/.made
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/pageicons.py ${WEB_PAGE_ICON_SOURCES}
  COMMENT "The page's icons from the painted ones")

file(GLOB WEB_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/automation/*.script ${CMAKE_SOURCE_DIR}/scripts/web/*.script)
add_custom_target(stampshop_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAMPSHOP_WEB_SITE}/scripts
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/lean.py ${CMAKE_SOURCE_DIR}/app/web/index.html ${STAMPSHOP_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_FAVICON} ${STAMPSHOP_WEB_SITE}/favicon.ico
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/bench/webgl_reference.html ${STAMPSHOP_WEB_SITE}/reference.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_SCRIPTS} ${STAMPSHOP_WEB_SITE}/scripts/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest
          ${STAMPSHOP_WEB_SITE}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${STAMPSHOP_WEB_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${WEB_PAGE_ICONS} ${STAMPSHOP_WEB_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E rm -f ${STAMPSHOP_WEB_SITE}/icons/.made
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/offline.py ${CMAKE_SOURCE_DIR}/app/web/sw.js ${STAMPSHOP_WEB_SITE}
  DEPENDS stampshop ${CMAKE_SOURCE_DIR}/app/web/index.html ${WEB_FAVICON} ${CMAKE_SOURCE_DIR}/bench/webgl_reference.html
          ${WEB_SCRIPTS} ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest ${WEB_PAGE_ICONS}/.made
          ${CMAKE_SOURCE_DIR}/app/web/sw.js ${CMAKE_SOURCE_DIR}/scripts/web/offline.py ${CMAKE_SOURCE_DIR}/scripts/web/lean.py
  COMMENT "The page in ${STAMPSHOP_WEB_SITE}")
