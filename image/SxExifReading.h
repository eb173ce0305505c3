#pragma once

#include <cstddef>

// What a photo's EXIF block says about its position and resolution. Each
// value is read from the one file only: a tag the block lacks stays empty.
struct SxExifInfo
{
    // 1..8 as the EXIF Orientation tag defines; 0 when absent or out of range.
    int orientation = 0;
    bool hasXResolution = false;
    double xResolution = 0.0;
    bool hasYResolution = false;
    double yResolution = 0.0;
};

// Reads the EXIF block (the APP1 segment) of JPEG bytes; an empty result when
// there is none or it cannot be read.
SxExifInfo readJpegExifInfo(const void* data, std::size_t size);
