/*
 * Reads and writes uncompressed pictures through JUCE streams and offers the same decoding for
 * data in memory. The layout is three magic bytes, then width, height and an alpha flag as 32-bit
 * little-endian integers, then the pixel rows padded to four bytes. Reader and writer both take
 * the row length from rowStride, so a change there changes the format. Decoding from memory wraps
 * the bytes in a stream and runs decodeImage, so its size checks hold on both routes; reading just
 * the size looks at the header alone.
 */
#include "image/SxJraFormat.h"

#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr char jraMagic[3] = { 'J', 'R', 'A' };

// Reads a 32-bit little-endian integer; a value the stream cannot deliver
// whole sets ok to false.
juce::int32 readInt32 (juce::InputStream& in, bool& ok)
{
    juce::uint8 bytes[4] = {};
    if (in.read (bytes, 4) != 4)
    {
        // The flag is never set back to true, so a run of reads can share it and be checked once
        // at the end.
        ok = false;
        return 0;
    }
    return (juce::int32) juce::ByteOrder::littleEndianInt (bytes);
}

bool writeInt32 (juce::OutputStream& out, juce::int32 value)
{
    juce::uint8 bytes[4] = { (juce::uint8) (value & 0xff), (juce::uint8) ((value >> 8) & 0xff),
                             (juce::uint8) ((value >> 16) & 0xff), (juce::uint8) ((value >> 24) & 0xff) };
    return out.write (bytes, 4);
}
} // namespace

juce::String RAWJuceImageFormat::getFormatName()
{
    return "JRA";
}

bool RAWJuceImageFormat::canUnderstand (juce::InputStream& input)
{
    // The three bytes stay consumed, and decodeImage expects to start at them, so the stream must
    // be rewound in between.
    char magic[3] = {};
    return input.read (magic, 3) == 3 && magic[0] == jraMagic[0] && magic[1] == jraMagic[1]
           && magic[2] == jraMagic[2];
}

bool RAWJuceImageFormat::usesFileExtension (const juce::File& possibleFile)
{
    return possibleFile.hasFileExtension ("jra");
}

juce::int64 RAWJuceImageFormat::rowStride (int width, bool hasAlpha)
{
    const juce::int64 bytesPerPixel = hasAlpha ? 4 : 3;
    // Rounds up to a multiple of four: 5 RGB pixels are 15 bytes, and 18 with the low two bits
    // cleared gives 16. Working in 64 bits keeps large widths from overflowing.
    return (bytesPerPixel * (juce::int64) width + 3) & ~(juce::int64) 3;
}

juce::Image RAWJuceImageFormat::decodeImage (juce::InputStream& input)
{
    char magic[3] = {};
    // The magic is stepped over here, not compared.
    if (input.read (magic, 3) != 3)
        return {};

    bool ok = true;
    const juce::int32 width = readInt32 (input, ok);
    const juce::int32 height = readInt32 (input, ok);
    const juce::int32 flag = readInt32 (input, ok);
    if (! ok || width < 1 || height < 1)
        return {};
    if ((juce::int64) width * (juce::int64) height > (juce::int64) sxMaxImagePixels)
        return {};

    const bool hasAlpha = flag != 0;
    const juce::int64 stride = rowStride (width, hasAlpha);
    const juce::int64 needed = stride * height;

    // A stream that knows its length and cannot hold the rows is refused
    // before anything is allocated.
    const juce::int64 remaining = input.getNumBytesRemaining();
    // A negative count means the stream does not know its length; a shortage then shows up as a
    // short row read below.
    if (remaining >= 0 && remaining < needed)
        return {};

    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                       juce::SoftwareImageType());
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        // Rows are read straight into the bitmap, padding included, so its line length must equal
        // the file's.
        if ((juce::int64) data.lineStride != stride)
            return {};
        for (int y = 0; y < height; ++y)
            if (input.read (data.getLinePointer (y), (size_t) stride) != (int) stride)
                return {};
    }
    return image;
}

bool RAWJuceImageFormat::writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream)
{
    if (! sourceImage.isValid())
        return false;

    // The flag can express just three or four bytes per pixel, so single-channel images are
    // widened to ARGB first.
    const juce::Image image = sourceImage.getFormat() == juce::Image::SingleChannel
                                  ? sourceImage.convertedToFormat (juce::Image::ARGB)
                                  : sourceImage;
    const bool hasAlpha = image.getFormat() != juce::Image::RGB;
    const int width = image.getWidth();
    const int height = image.getHeight();

    // A failed write stops at once; what was already written stays in the stream.
    if (! destStream.write (jraMagic, 3))
        return false;
    if (! writeInt32 (destStream, width) || ! writeInt32 (destStream, height)
        || ! writeInt32 (destStream, hasAlpha ? 1 : 0))
        return false;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const size_t stride = (size_t) rowStride (width, hasAlpha);
    const size_t pixelBytes = (size_t) data.pixelStride * (size_t) width;
    juce::HeapBlock<juce::uint8> row (stride, true);
    for (int y = 0; y < height; ++y)
    {
        // Copied through a row of our own: the framework's rows may be longer
        // (a sub-image) and the padding bytes are written as zero.
        memcpy (row.get(), data.getLinePointer (y), pixelBytes);
        if (! destStream.write (row.get(), stride))
            return false;
    }
    return true;
}

//==== The decoding entry point's JRA format =====================================

namespace
{
bool jraMatches(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 'J' && data[1] == 'R' && data[2] == 'A';
}

// Width and height sit directly behind the magic, at offsets 3 and 7. They are passed on unchecked
// and may be zero or negative; decodeImage is what refuses such values.
bool jraReadSize(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height)
{
    if (size < (std::size_t) RAWJuceImageFormat::headerSize || ! jraMatches(data, size))
        return false;
    width = (juce::int32) juce::ByteOrder::littleEndianInt(data + 3);
    height = (juce::int32) juce::ByteOrder::littleEndianInt(data + 7);
    return true;
}

SxImageRgbaBytes* jraDecode(const std::uint8_t* data, std::size_t size, SxDecodeProblem*)
{
    // The stream reads the caller's bytes in place without copying them.
    juce::MemoryInputStream in(data, size, false);
    RAWJuceImageFormat format;
    const juce::Image image = format.decodeImage(in);
    if (! image.isValid())
        return nullptr;
    return new SxImageRgbaBytes(image);
}
} // namespace

const SxImageDecoder sxJraImageDecoder = { "JRA", jraMatches, jraReadSize, jraDecode };
