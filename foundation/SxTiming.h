#pragma once

#include <juce_core/juce_core.h>

// Timing lines for the log. Two independent timings: 1 for the effects' own
// steps, 2 for the render request. A line is the label followed at once by
// "Total : " and the seconds since the matching start, written to the
// framework's logger (the debugger output when no logger is set).
void markTimingStart();
void markTimingStart2();
void logTimingTotal(const juce::String& label);
void logTimingTotal2(const juce::String& label);

// The text logTimingTotal writes for a duration in milliseconds.
juce::String formatTimingLine(const juce::String& label, juce::int64 elapsedMilliseconds);
