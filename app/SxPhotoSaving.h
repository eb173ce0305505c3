#pragma once

#include <juce_core/juce_core.h>

#include "app/SxPhotoEncoders.h"

class SxImageRgbaBytes;

// Writing a painted photo to the file the user named: the format comes from
// the name's ending; the image is written to a new file beside the target,
// and only a complete write replaces the target, so a failed save never
// loses the file that was there.
enum class SxPhotoSaveResult
{
    saved,
    unknownFormat, // the name ends in none of png, tif, tiff, jpg, jpeg: nothing written
    writeFailed    // the encoder or the file system failed: the target is as it was
};

// problem, when given, receives a sentence for the user on failure.
SxPhotoSaveResult savePhotoFile(const SxImageRgbaBytes& image, const juce::File& file,
                                SxPhotoResolution resolution, juce::String* problem = nullptr);
