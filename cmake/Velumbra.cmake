# Helpers that give every subsystem the same shape: one static library per
# subsystem built from its folders, and one test program per subsystem whose
# tests CTest runs one process each.

set(VELUMBRA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

function(velumbra_add_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VELUMBRA_WARNINGS})
endfunction()

# velumbra_add_tests(name DIRS tests/x ... DEPS lib ... [ENVIRONMENT VAR=value ...])
function(velumbra_add_tests name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;ENVIRONMENT" ${ARGN})
  set(sources)
  foreach(dir ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velumbra_test_support ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VELUMBRA_WARNINGS})
  # The environment reaches every test through the launcher that test
  # discovery and CTest put in front of the executable (cmake -E env). Passed as
  # the ENVIRONMENT property instead, its list separators get lost on the way
  # through gtest_discover_tests and each entry becomes a property of its own.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env ${A_ENVIRONMENT}
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      TIMEOUT 600)
endfunction()
