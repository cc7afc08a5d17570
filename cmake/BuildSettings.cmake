# Checks the build settings and writes them into generated/build_settings.h.

string(LENGTH "${SAVE_FILE_KEY}" _key_len)
if(NOT _key_len EQUAL 24)
  message(FATAL_ERROR "SAVE_FILE_KEY must be exactly 24 characters (it has ${_key_len})")
endif()
# The key goes into the header as byte values, so any printable character is safe.
set(SAVE_FILE_KEY_BYTES "")
foreach(_i RANGE 23)
  string(SUBSTRING "${SAVE_FILE_KEY}" ${_i} 1 _c)
  string(HEX "${_c}" _h)
  if(NOT _h MATCHES "^[0-9a-f][0-9a-f]$")
    message(FATAL_ERROR "SAVE_FILE_KEY must be printable ASCII")
  endif()
  math(EXPR _v "0x${_h}")
  if(_v LESS 32 OR _v GREATER 126)
    message(FATAL_ERROR "SAVE_FILE_KEY must be printable ASCII (character ${_i} is 0x${_h})")
  endif()
  string(APPEND SAVE_FILE_KEY_BYTES "'\\x${_h}', ")
endforeach()

if(NOT TOLERANCE_BYTES MATCHES "^[0-9]+$")
  message(FATAL_ERROR "TOLERANCE_BYTES must be a whole number of bytes")
endif()

# The expected size of the asset folder is measured from the committed images/.
file(GLOB_RECURSE _images LIST_DIRECTORIES false CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/images/*")
set(EXPECTED_IMAGES_SIZE_BYTES 0)
foreach(_f IN LISTS _images)
  if(NOT IS_SYMLINK "${_f}")
    file(SIZE "${_f}" _s)
    math(EXPR EXPECTED_IMAGES_SIZE_BYTES "${EXPECTED_IMAGES_SIZE_BYTES} + ${_s}")
  endif()
endforeach()
message(STATUS "images/ holds ${EXPECTED_IMAGES_SIZE_BYTES} bytes (tolerance ${TOLERANCE_BYTES})")

# The web address is shown as text; escape it for a C string.
string(REPLACE "\\" "\\\\" MAKER_WEB_ADDRESS_C "${MAKER_WEB_ADDRESS}")
string(REPLACE "\"" "\\\"" MAKER_WEB_ADDRESS_C "${MAKER_WEB_ADDRESS_C}")

# The largest save the game reads (a save is about 300 bytes), and the save
# file's name in its folder: one value each for the game and the browser's
# storage script.
set(MAX_SAVE_BYTES 65536)
set(SAVE_FILE_NAME save_data.txt)

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)

# Any change to a shipped file re-runs this, so the expected size never drifts.
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_images})
