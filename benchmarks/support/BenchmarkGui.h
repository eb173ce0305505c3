#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Starts the framework's GUI side once for the benchmark program and keeps it
// up until the process ends. An initialiser held in a function's static would
// be destroyed among the other statics at exit, after singletons and timer
// threads it is meant to shut down were registered or already gone, and its
// shutdown then crashes: the process would end with a segmentation fault
// after printing its figures.
inline void ensureBenchmarkGui()
{
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(gui);
}
