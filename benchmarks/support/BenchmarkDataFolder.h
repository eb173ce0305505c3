#pragma once

#include <cstdlib>

#include <juce_core/juce_core.h>

// A temporary data folder for the benchmark run, made the user's data folder
// ($XDG_DATA_HOME) on first use and removed at exit: what a benchmark stores
// never reaches the user's own files.
inline const juce::File& benchmarkDataFolder()
{
    static const juce::TemporaryFile folder("velumbra-benchmark-data");
    static const bool made = [] {
        folder.getFile().createDirectory();
        setenv("XDG_DATA_HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
        std::atexit([] { folder.getFile().deleteRecursively(); });
        return true;
    }();
    (void)made;
    return folder.getFile();
}
