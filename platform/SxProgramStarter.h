#pragma once

#include <juce_core/juce_core.h>

// Starts another program directly (posix_spawn with an argument vector, no
// shell between), in a session of its own so that it outlives this one, and
// reaps it in the background: the caller never waits for it.
class SxProgramStarter
{
public:
    // False, logged, when the program cannot be started.
    static bool startDetached(const juce::File& program, const juce::StringArray& arguments);

    // An executable regular file (symbolic links followed).
    static bool isExecutableFile(const juce::File& file);
};
