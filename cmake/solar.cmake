# One helper per kind of target keeps each folder's CMakeLists to a few uniform lines.

# solar_library(NAME folder SOURCES ... DEPS ...): a static library of one source folder.
function(solar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE solar_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# solar_test(NAME SOURCES ... DEPS ...): a GoogleTest executable discovered into CTest.
function(solar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} solar_test_support GTest::gtest_main GTest::gmock
                                        solar_warnings)
  # Discovery passes properties through several scripts and splits any list value on the way,
  # so the labels become one: "unit-gl". ctest -L takes a regular expression, so both -L unit
  # and -L gl select these tests.
  string(JOIN "-" label unit ${ARG_LABELS})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES LABELS "${label}" DISCOVERY_TIMEOUT 60)
endfunction()
