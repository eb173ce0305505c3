#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Why a photo did not load, for telling the user.
struct SxPhotoProblem
{
    enum Kind
    {
        none,
        notFound,    // no such file
        tooLarge,    // the declared size is over the pixel cap
        damaged,     // corrupt, or cut short
        unsupported, // not a kind of picture the loaders read
        outOfMemory  // the pixels could not be allocated
    };
    Kind kind = none;
    // The size the file declares (tooLarge, outOfMemory), 0 when unknown.
    juce::int64 width = 0;
    juce::int64 height = 0;

    // One sentence for the user, naming the file and the reason, e.g.
    // Cannot read the photo "/x/a.png": it is 20000 x 20000 pixels, over the
    // limit of 268435456 pixels (16384 x 16384).
    juce::String describe(const juce::File& file) const;
};

// Loads a photo upright; the caller owns the result, null on any failure,
// whose reason then goes to *problem when problem is not null.
// A name ending in "TIF" or "TIFF" (any case, no dot needed) is read with
// libtiff; every other file goes through the decoding entry point, which
// picks the format by content. A JPEG is then turned by its EXIF orientation,
// whatever the file is called.
SxImageRgbaBytes* loadImageFile(const juce::File& file, SxPhotoProblem* problem = nullptr);

// The TIFF reader of loadImageFile: the first image of the file as
// non-premultiplied pixels; null on failure or a size over the pixel cap.
SxImageRgbaBytes* loadTiffFile(const juce::File& file, SxPhotoProblem* problem = nullptr);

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
