#pragma once

#include <juce_core/juce_core.h>

// The program's log: while it lives, the lines the subsystems give the
// framework's logger (render timings, the details of a file that could not be
// opened, the process ids of host detection) are appended to a file instead of
// reaching the terminal, where only what the user must know is written. The
// file is cut to its last maxStartBytes when the log opens, and each opening
// starts with a line of its own.
class SxLogFile : public juce::Logger
{
public:
    static constexpr juce::int64 maxStartBytes = 256 * 1024;

    // Becomes the framework's logger; file's folder is made when missing.
    explicit SxLogFile(const juce::File& file);
    // Gives the framework its own logging back.
    ~SxLogFile() override;

    SxLogFile(const SxLogFile&) = delete;
    SxLogFile& operator=(const SxLogFile&) = delete;

    const juce::File& getFile() const noexcept { return file; }

    // Any thread (renders log too).
    void logMessage(const juce::String& message) override;

private:
    juce::File file;
    juce::Logger* previous = nullptr;
    juce::CriticalSection lock;
};
