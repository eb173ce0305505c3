#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// The photo encoders of Save Photo: PNG with alpha, JPEG flattened onto white
// and uncompressed 8-bit RGBA TIFF, each carrying the document's resolution.
// They write straight (not premultiplied) pixels, so a saved PNG or TIFF
// gives the same bytes back.

enum class SxPhotoFormat
{
    unknown,
    png,
    tiff,
    jpeg
};

// The format a file name asks for, by the end of the full name ignoring case
// and without needing a dot: "png", then "tiff" or "tif", then "jpg" or "jpeg"
// (a file named photojpg is a JPEG).
SxPhotoFormat getPhotoFormatForName(const juce::String& path);
// "PNG", "TIFF", "JPEG", or "unknown".
juce::String getPhotoFormatName(SxPhotoFormat format);

// Dots per inch in x and y.
struct SxPhotoResolution
{
    double x = 72.0;
    double y = 72.0;
};

constexpr int sxSavedJpegQuality = 85;

// Each encoder writes a whole new file at file (replacing what is there) and
// answers false on any failure, in which case the file may hold part of the
// image: callers write to a temporary file (see SxPhotoSaving.h).
//
// 8-bit RGBA PNG, the resolution as a pHYs chunk (pixels per metre).
bool writePngPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution);
// Baseline JPEG of the image flattened onto opaque white (the image itself is
// not changed), the resolution as JFIF density in dots per inch.
bool writeJpegPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution,
                        int quality = sxSavedJpegQuality);
// The same JPEG bytes in memory; false (out empty) on any failure.
bool encodeJpegToMemory(const SxImageRgbaBytes& image, juce::MemoryBlock& out, SxPhotoResolution resolution = {},
                        int quality = sxSavedJpegQuality);
// Uncompressed contiguous RGBA, 8 bits a sample, photometric RGB, the fourth
// sample marked as unassociated alpha (ExtraSamples), XResolution and
// YResolution (inches, the TIFF default unit), one scanline a row.
bool writeTiffPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution);
