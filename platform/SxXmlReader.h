#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// XML that came from outside (property lists, nested sets stored as text,
// brush atlases, the resource pack's index, stroke lists) is read here, by a
// parser built for hostile input, into the framework's element tree that the
// readers use. The framework's own parser reads past its buffer on some
// malformed texts and loops forever on others, so it never sees outside text.
//
// A text that is not well-formed, nests too deep, holds too many elements or
// declares entities gives null and, through error, a reason: a malformed text
// fails as a whole, never half-read. Whitespace-only text between elements is
// dropped; comments and processing instructions are skipped.
struct SxXmlLimits
{
    std::size_t maxBytes = std::size_t(512) << 20;
    int maxDepth = 256;
    std::size_t maxElements = 8u << 20;
};

std::unique_ptr<juce::XmlElement> sxParseXml(const void* data, std::size_t size, juce::String* error = nullptr,
                                             const SxXmlLimits& limits = {});
std::unique_ptr<juce::XmlElement> sxParseXml(const juce::String& text, juce::String* error = nullptr,
                                             const SxXmlLimits& limits = {});
