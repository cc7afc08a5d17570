# Install rules for a desktop Linux install, and the Debian package and the
# tarball made from them (scripts/package). The game finds its pictures from
# where its executable lies: <prefix>/games/tappaloo reads
# <prefix>/share/games/tappaloo/images, so any prefix works.

set(TAPPALOO_APP_ID "org.example.tappaloo")
# The release notes: the Debian changelog and the metainfo's releases.
include(cmake/Changelog.cmake)

set(_pkg "${CMAKE_BINARY_DIR}/packaging")
file(WRITE ${_pkg}/changelog "${TAPPALOO_CHANGELOG_DEBIAN}")
configure_file(packaging/${TAPPALOO_APP_ID}.metainfo.xml.in
               ${_pkg}/${TAPPALOO_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright.in ${_pkg}/copyright @ONLY)
# Manual pages and the changelog compressed without names or times in them.
foreach(_f ${CMAKE_SOURCE_DIR}/packaging/tappaloo.6 ${CMAKE_SOURCE_DIR}/packaging/tappaloo-save.1
           ${_pkg}/changelog)
  get_filename_component(_name ${_f} NAME)
  add_custom_command(OUTPUT ${_pkg}/${_name}.gz
    COMMAND gzip -9n -c ${_f} > ${_pkg}/${_name}.gz
    DEPENDS ${_f} ${CMAKE_SOURCE_DIR}/CHANGELOG.md VERBATIM)
  list(APPEND _gz ${_pkg}/${_name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${_gz})

install(TARGETS tappaloo DESTINATION games)
install(TARGETS tappaloo-save DESTINATION bin)
install(DIRECTORY images/ DESTINATION share/games/tappaloo/images)
install(FILES packaging/${TAPPALOO_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY packaging/icons/ DESTINATION share/icons/hicolor PATTERN "*.ico" EXCLUDE)
install(FILES ${_pkg}/${TAPPALOO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/tappaloo.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg}/tappaloo-save.1.gz DESTINATION share/man/man1)
install(FILES ${_pkg}/copyright DESTINATION share/doc/tappaloo)
install(FILES ${_pkg}/changelog.gz DESTINATION share/doc/tappaloo)

# ---- packages ---------------------------------------------------------------
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TAPPALOO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TAPPALOO_DEB_ARCH)
  set(TAPPALOO_DEB_ARCH "${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_PACKAGE_NAME tappaloo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tappaloo v2 developers")
set(CPACK_PACKAGE_CONTACT "Tappaloo v2 developers <developers@tappaloo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clicker game with a Turkish interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Click the play area to earn points (KZ) and spend them in a market on\nbackgrounds, songs, timed multipliers, miners and click effects. The\nsave is kept in the player's data folder.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${TAPPALOO_DEB_ARCH}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time by raylib's window layer and sound, so no tool sees them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxcursor1, libxi6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${MAKER_WEB_ADDRESS}/")
# The tarball: one folder that plays from wherever it is unpacked.
set(CPACK_PACKAGE_FILE_NAME "tappaloo-${PROJECT_VERSION}-linux-${TAPPALOO_DEB_ARCH}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/CPackPerGenerator.cmake")
include(CPack)
