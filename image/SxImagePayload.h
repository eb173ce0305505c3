#pragma once

#include <juce_core/juce_core.h>

// Shared rules of the stored image forms (property-set payloads, image chunks,
// raw and swap files). Their sizes are signed 16-bit fields, so an image wider
// or taller than this cannot be stored; writers refuse it and say so.
inline constexpr int sxMaxStoredImageSide = 32767;

// Decodes the framework's base64 text (byte count, ".", 6-bit characters)
// after checking it: the count must be plain decimal digits and no larger than
// the characters after the "." can hold, so a damaged text can never make the
// decoder allocate more than the text's own size. False for a text that fails
// the checks; out is then empty.
bool sxDecodeBase64Text(const juce::String& text, juce::MemoryBlock& out);
