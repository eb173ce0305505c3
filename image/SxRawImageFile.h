#pragma once

#include <juce_core/juce_core.h>

// Raw image files: uncompressed colour images in the per-user data folder,
// little-endian, no header beyond the sizes:
//   width (signed 16-bit), height (signed 16-bit), width x height x 4 pixel
//   bytes (alpha, red, green, blue), rows top to bottom.
// Swap files have the same form and are named after the image ("<name>.tmp").
// A file shorter than its sizes promise is damaged and gives no pixels.
// The reading and writing operations are members of SxImageRgbaBytes.

// The file of that name in the per-user data folder.
juce::File sxRawImageFile(const juce::String& fileName);

// The swap file of the image of that name.
juce::File sxSwapImageFile(const juce::String& imageName);

// Deletes the raw file of that name; a missing file is no error.
void deleteRawImageFile(const juce::String& fileName);
