#pragma once

#include <juce_events/juce_events.h>

// Collects every logged line; install it with juce::Logger::setCurrentLogger
// and remove it before it goes. logged is signalled at each line, for tests
// waiting on a line from another thread.
struct CapturingLogger : juce::Logger
{
    void logMessage(const juce::String& message) override
    {
        {
            const juce::ScopedLock hold(lock);
            lines.add(message);
        }
        logged.signal();
    }

    // The lines so far, safe to call while another thread logs.
    juce::StringArray snapshot() const
    {
        const juce::ScopedLock hold(lock);
        return lines;
    }

    juce::StringArray lines;
    juce::WaitableEvent logged;
    juce::CriticalSection lock;
};
