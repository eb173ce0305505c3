#pragma once

#include <juce_core/juce_core.h>

// A copy of name with every occurrence of "Class " (with its trailing space)
// removed, ignoring case; any other text, a leading "struct " included, stays.
// Turns a type name as the original platform printed it ("class VelumbraEffect")
// into the class name under which layers and filters are stored and found.
juce::String stripClassPrefix(const juce::String& name);
