/*
 * Adapts juce::String to the byte scrambler: lowBytesOf() cuts key and text to one byte per
 * character, and the key is cut the same way in both directions so that they match.
 */
#include "foundation/SxTextScrambler.h"

#include "foundation/SxBase64.h"

namespace
{
// The low 8 bits of each character, one byte per character.
std::string lowBytesOf(const juce::String& text)
{
    // U+0141 becomes 0x41, the same byte as "A".
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.length()));
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        bytes += static_cast<char>(p.getAndAdvance() & 0xff);
    return bytes;
}
} // namespace

juce::String scrambleText(const juce::String& key, const juce::String& plain)
{
    jassert(key.isNotEmpty());
    return juce::String(scrambleBytes(lowBytesOf(key), lowBytesOf(plain)));
}

juce::String unscrambleText(const juce::String& key, const juce::String& scrambled)
{
    jassert(key.isNotEmpty());
    const std::string plain = unscrambleBytes(lowBytesOf(key), scrambled.toStdString());
    return juce::String::fromUTF8(plain.data(), static_cast<int>(plain.size()));
}
