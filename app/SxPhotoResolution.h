#pragma once

#include <juce_core/juce_core.h>

#include "app/SxPhotoEncoders.h"

// The resolution a photo file states, in dots per inch, for the document that
// opens it (and for the painting saved from it): TIFF XResolution and
// YResolution, a PNG's pHYs chunk, a JPEG's EXIF resolution or else its JFIF
// density. Values given per centimetre or metre are converted; when only one
// direction is stated, both take it; 72 x 72 when the file states none.
SxPhotoResolution readPhotoResolution(const juce::File& file);
