#pragma once

// The keyed text scrambler over juce::String: the text's characters (low 8
// bits of each) XORed with the key's characters (low 8 bits) in turn, then
// base64. A plain character equal to the key character at its position
// becomes 0 and is lost on unscrambling. The key must not be empty.

#include <juce_core/juce_core.h>

juce::String scrambleText(const juce::String& key, const juce::String& plain);
juce::String unscrambleText(const juce::String& key, const juce::String& scrambled);
