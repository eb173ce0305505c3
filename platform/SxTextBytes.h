#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// Bytes from outside (files, streams, the resource pack) become text only
// through these. The framework's UTF-8 code trusts its input: a lead byte
// that promises more bytes than follow makes it read, and in places write,
// past the end. So every sequence is checked first, over the exact length.

// True when the bytes are well-formed UTF-8: no truncated, overlong or
// surrogate sequences, nothing above U+10FFFF, no lone continuation bytes,
// no 0xF5-0xFF and no zero byte.
bool sxIsValidUtf8(const void* data, std::size_t size) noexcept;

// The length of the well-formed multi-byte UTF-8 sequence at p (at most left
// bytes) and its character; 0 when the bytes there are not one (an ASCII byte
// included).
int sxReadUtf8Sequence(const std::uint8_t* p, std::size_t left, std::uint32_t& value) noexcept;

// The text of the bytes; false (text left empty) when they are not valid UTF-8.
bool sxTextFromUtf8(const void* data, std::size_t size, juce::String& text);

// The text of the bytes as UTF-8 when they are valid, else each byte taken as
// one Latin-1 character (a zero byte ends the text); for readers that must go on.
juce::String sxTextFromUtf8OrLatin1(const void* data, std::size_t size);
