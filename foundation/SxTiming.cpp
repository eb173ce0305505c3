#include "foundation/SxTiming.h"

#include <atomic>

namespace
{
// Written by whichever thread starts a timing and read by the one that logs
// it: atomics, so a line is never built from a torn value.
std::atomic<juce::int64> timingStart{0};
std::atomic<juce::int64> timingStart2{0};

void logSince(const juce::String& label, const std::atomic<juce::int64>& start)
{
    const juce::int64 now = juce::Time::currentTimeMillis();
    juce::Logger::writeToLog(formatTimingLine(label, now - start.load(std::memory_order_relaxed)));
}
} // namespace

void markTimingStart()
{
    timingStart.store(juce::Time::currentTimeMillis(), std::memory_order_relaxed);
}

void markTimingStart2()
{
    timingStart2.store(juce::Time::currentTimeMillis(), std::memory_order_relaxed);
}

void logTimingTotal(const juce::String& label)
{
    logSince(label, timingStart);
}

void logTimingTotal2(const juce::String& label)
{
    logSince(label, timingStart2);
}

juce::String formatTimingLine(const juce::String& label, juce::int64 elapsedMilliseconds)
{
    return label + "Total : " + juce::String((double) elapsedMilliseconds / 1000.0, 3);
}
