# Helpers that give every subsystem the same shape: one static library per
# subsystem built from its folders, and one test program per subsystem whose
# tests CTest runs in one process or a few.

set(VELUMBRA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# Most of a compile goes into reading the JUCE and GoogleTest headers (several
# seconds a file under the sanitizers), so the libraries and the test programs
# compile their files in batches (unity builds): one translation unit of
# about VELUMBRA_UNITY_BATCH_SIZE files each, which reads the headers once. Files of
# a batch share one translation unit, so names in anonymous namespaces and
# file-static names must differ between the files of a library or test program
# (or the file is listed in velumbra_compile_alone).
#
# The batches are laid out once the folder's CMakeLists.txt is done (sources
# added later with target_sources count too): the files are spread evenly over
# the batches, so that no batch of a file or two reads all the headers again,
# and the files that include a header of VELUMBRA_HEAVY_HEADERS (template
# libraries that cost tens of seconds a translation unit) share one batch,
# which reads them and instantiates their templates once.
set(VELUMBRA_HEAVY_HEADERS "CImg\\.h" "opencv2/")
function(velumbra_unity_build target enabled)
  cmake_parse_arguments(A "" "BATCH" "" ${ARGN})
  if(NOT A_BATCH)
    set(A_BATCH ${VELUMBRA_UNITY_BATCH_SIZE})
  endif()
  if(enabled)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    # A deferred call reads its arguments when it runs: pass them as written now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL velumbra_lay_out_unity_batches [[${target}]] [[${A_BATCH}]])")
  endif()
endfunction()

function(velumbra_lay_out_unity_batches target batch)
  get_target_property(sources ${target} SOURCES)
  list(JOIN VELUMBRA_HEAVY_HEADERS "|" heavy_pattern)
  set(heavy)
  set(rest)
  set(count 0)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE)
    get_source_file_property(alone "${path}" SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.(cpp|cxx|cc|c)$" OR alone)
      list(APPEND rest "${source}")
      continue()
    endif()
    math(EXPR count "${count} + 1")
    set(includes)
    if(EXISTS "${path}")
      file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${heavy_pattern})")
    endif()
    if(includes)
      list(APPEND heavy "${source}")
    else()
      list(APPEND rest "${source}")
    endif()
  endforeach()
  # As many batches as the files fill to about the batch size, evenly filled.
  math(EXPR batches "(${count} + ${batch} / 2) / ${batch}")
  if(batches LESS 1)
    set(batches 1)
  endif()
  math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
  if(size LESS 1)
    set(size 1)
  endif()
  set_target_properties(${target} PROPERTIES
    SOURCES "${heavy};${rest}"
    UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# velumbra_thin_program(target): a program whose own code is thin beside the
# libraries it drives (a test program, a demo). In the Debug build (the
# sanitizer build of scripts/test) it compiles without optimisation, which
# takes a third of the time of an optimised build; the libraries keep theirs, and with them
# almost all of the running time.
function(velumbra_thin_program target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# velumbra_compile_alone(file ...): files (relative to the source folder) that
# keep a translation unit of their own in a unity build, because a helper in
# their anonymous namespace has the name of one in another file of the same
# library or test program. Call it in the folder that creates the target.
function(velumbra_compile_alone)
  foreach(file ${ARGN})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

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
  velumbra_unity_build(${name} ${VELUMBRA_UNITY_LIBRARIES})
endfunction()

# velumbra_add_tests(name DIRS tests/x ... DEPS lib ... [ENVIRONMENT VAR=value ...]
#                    [SHARDS n] [ALONE Suite.* ...] [FULL_LEAK_STACKS header-regex])
# One test program; CTest runs its tests in as few processes as their isolation
# allows: the whole program in one process, or in n shards of one process each
# (GoogleTest's sharding) where a single process would hold up a parallel run.
# Each test still gets fresh per-user folders (tests/support/TestMain.cpp).
# The tests named in ALONE (GoogleTest filter patterns) change what outlives
# them in a process, such as ending the message loop: each pattern runs in a
# process of its own, and the shards leave them out.
# FULL_LEAK_STACKS: the test suites of the files that include a header
# matching the expression run in a process of their own, whose allocation
# stacks are unwound through libraries built without frame pointers, so that
# a suppression can name the library an allocation made inside glibc came
# from. That unwinding makes every allocation several times dearer, so the
# program's other tests run with the usual fast stacks.
function(velumbra_add_tests name)
  cmake_parse_arguments(A "" "SHARDS;FULL_LEAK_STACKS" "DIRS;DEPS;ENVIRONMENT;ALONE" ${ARGN})
  velumbra_glob_sources(sources DIRS ${A_DIRS} PATTERNS *.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velumbra_test_support ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VELUMBRA_WARNINGS})
  velumbra_thin_program(${name})
  # The precompiled headers of tests/CMakeLists.txt, built like this program.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(${name} REUSE_FROM velumbra_test_support)
  velumbra_unity_build(${name} ${VELUMBRA_UNITY_TESTS} BATCH ${VELUMBRA_UNITY_TEST_BATCH_SIZE})
  if(VELUMBRA_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test fixture in a file's anonymous namespace is fine on its own; in a
    # batch GCC warns that the generated test classes derive from it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # AddressSanitizer keeps 64 MB of freed memory poisoned instead of its
  # default 256 MB: the painting tests free images of several megabytes at a
  # time, and the larger quarantine only made every allocation fresh memory
  # (about an eighth more processor time and half again the memory).
  set(asan_options detect_leaks=1:abort_on_error=1:quarantine_size_mb=64)
  set(launcher_environment ${A_ENVIRONMENT}
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:use_tls=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  set(launcher ${CMAKE_COMMAND} -E env ${launcher_environment} ASAN_OPTIONS=${asan_options})

  set(excluded)
  if(A_ALONE)
    list(APPEND excluded ${A_ALONE})
    foreach(pattern ${A_ALONE})
      string(REGEX REPLACE "[.*]+$" "" label "${pattern}")
      add_test(NAME ${name}.${label} COMMAND ${launcher} $<TARGET_FILE:${name}> --gtest_filter=${pattern})
      set_tests_properties(${name}.${label} PROPERTIES TIMEOUT 600)
    endforeach()
  endif()
  if(A_FULL_LEAK_STACKS)
    set(suites)
    foreach(source ${sources})
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${A_FULL_LEAK_STACKS})")
      if(includes)
        file(STRINGS "${source}" lines REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*[A-Za-z0-9_]+")
        foreach(line ${lines})
          string(REGEX REPLACE "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+).*" "\\3" suite "${line}")
          # A parameterised suite runs as Prefix/Suite.
          list(APPEND suites "${suite}.*" "*/${suite}.*")
        endforeach()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    if(suites)
      list(JOIN suites ":" full)
      set(filter "${full}")
      if(excluded)
        list(JOIN excluded ":" alone)
        string(APPEND filter "-${alone}")
      endif()
      add_test(NAME ${name}.full_leak_stacks
        COMMAND ${CMAKE_COMMAND} -E env ${launcher_environment} ASAN_OPTIONS=${asan_options}:fast_unwind_on_malloc=0
                $<TARGET_FILE:${name}> --gtest_filter=${filter})
      set_tests_properties(${name}.full_leak_stacks PROPERTIES TIMEOUT 1800)
      list(APPEND excluded ${suites})
    endif()
  endif()

  set(rest "*")
  if(excluded)
    list(JOIN excluded ":" rest_excluded)
    set(rest "*-${rest_excluded}")
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  if(A_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${name}> --gtest_filter=${rest})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
  else()
    math(EXPR last "${A_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard}
        COMMAND ${launcher} GTEST_TOTAL_SHARDS=${A_SHARDS} GTEST_SHARD_INDEX=${shard}
                $<TARGET_FILE:${name}> --gtest_filter=${rest})
      set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT 1800)
    endforeach()
  endif()
endfunction()

# velumbra_manifest_made_pictures(out GROUP group): the file names ("<name>.png")
# of the rows of resources/manifest.tsv of kind "embedded picture" in that table
# group that are marked made, i.e. the pictures the generator draws for it.
function(velumbra_manifest_made_pictures out)
  cmake_parse_arguments(A "" "GROUP" "" ${ARGN})
  set(manifest ${CMAKE_SOURCE_DIR}/resources/manifest.tsv)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(READ ${manifest} text)
  # Keep CMake's list syntax out of the way before splitting into lines.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#")
      continue()
    endif()
    string(REPLACE "\t" ";" cols "${line}")
    list(LENGTH cols n)
    if(NOT n EQUAL 6)
      continue()
    endif()
    list(GET cols 0 name)
    list(GET cols 1 kind)
    list(GET cols 2 group)
    list(GET cols 5 made)
    string(STRIP "${made}" made)
    if(kind STREQUAL "embedded picture" AND group STREQUAL "${A_GROUP}" AND made STREQUAL "yes")
      list(APPEND names "${name}.png")
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# velumbra_add_resource_data(target NAMESPACE ns FOLDER dir)
# Builds the files of one folder into the executable as JUCE binary data: the
# header "<ns>.h" declares namespace ns with the generated blobs, their count
# (namedResourceListSize), mangled names (namedResourceList), original file
# names (originalFilenames) and getNamedResource. The rows are in the order the
# folder's "order.txt" lists (one file name a line), else sorted by file name
# ignoring case. A missing or empty folder gives the same declarations with no
# rows, so the tables exist before their assets do.
#
# GENERATED_BY program GENERATED_FILES name ...: the table also embeds files
# that the program writes at build time into a folder of the build tree
# ("generated/<folder>"), given as "program FOLDER LIST", where LIST names the
# files one a line. They come after the files of order.txt, or are sorted in
# among the folder's files; a generated file may not share a committed file's name.
function(velumbra_add_resource_data target)
  cmake_parse_arguments(A "" "NAMESPACE;FOLDER;GENERATED_BY" "GENERATED_FILES" ${ARGN})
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

  if(A_GENERATED_BY AND A_GENERATED_FILES)
    velumbra_add_generated_resource_data(${target} NAMESPACE ${A_NAMESPACE} FOLDER ${A_FOLDER}
      GENERATED_BY ${A_GENERATED_BY} FILES ${files} GENERATED_FILES ${A_GENERATED_FILES})
    return()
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

# The part of velumbra_add_resource_data for tables with generated files:
# juce_add_binary_data wants every file to exist when CMake runs, so the same
# binary-data step is set up here with the generated files as outputs of the
# program's run.
function(velumbra_add_generated_resource_data target)
  cmake_parse_arguments(A "" "NAMESPACE;FOLDER;GENERATED_BY" "FILES;GENERATED_FILES" ${ARGN})
  set(folder ${CMAKE_SOURCE_DIR}/${A_FOLDER})
  set(out_folder ${CMAKE_BINARY_DIR}/generated/${A_FOLDER})
  set(list_file ${CMAKE_BINARY_DIR}/generated/${target}-files.txt)

  set(committed_names)
  foreach(file ${A_FILES})
    get_filename_component(name ${file} NAME)
    list(APPEND committed_names ${name})
  endforeach()
  set(generated)
  set(list_text "")
  foreach(name ${A_GENERATED_FILES})
    if(name IN_LIST committed_names)
      message(FATAL_ERROR "${A_FOLDER}/${name} is committed and also generated")
    endif()
    list(APPEND generated ${out_folder}/${name})
    string(APPEND list_text "${name}\n")
  endforeach()
  # Rewritten only when the list changes, so the pictures are not redrawn on every run of CMake.
  file(WRITE ${list_file}.new "${list_text}")
  file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
  file(REMOVE ${list_file}.new)

  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${A_GENERATED_BY} ${out_folder} ${list_file}
    DEPENDS ${A_GENERATED_BY} ${list_file}
    COMMENT "Drawing the generated files of ${A_FOLDER}"
    VERBATIM)

  # Rows: the order.txt files first, then the generated ones; without order.txt
  # all of them sorted by file name ignoring case.
  set(files ${A_FILES} ${generated})
  if(NOT EXISTS ${folder}/order.txt)
    set(keyed)
    foreach(file ${files})
      get_filename_component(name ${file} NAME)
      string(TOLOWER "${name}" key)
      list(APPEND keyed "${key}|${file}")
    endforeach()
    list(SORT keyed)
    set(files)
    foreach(entry ${keyed})
      string(REGEX REPLACE "^[^|]*\\|" "" file "${entry}")
      list(APPEND files ${file})
    endforeach()
  endif()

  set(data_folder ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode)
  file(MAKE_DIRECTORY ${data_folder})
  list(LENGTH files count)
  set(outputs)
  foreach(index RANGE 1 ${count})
    list(APPEND outputs ${data_folder}/BinaryData${index}.cpp)
  endforeach()
  list(APPEND outputs ${data_folder}/${A_NAMESPACE}.h)
  string(REPLACE ";" "\n" input_text "${files}")
  file(WRITE ${data_folder}/input_file_list.new "${input_text}\n")
  file(COPY_FILE ${data_folder}/input_file_list.new ${data_folder}/input_file_list ONLY_IF_DIFFERENT)
  file(REMOVE ${data_folder}/input_file_list.new)
  add_custom_command(OUTPUT ${outputs}
    COMMAND juce::juceaide binarydata ${A_NAMESPACE} ${A_NAMESPACE}.h ${data_folder} ${data_folder}/input_file_list
    DEPENDS ${data_folder}/input_file_list ${files}
    VERBATIM)
  add_library(${target} STATIC ${outputs})
  target_include_directories(${target} INTERFACE ${data_folder})
  target_compile_features(${target} PRIVATE cxx_std_17)
endfunction()
