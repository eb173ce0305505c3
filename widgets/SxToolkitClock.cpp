#include "widgets/SxToolkitClock.h"

#include <juce_core/juce_core.h>

namespace
{
// Set and read on the message thread only, like the animations it drives.
bool fixed = false;
std::int64_t fixedNow = 0;
} // namespace

std::int64_t SxToolkitClock::now()
{
    return fixed ? fixedNow : (std::int64_t)juce::Time::getMillisecondCounterHiRes();
}

void SxToolkitClock::set(std::int64_t ms)
{
    fixed = true;
    fixedNow = ms;
}

void SxToolkitClock::advance(std::int64_t ms)
{
    set(now() + ms);
}

void SxToolkitClock::reset()
{
    fixed = false;
}
