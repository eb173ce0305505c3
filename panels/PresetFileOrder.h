#pragma once

#include <juce_core/juce_core.h>

// The order of preset files and category folders: both names lower-cased and
// compared character by character, where two runs of decimal digits compare
// by their numeric value (equal values go on after the runs), a digit sorts
// before any other character and a name that ends first sorts first. So "a2"
// comes before "A10", and names that differ only in case are equal.
// Negative, 0 or positive like strcmp.
int presetNaturalCompare(const juce::String& a, const juce::String& b);

// Sorts files by their names with extension in that order; equal names keep
// their order.
void sortPresetFiles(juce::Array<juce::File>& files);

// The path of a folder ending in the separator, as the folder operations give it.
juce::String presetFolderPath(const juce::File& folder);
