#include "widgets/SxToolkitClock.h"

#include <atomic>

#include <juce_core/juce_core.h>

namespace
{
// Set by tests; read on the message thread by the animations and also while
// the message thread waits for a worker to stop, which a test's worker may
// move on.
std::atomic<bool> fixed{false};
std::atomic<std::int64_t> fixedNow{0};
} // namespace

std::int64_t SxToolkitClock::now()
{
    return fixed.load() ? fixedNow.load() : (std::int64_t)juce::Time::getMillisecondCounterHiRes();
}

void SxToolkitClock::set(std::int64_t ms)
{
    fixedNow = ms;
    fixed = true;
}

void SxToolkitClock::advance(std::int64_t ms)
{
    set(now() + ms);
}

void SxToolkitClock::reset()
{
    fixed = false;
}
