#pragma once

// Small helpers of the platform tests: environment variables set for one
// test, waiting for a file another process writes, and stand-in programs.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <juce_core/juce_core.h>

// Sets (or, with nullptr, removes) an environment variable until the object goes.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* variableName, const char* value) : name(variableName)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(previous ? previous->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const char* value)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    const char* name;
    std::optional<std::string> previous;
};

// Waits up to timeoutMs for the file to exist.
inline bool waitForFile(const juce::File& file, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!file.existsAsFile())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// An executable shell script standing in for another program: every start
// appends its arguments to the record file, one per line, followed by a line
// "--end--". The record appears whole (written aside, then moved).
inline juce::File writeRecordingProgram(const juce::File& script, const juce::File& record)
{
    const juce::String text = "#!/bin/sh\n"
                              "record='" + record.getFullPathName() + "'\n"
                              "{ [ -f \"$record\" ] && cat \"$record\"; printf '%s\\n' \"$@\" --end--; } > \"$record.part\"\n"
                              "mv \"$record.part\" \"$record\"\n";
    script.replaceWithText(text, false, false, "\n");
    script.setExecutePermission(true);
    return script;
}
