#pragma once

// A property set's pairs as one line of text, "key=value" joined by ";" in
// the set's own order, for comparing whole sets in one expectation.
#include "foundation/SxPropertySet.h"

inline juce::String pairsOf(const SxPropertySet& set)
{
    juce::StringArray parts;
    const auto& pairs = set.getPairs();
    for (int i = 0; i < pairs.size(); ++i)
        parts.add(pairs.getAllKeys()[i] + "=" + pairs.getAllValues()[i]);
    return parts.joinIntoString(";");
}
