#pragma once

// Small helpers of the fuzz harnesses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <juce_core/juce_core.h>

namespace fuzz
{
// The input as text: the bytes as UTF-8 when they are valid UTF-8, otherwise
// each byte as one character (Latin-1). The readers hand on only valid text,
// and the framework's String must never hold an invalid sequence (its
// functions read past the end of one).
inline juce::String text(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    if (juce::CharPointer_UTF8::isValidString(chars, static_cast<int>(size)))
        return juce::String::fromUTF8(chars, static_cast<int>(size));
    juce::String latin1;
    latin1.preallocateBytes(size * 2);
    for (std::size_t i = 0; i < size && data[i] != 0; ++i)
        latin1 += static_cast<juce::juce_wchar>(data[i]);
    return latin1;
}

// The input as the framework's base64 text, the form images and point lists
// take inside property sets.
inline juce::String base64(const std::uint8_t* data, std::size_t size)
{
    return juce::MemoryBlock(data, size).toBase64Encoding();
}

// A folder of the run's own for readers that take a file; it goes when the
// run ends.
inline juce::File scratchFolder(const juce::String& name)
{
    static juce::File folder;
    folder = juce::File::createTempFile(name);
    folder.createDirectory();
    std::atexit([] { folder.deleteRecursively(); });
    return folder;
}

// Readers log why they refused an input; over millions of inputs that is only
// noise and time: the log goes nowhere.
inline void silenceLog()
{
    struct Quiet : juce::Logger
    {
        void logMessage(const juce::String&) override {}
    };
    static Quiet quiet;
    juce::Logger::setCurrentLogger(&quiet);
}
} // namespace fuzz
