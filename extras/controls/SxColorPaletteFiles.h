#pragma once

#include <juce_core/juce_core.h>

// The user's colour palettes: one store, "ColorPalettes" in the user's data
// folder, shared by every control that loads, saves or lists palettes.
namespace SxColorPaletteFiles
{
// The palette folder, created when missing.
juce::File getPaletteFolder();
} // namespace SxColorPaletteFiles
