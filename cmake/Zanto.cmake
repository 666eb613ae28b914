# Helpers shared by every target of the project.

# Warnings as errors for our own code.
function(zanto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                           -Wno-missing-field-initializers)
endfunction()

# A platform layer: a shared library with default visibility, so the host and
# the module share one copy of its registries.
function(zanto_platform_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  zanto_warnings(${target})
endfunction()

# A GoogleTest executable registered with CTest; widgets run offscreen.
function(zanto_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  zanto_warnings(${target})
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ZANTO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ZANTO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# A test that talks to the PostgreSQL server: CTest starts a throwaway cluster
# before the first such test and stops it after the last. The test finds the
# cluster's URI in the file $ZANTO_TEST_PG_STATE/uri.
function(zanto_needs_server test)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED pg_cluster)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZANTO_TEST_PG_STATE=${ZANTO_PG_STATE}")
endfunction()
