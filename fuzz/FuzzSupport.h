#pragma once

// Small helpers of the fuzz harnesses.
#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace fuzz
{
// The input as text: the bytes taken as UTF-8 (invalid sequences as the
// framework reads them).
inline juce::String text(const std::uint8_t* data, std::size_t size)
{
    return juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// The input as the framework's base64 text, the form images and point lists
// take inside property sets.
inline juce::String base64(const std::uint8_t* data, std::size_t size)
{
    return juce::MemoryBlock(data, size).toBase64Encoding();
}
} // namespace fuzz
