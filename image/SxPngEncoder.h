#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// PNG encoding through libpng, without premultiplication, so that the
// decoding entry point gives the same bytes back.

// An 8-bit RGBA PNG of the image's non-premultiplied pixels, with the
// resolution in a pHYs chunk when both dots-per-inch values are given (above
// 0). False (out unchanged) for an image without pixels or on any libpng failure.
bool encodePng(const SxImageRgbaBytes& image, juce::MemoryBlock& out, double dotsPerInchX = 0.0,
               double dotsPerInchY = 0.0);
// An 8-bit grey PNG of the values; it decodes to opaque pixels whose red,
// green and blue are the value, so the alpha decoders give the values back.
bool encodeGreyPng(const SxImageAlphaByte& image, juce::MemoryBlock& out);

// How hard a photo PNG is compressed: a zlib level (0-9) and the row filters
// tried (libpng's PNG_FILTER_ bits).
struct SxPngSpeed
{
    int compressionLevel = 6;
    int filters = 0xf8; // all five
};

// As encodePng, written to the stream as it is encoded, with the given
// compression. The rows are filtered and deflated in bands of about a
// megabyte on the worker pool, each band's deflate output ending on a byte
// boundary so that the bands join into one stream; the file depends on the
// image and the speed only, not on the number of threads. False on any
// failure (the stream may hold part of the file).
bool encodePngToStream(const SxImageRgbaBytes& image, juce::OutputStream& out, double dotsPerInchX,
                       double dotsPerInchY, const SxPngSpeed& speed);
