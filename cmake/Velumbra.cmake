# Helpers that give every subsystem the same shape: one static library per
# subsystem built from its folders, and one test program per subsystem whose
# tests CTest runs one process each.

set(VELUMBRA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# velumbra_glob_sources(out DIRS dir ... PATTERNS *.cpp ...): the files of
# the given patterns anywhere under the folders, found again when files are
# added or removed.
function(velumbra_glob_sources out)
  cmake_parse_arguments(A "" "" "DIRS;PATTERNS" ${ARGN})
  set(globs)
  foreach(dir ${A_DIRS})
    foreach(pattern ${A_PATTERNS})
      list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir}/${pattern})
    endforeach()
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(velumbra_add_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  velumbra_glob_sources(sources DIRS ${A_DIRS} PATTERNS *.cpp *.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VELUMBRA_WARNINGS})
endfunction()

# velumbra_add_tests(name DIRS tests/x ... DEPS lib ... [ENVIRONMENT VAR=value ...])
function(velumbra_add_tests name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;ENVIRONMENT" ${ARGN})
  velumbra_glob_sources(sources DIRS ${A_DIRS} PATTERNS *.cpp)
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

# velumbra_add_resource_data(target NAMESPACE ns FOLDER dir)
# Builds the files of one folder into the executable as JUCE binary data: the
# header "<ns>.h" declares namespace ns with the generated blobs, their count
# (namedResourceListSize), mangled names (namedResourceList), original file
# names (originalFilenames) and getNamedResource. The rows are in the order the
# folder's "order.txt" lists (one file name a line), else sorted by file name
# ignoring case. A missing or empty folder gives the same declarations with no
# rows, so the tables exist before their assets do.
function(velumbra_add_resource_data target)
  cmake_parse_arguments(A "" "NAMESPACE;FOLDER" "" ${ARGN})
  set(folder ${CMAKE_SOURCE_DIR}/${A_FOLDER})
  set(files)
  if(EXISTS ${folder}/order.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/order.txt)
    file(STRINGS ${folder}/order.txt listed)
    foreach(name ${listed})
      string(STRIP "${name}" name)
      if(name STREQUAL "")
        continue()
      endif()
      if(NOT EXISTS "${folder}/${name}")
        message(FATAL_ERROR "${A_FOLDER}/order.txt lists a missing file: ${name}")
      endif()
      list(APPEND files "${folder}/${name}")
    endforeach()
  elseif(IS_DIRECTORY ${folder})
    file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${folder}/*)
    list(FILTER files EXCLUDE REGEX "/(\\.[^/]*|README\\.md)$")
    list(SORT files CASE INSENSITIVE)
  endif()

  if(files)
    juce_add_binary_data(${target} NAMESPACE ${A_NAMESPACE} HEADER_NAME ${A_NAMESPACE}.h SOURCES ${files})
    # The generated command only watches the list of files; rebuild when a
    # file's contents change too.
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode)
    add_custom_command(OUTPUT ${generated}/BinaryData1.cpp APPEND DEPENDS ${files})
  else()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/velumbra_empty_data_${target})
    file(WRITE ${generated}/${A_NAMESPACE}.h
      "#pragma once\n"
      "// No files to embed yet: the same declarations with no rows.\n"
      "namespace ${A_NAMESPACE}\n{\n"
      "const int namedResourceListSize = 0;\n"
      "inline const char** const namedResourceList = nullptr;\n"
      "inline const char** const originalFilenames = nullptr;\n"
      "inline const char* getNamedResource(const char*, int& dataSizeInBytes)\n"
      "{\n    dataSizeInBytes = 0;\n    return nullptr;\n}\n}\n")
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${generated})
  endif()
endfunction()
