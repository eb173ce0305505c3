# Shader texts live as readable GLSL files; the build turns them into C++
# tables (scrambling those marked so, and failing when a scrambled text would
# not come back unchanged). The generator is built for the build machine from
# the same base64 and scrambler code that the program unscrambles with.

add_executable(velumbra_shader_table_generator
  ${CMAKE_SOURCE_DIR}/cmake/ShaderTableGenerator.cpp
  ${CMAKE_SOURCE_DIR}/foundation/SxBase64.cpp)
target_include_directories(velumbra_shader_table_generator PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(velumbra_shader_table_generator PRIVATE ${VELUMBRA_WARNINGS})

# velumbra_shader_table(target NAME tableName OUTPUT generated/Base SOURCES a.glsl ...
#                       [USE preamble.glsl ...] [PIECES piece.glsl ...])
# Generates ${CMAKE_BINARY_DIR}/<OUTPUT>.h and .cpp, compiles the .cpp into the
# target, and lets it include the header as "<OUTPUT>.h". USE files supply
# preambles without being put into this table. PIECES are the files the texts
# #include; the generator finds them through those lines, and the table is
# made again when one of them changes.
function(velumbra_shader_table target)
  cmake_parse_arguments(A "" "NAME;OUTPUT" "SOURCES;USE;PIECES" ${ARGN})
  set(header ${CMAKE_BINARY_DIR}/${A_OUTPUT}.h)
  set(source ${CMAKE_BINARY_DIR}/${A_OUTPUT}.cpp)
  set(uses)
  foreach(file ${A_USE})
    list(APPEND uses --use ${file})
  endforeach()
  get_filename_component(outDir ${header} DIRECTORY)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outDir}
    COMMAND velumbra_shader_table_generator ${header} ${source} ${A_NAME} ${uses} ${A_SOURCES}
    DEPENDS velumbra_shader_table_generator ${A_SOURCES} ${A_USE} ${A_PIECES}
    COMMENT "Generating shader table ${A_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
endfunction()
