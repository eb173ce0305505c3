#pragma once

// What the news and the notices share: the property sets they download and
// keep in their cache folders (XML property lists), the pictures inside them
// (a JPEG in base64 under "image") and their lists of application
// identifiers.
#include <memory>

#include <juce_graphics/juce_graphics.h>

class SxPropertySet;

namespace OnlineContentCache
{
// The set of a downloaded answer or a cached file's bytes; null when they are
// not an XML text (the checked parser reads them).
std::unique_ptr<SxPropertySet> parseSet(const juce::MemoryBlock& bytes);
// The set of a cached file; null when it is missing, larger than a cached
// item with its picture may be, or not an XML text.
std::unique_ptr<SxPropertySet> readSetFile(const juce::File& file);
// Writes the set as an XML property list (lines wrapped at 60 columns).
void writeSet(const SxPropertySet& set, const juce::File& file);

// A picture from the network or the cache: within the picture caps of the
// online services, decoded by the project's own readers; null otherwise.
juce::Image decodePicture(const void* data, size_t size);
// The picture stored under "image", when the set has one in base64 whose
// byte count the text can hold (the image is left as it is otherwise).
void readPicture(const SxPropertySet& set, juce::Image& image);
// Stores a picture of at least one pixel as a JPEG at quality 0.8 in base64
// under "image".
void writePicture(SxPropertySet& set, const juce::Image& image);

// True when a comma-separated list names a part of the application identifier
// (letters' case and surrounding spaces ignored).
bool listMatches(const juce::String& list, const juce::String& appId);
} // namespace OnlineContentCache
