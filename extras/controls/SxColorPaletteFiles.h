#pragma once

#include <functional>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "image/SxRgbaPixel.h"

class ColorHistoryAddon;

// The user's colour palettes: one store, "ColorPalettes" in the user's data
// folder, shared by every control that loads, saves or lists palettes. A
// palette is a colour list saved under a name as "<name>.dvc" (the property
// list of ColorHistoryAddon::writeToPropertySet) beside its preview
// "<name>.jpg" (the colours as a swatch grid, 200 x 200).
namespace SxColorPaletteFiles
{
// Caps on what is read from the store: files in it may come from anywhere.
constexpr std::int64_t maxPaletteFileBytes = 1 << 20;
constexpr int maxListedPalettes = 1000;
constexpr int defaultColorCount = 27;

// The palette folder, created when missing.
juce::File getPaletteFolder();

// The palette file of a name: "<name>.dvc" in the palette folder, another
// extension replaced by ".dvc". An invalid File for an empty name or one
// that holds a path separator or "..", which would leave the folder.
juce::File paletteFileForName(const juce::String& name);
// The preview beside a palette file: its extension (only) becomes ".jpg".
juce::File previewFileOf(const juce::File& paletteFile);

// Writes the history's list as a palette file and its preview, each to a temporary beside it
// that then replaces the old file: a failed write keeps the old palette.
bool writePalette(const juce::File& paletteFile, const ColorHistoryAddon& history);

// Saves the history as the palette of a name (paletteFileForName), asking
// "Overwrite Color Palette?" before it replaces one; false when nothing was
// written (a refused name, Cancel, a failed write).
bool saveHistoryAsPalette(const juce::String& name, const ColorHistoryAddon& history);

// The colours of a palette file: empty when it is not XML or is over
// maxPaletteFileBytes. "totalColors" (27 when missing) is held to 0..1024; a
// missing channel reads 255, a channel outside 0..255 is clamped.
std::vector<SxRgbaPixel> readPalette(const juce::File& paletteFile);

// The ".dvc" files of the palette folder (plain files, not recursive), sorted
// by name, at most maxListedPalettes.
juce::Array<juce::File> findPaletteFiles();

// The preview of a palette file, decoded only within the picture caps of
// outside pictures; invalid when missing or refused.
juce::Image readPreview(const juce::File& paletteFile);

// Deletes the palette file and then, when that succeeded (a missing file
// counts as deleted), its preview; true when both are gone.
bool deletePalette(const juce::File& paletteFile);

// Asks an OK / Cancel question (overwrite, reset); true for OK. Tests and
// pictures replace it; by default JUCE's modal box.
std::function<bool(const juce::String& title, const juce::String& message)>& askOkCancel();
} // namespace SxColorPaletteFiles
