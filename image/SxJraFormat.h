// JRA: the raw image format of the image library. An uncompressed dump of a
// framework image's pixel rows behind a 15-byte header:
//   "JRA", width, height, has-alpha flag (32-bit little-endian each),
//   then height rows of (bytes per pixel x width, rounded up to 4) bytes.
// ARGB pixels are stored premultiplied in the order blue, green, red, alpha;
// RGB pixels as blue, green, red. The file cache writes it; every image load
// of the system can read it (the decoding entry point tries it after PNG,
// JPEG and GIF).
#pragma once

#include <juce_graphics/juce_graphics.h>

class RAWJuceImageFormat : public juce::ImageFileFormat
{
public:
    RAWJuceImageFormat() = default;
    ~RAWJuceImageFormat() override = default;

    static constexpr int headerSize = 15;

    juce::String getFormatName() override;
    bool canUnderstand (juce::InputStream& input) override;
    bool usesFileExtension (const juce::File& possibleFile) override;

    // Reads a whole JRA stream. A header whose size is not positive or whose
    // pixel count exceeds the image library's cap, and a stream that ends
    // before the last row, give the null image.
    juce::Image decodeImage (juce::InputStream& input) override;

    // Writes ARGB and RGB images as they are; a single-channel image is
    // converted to ARGB first as the framework converts it (white, with the
    // channel as alpha), since a reader takes every flagged file as ARGB.
    // A null image writes nothing and gives false.
    bool writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream) override;

    // Bytes of one stored row: bytes per pixel x width rounded up to 4.
    static juce::int64 rowStride (int width, bool hasAlpha);
};
