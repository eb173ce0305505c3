/*
 * Keeps the shared values in one block behind a holder, so an accessor called before the start-up
 * step builds the block itself.
 */
#include "foundation/SxProcessGlobals.h"

#include "foundation/SxProcessObject.h"

namespace
{
struct ProcessGlobals
{
    juce::Random sharedRandom{0};
    juce::CriticalSection finishNameLock;
    juce::String artisticFinishName{"Artistic_01"};
};

SxProcessObject<ProcessGlobals> processGlobals;
} // namespace

// The reference dangles once releaseProcessGlobals has run.
juce::Random& getSharedRandom()
{
    return processGlobals.get().sharedRandom;
}

juce::String getSharedArtisticFinishName()
{
    auto& globals = processGlobals.get();
    const juce::ScopedLock guard(globals.finishNameLock);
    // The copy is made while the guard still holds the lock.
    return globals.artisticFinishName;
}

void setSharedArtisticFinishName(const juce::String& name)
{
    auto& globals = processGlobals.get();
    const juce::ScopedLock guard(globals.finishNameLock);
    globals.artisticFinishName = name;
}

void buildProcessGlobals()
{
    processGlobals.build();
}

void releaseProcessGlobals()
{
    processGlobals.destroy();
}
