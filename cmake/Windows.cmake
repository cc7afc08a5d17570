# The Windows build (included by CMakeLists.txt when cross-building with
# cmake/mingw-w64-x86_64.cmake): each program's icon and version
# information, and static linking.

# One self-contained program each: only Windows' own DLLs are needed. The
# game is a GUI program (no console window); the save tool is a console one.
set_target_properties(tappaloo PROPERTIES WIN32_EXECUTABLE ON)
set(TAPPALOO_ICO ${CMAKE_SOURCE_DIR}/packaging/icons/tappaloo.ico)
foreach(target tappaloo tappaloo-save)
  set(TAPPALOO_RC_NAME ${target})
  set(TAPPALOO_RC_DESCRIPTION "Tappaloo v2")
  if(target STREQUAL "tappaloo-save")
    set(TAPPALOO_RC_DESCRIPTION "Tappaloo v2 save file reader")
  endif()
  configure_file(packaging/windows/tappaloo.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  target_link_libraries(${target} PRIVATE shell32 ole32)  # the player's data folder
endforeach()
