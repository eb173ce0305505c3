/*
 * Checks bytes as strict UTF-8 before a JUCE string is made from them. sxReadUtf8Sequence decodes
 * one multi-byte character, sxIsValidUtf8 walks the buffer with it, and sxTextFromUtf8 converts
 * only what passed. The Latin-1 variant tries that way first and re-encodes the bytes itself when
 * it fails.
 */
#include "platform/SxTextBytes.h"

#include <cstdint>
#include <limits>
#include <string>

int sxReadUtf8Sequence(const std::uint8_t* p, std::size_t left, std::uint32_t& value) noexcept
{
    if (left == 0)
        return 0;
    const std::uint8_t lead = p[0];
    int extra = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        extra = 1;
        value = lead & 0x1fu;
        smallest = 0x80;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        extra = 2;
        value = lead & 0x0fu;
        smallest = 0x800;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        extra = 3;
        value = lead & 0x07u;
        smallest = 0x10000;
    }
    else
    {
        return 0; // ASCII, a continuation byte, 0xc0/0xc1 (always overlong) or 0xf5-0xff
    }
    // Must come before the loop, which reads p[1] to p[extra].
    if (left < static_cast<std::size_t>(extra) + 1)
        return 0;
    for (int i = 1; i <= extra; ++i)
    {
        if ((p[i] & 0xc0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        value = (value << 6) | (p[i] & 0x3fu);
    }
    // smallest catches overlong forms: e0 80 80 decodes to 0, below 0x800. value has been written
    // by now even when 0 is returned, so callers must go by the length.
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return 0;
    return extra + 1;
}

bool sxIsValidUtf8(const void* data, std::size_t size) noexcept
{
    // The framework's functions take the size as an int, so a larger one must not reach the casts.
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    const auto* const end = p + size;
    while (p < end)
    {
        const std::uint8_t lead = *p;
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }
        std::uint32_t value = 0;
        const int length = sxReadUtf8Sequence(p, static_cast<std::size_t>(end - p), value);
        if (length == 0)
            return false;
        p += length;
    }
    // The framework's own check agrees on everything the stricter one accepts.
    return juce::CharPointer_UTF8::isValidString(static_cast<const char*>(data), (int) size);
}

bool sxTextFromUtf8(const void* data, std::size_t size, juce::String& text)
{
    text = {};
    if (size == 0)
        return true;
    if (!sxIsValidUtf8(data, size))
        return false;
    text = juce::String::fromUTF8(static_cast<const char*>(data), (int) size);
    return true;
}

juce::String sxTextFromUtf8OrLatin1(const void* data, std::size_t size)
{
    juce::String text;
    if (sxTextFromUtf8(data, size, text))
        return text;

    // Every byte below 0x80 is itself; the others become two-byte sequences.
    std::string utf8;
    utf8.reserve(size * 2);
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size && p[i] != 0; ++i)
    {
        if (p[i] < 0x80)
        {
            utf8 += (char) p[i];
        }
        else
        {
            // A byte from 0x80 up splits into its top two and lower six bits: 0xe9 becomes c3 a9.
            utf8 += (char) (0xc0u | (p[i] >> 6));
            utf8 += (char) (0x80u | (p[i] & 0x3fu));
        }
    }
    // The re-encoded text can be twice as long as the input, so its own size is checked; too long
    // a text comes back empty.
    if (utf8.size() > (std::size_t) std::numeric_limits<int>::max())
        return {};
    return juce::String::fromUTF8(utf8.data(), (int) utf8.size());
}
