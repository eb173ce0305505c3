#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Loads a photo upright; the caller owns the result, null on any failure.
// A name ending in "TIF" or "TIFF" (any case, no dot needed) is read with
// libtiff; every other file goes through the decoding entry point, which
// picks the format by content. A JPEG is then turned by its EXIF orientation,
// whatever the file is called.
SxImageRgbaBytes* loadImageFile(const juce::File& file);

// The TIFF reader of loadImageFile: the first image of the file as
// non-premultiplied pixels; null on failure or a size over the pixel cap.
SxImageRgbaBytes* loadTiffFile(const juce::File& file);

// A new image holding image turned upright for an EXIF orientation: 2 mirrors
// left-right, 3 turns a half turn, 4 mirrors top-bottom, 5 transposes, 6 turns
// a quarter clockwise, 7 transposes across the other diagonal, 8 turns a
// quarter counter-clockwise; any other value gives a plain copy.
SxImageRgbaBytes* orientImageByExif(const SxImageRgbaBytes& image, int orientation);

// The "Image Selection" open dialog for photos; the chosen file's full path,
// or the empty string when cancelled.
juce::String chooseImageFile();

// The same dialog, then loadImageFile; null when cancelled or unreadable.
SxImageRgbaBytes* chooseAndLoadImageFile();
