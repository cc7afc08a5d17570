# The browser build (included by CMakeLists.txt under emscripten): the page
# (index.html, .js, .wasm, .data), the songs that come after start-up, the
# storage, songs and decoding scripts run before the game, the pictures'
# decoder, and the start-up benchmark's floor page. scripts/web lays out
# what it builds as a version of the site (scripts/lib/web-version).

# ---- the page ----------------------------------------------------------------
# One page: index.html, .js, .wasm and .data (images/ preloaded at images/).
set(TAPPALOO_WEB_PAGE
  -sUSE_GLFW=3 -sALLOW_MEMORY_GROWTH=1 -sASYNCIFY -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=FS
  --preload-file ${CMAKE_BINARY_DIR}/web-startup/images@images
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html)
target_sources(tappaloo PRIVATE web/glfw_compat.c)
set_target_properties(tappaloo PROPERTIES OUTPUT_NAME index SUFFIX ".html")
# ---- the asset folder, split: start-up's package and the songs ----------------
# The page's start-up package holds every file of images/ but the songs
# the market and the inventory play: those wait in songs/ beside the page,
# each fetched when it is first played (songs.js), and their names, sizes
# and digests go into the script. shipped_files.txt lists every shipped
# file with its size and digest.
set(TAPPALOO_STARTUP_SONGS background.mp3 jk.mp3)  # the default song, the scare sound
file(GLOB_RECURSE _shipped LIST_DIRECTORIES false RELATIVE ${CMAKE_SOURCE_DIR}/images
     ${CMAKE_SOURCE_DIR}/images/*)
list(SORT _shipped)
set(_listing "")
set(_later "")
set(_startup_files "")
foreach(_f IN LISTS _shipped)
  file(SIZE ${CMAKE_SOURCE_DIR}/images/${_f} _size)
  file(SHA256 ${CMAKE_SOURCE_DIR}/images/${_f} _digest)
  string(APPEND _listing "${_digest}  ${_size}  ${_f}\n")
  get_filename_component(_ext ${_f} EXT)
  if(_ext STREQUAL ".mp3" AND NOT _f IN_LIST TAPPALOO_STARTUP_SONGS)
    configure_file(${CMAKE_SOURCE_DIR}/images/${_f} ${CMAKE_BINARY_DIR}/songs/${_f} COPYONLY)
    string(APPEND _later "  '${_f}': { size: ${_size}, sha256: '${_digest}' },\n")
  else()
    configure_file(${CMAKE_SOURCE_DIR}/images/${_f} ${CMAKE_BINARY_DIR}/web-startup/images/${_f} COPYONLY)
    list(APPEND _startup_files ${CMAKE_BINARY_DIR}/web-startup/images/${_f})
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/shipped_files.txt.new "${_listing}")
configure_file(${CMAKE_BINARY_DIR}/shipped_files.txt.new ${CMAKE_BINARY_DIR}/shipped_files.txt COPYONLY)
set_property(TARGET tappaloo APPEND PROPERTY LINK_DEPENDS ${_startup_files})
# ---- the platform's scripts, run before the game ------------------------------
# The browser's side of the platform, run before the game: the save's
# storage, built from its parts into one function (their shared state stays
# inside it), the pictures' decoder and full screen.
set(_web src/platform/web)
# One script built from parts, inside one function (their shared state
# stays inside it) whose record `name` becomes Module.<module>.
function(tappaloo_web_script module name)
  set(_out ${CMAKE_BINARY_DIR}/generated/${module}.js)
  set(_text "// Built by cmake/Web.cmake from src/platform/web/{${ARGN}}.js: edit those.\n")
  string(APPEND _text "Module.${module} = (() => {\n'use strict';\n")
  string(APPEND _text "const MAX_SAVE_BYTES = ${MAX_SAVE_BYTES};  // the game's own reader's limit\n")
  string(APPEND _text "const SAVE_NAME = '${SAVE_FILE_NAME}';  // the game's own save file's name\n")
  string(APPEND _text "${TAPPALOO_WEB_CONSTANTS_${module}}")
  foreach(_part IN LISTS ARGN)
    file(READ ${CMAKE_SOURCE_DIR}/src/platform/web/${_part}.js _part_text)
    string(APPEND _text "\n${_part_text}")
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_SOURCE_DIR}/src/platform/web/${_part}.js)
  endforeach()
  string(APPEND _text "\nreturn ${name};\n})();\n")
  file(WRITE ${_out}.new "${_text}")
  configure_file(${_out}.new ${_out} COPYONLY)  # touched only when it changes
endfunction()
tappaloo_web_script(tappalooStorage storage storage tabs database journal writes files leaving)
tappaloo_web_script(tappalooDecoding decoding decoding)
set(TAPPALOO_WEB_CONSTANTS_tappalooSongs
    "// The songs that come after start-up, as shipped: name -> {size, sha256}.\nconst LATER_FILES = {\n${_later}};\n")
tappaloo_web_script(tappalooSongs songs songs)
set(_platform_scripts ${CMAKE_BINARY_DIR}/generated/tappalooStorage.js
    ${CMAKE_BINARY_DIR}/generated/tappalooDecoding.js ${CMAKE_BINARY_DIR}/generated/tappalooSongs.js
    ${CMAKE_SOURCE_DIR}/${_web}/full_screen.js)
foreach(_script IN LISTS _platform_scripts)
  target_link_options(tappaloo PRIVATE "SHELL:--pre-js ${_script}")
endforeach()
target_link_options(tappaloo PRIVATE ${TAPPALOO_WEB_PAGE})
set_property(TARGET tappaloo APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/shell.html ${_platform_scripts})
# ---- the pictures' decoder and the benchmark's floor ---------------------------
# The page's picture decoder, run in a Web Worker (decoder.js and .wasm):
# raylib's own loader, built on its own beside the game.
add_executable(tappaloo-decoder src/platform/decoder_web.c)
target_link_libraries(tappaloo-decoder PRIVATE tappaloo_raylib)
set_target_properties(tappaloo-decoder PROPERTIES OUTPUT_NAME decoder SUFFIX ".js")
target_link_options(tappaloo-decoder PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_decode_picture,_decoded_shape,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/decoder_web.js)
set_property(TARGET tappaloo-decoder APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/decoder_web.js)
add_dependencies(tappaloo tappaloo-decoder)
# The start-up benchmark's floor (scripts/web --bench): the same page and
# pictures, the work start-up must do and nothing else.
add_executable(tappaloo-web-floor EXCLUDE_FROM_ALL bench/web_floor.cpp web/glfw_compat.c)
target_link_libraries(tappaloo-web-floor PRIVATE tappaloo_core)
target_compile_options(tappaloo-web-floor PRIVATE ${TAPPALOO_WARNINGS})
set_target_properties(tappaloo-web-floor PROPERTIES OUTPUT_NAME floor SUFFIX ".html")
target_link_options(tappaloo-web-floor PRIVATE ${TAPPALOO_WEB_PAGE})
