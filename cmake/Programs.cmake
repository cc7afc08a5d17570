# One function for everything the project builds from its sources: the game,
# its tools, the test programs, the benchmarks and the tests' own library.
# Each gets the warnings and the game core; with LABEL it is also registered
# as a test of that label: one test running the program (with ARGS), or with
# DISCOVER one test per GoogleTest case.
#
#   tappaloo_program(<name> [LIBRARY] [EXCLUDE_FROM_ALL] SOURCES <file>...
#                    [LIBS <lib>...] [DEFINES <def>...] [OPTIONS <flag>...]
#                    [LABEL <label> [DISCOVER] [OWN_DISPLAY] [ARGS <arg>...]
#                     [PROPERTIES <test property> <value>...]])
function(tappaloo_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LIBRARY;EXCLUDE_FROM_ALL;DISCOVER;OWN_DISPLAY" "LABEL;SHARDS"
                        "SOURCES;LIBS;DEFINES;OPTIONS;ARGS;PROPERTIES")
  set(exclude "")
  if(arg_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  if(arg_LIBRARY)
    add_library(${name} STATIC ${exclude} ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC tappaloo_core ${arg_LIBS})
  else()
    add_executable(${name} ${exclude} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE tappaloo_core ${arg_LIBS})
  endif()
  target_compile_options(${name} PRIVATE ${TAPPALOO_WARNINGS} ${arg_OPTIONS})
  if(arg_DEFINES)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  endif()
  if(NOT arg_LABEL)
    return()
  endif()
  if(arg_DISCOVER)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
  elseif(arg_SHARDS)
    # A long program's tests dealt out among entries <name>_1 ... <name>_N
    # (googletest's own sharding), each on an X display of its own, which a
    # machine with the processors runs side by side.
    foreach(shard RANGE 1 ${arg_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}_${shard} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/own_display.sh
                                             $<TARGET_FILE:${name}> ${arg_ARGS})
      set_tests_properties(${name}_${shard} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES}
                           ENVIRONMENT "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    if(arg_OWN_DISPLAY)  # on an X display of its own (tests/scripts/own_display.sh)
      add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/own_display.sh
                                    $<TARGET_FILE:${name}> ${arg_ARGS})
    else()
      add_test(NAME ${name} COMMAND ${name} ${arg_ARGS})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
  endif()
endfunction()
