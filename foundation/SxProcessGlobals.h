#pragma once

#include <juce_core/juce_core.h>

// Small process-wide values shared between subsystems, built by the core's
// start-up step ("process globals") and released by shutdown.

// The shared random generator (seed 0 when built). Its users seed it before
// they draw from it; it carries no lock and is used by one thread at a time.
juce::Random& getSharedRandom();

// The name of the artistic-finish texture that the painting effects share
// ("Artistic_01" when built). Written on the message thread by effects and
// controls, read by renders on worker threads: both calls take a lock.
juce::String getSharedArtisticFinishName();
void setSharedArtisticFinishName(const juce::String& name);

// Builds and releases the values above (the start-up step's actions).
void buildProcessGlobals();
void releaseProcessGlobals();
