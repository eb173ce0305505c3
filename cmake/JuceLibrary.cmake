# JUCE is compiled once, into one static library that every other target links.
# JUCE's module targets are INTERFACE libraries that would compile their sources
# into each target linking them, so only this target links them, privately, and
# passes their definitions and include folders on.
add_library(velumbra_juce STATIC ${CMAKE_SOURCE_DIR}/cmake/JuceLibrary.cpp)
target_link_libraries(velumbra_juce
  PRIVATE
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra)
target_compile_definitions(velumbra_juce
  PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_compile_definitions(velumbra_juce
  INTERFACE $<TARGET_PROPERTY:velumbra_juce,COMPILE_DEFINITIONS>)
target_include_directories(velumbra_juce
  INTERFACE $<TARGET_PROPERTY:velumbra_juce,INCLUDE_DIRECTORIES>)
target_link_libraries(velumbra_juce
  PUBLIC

    curl png jpeg z pthread dl)

# In a sanitized build the framework's code is checked for memory faults (a
# misuse of it by ours shows there) but not for undefined behaviour, and it
# carries no debug information: that halves its share of the build's time.
if(VELUMBRA_SANITIZE)
  target_compile_options(velumbra_juce PRIVATE -fno-sanitize=undefined $<$<CONFIG:Debug>:-g0>)
  # The component, window and event code (over half of the framework's
  # compile) is not where the tests spend their time, so in the Debug build it
  # is not optimised, which compiles in half the time. The graphics module
  # (the software renderer, image formats, fonts) and the core keep the
  # optimisation of the build, and with them the tests' running time.
  foreach(module juce_gui_basics juce_gui_extra juce_data_structures juce_events)
    set_source_files_properties(${JUCE_MODULES_DIR}/${module}/${module}.cpp
      PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
  endforeach()
endif()
