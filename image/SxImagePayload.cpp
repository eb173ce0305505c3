// Images as payload texts inside property sets, and colour images as "IMAG"
// chunks inside streams.
//
// Raw payload: swap byte (0 as written), width and height as signed 16-bit
// little-endian values, then the pixels row by row (colour: alpha, red, green,
// blue per pixel; alpha: one byte per pixel). Payload texts hold it zlib
// compressed (level 9) and base64 encoded; chunks hold it compressed at level 1.
#include "image/SxImagePayload.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Deflate never expands data by more than this factor (258-byte matches coded
// in two bits and a little), so a compressed payload of n bytes cannot hold
// more than about 1032 n raw bytes. Sizes that promise more are not believed.
constexpr std::int64_t maxDeflateRatio = 1032;
constexpr std::int64_t headerBytes = 5;

const int imageChunkTag = (int) juce::ByteOrder::littleEndianInt("IMAG");

bool isStorableSize(int width, int height)
{
    return width >= 0 && height >= 0 && width <= sxMaxStoredImageSide && height <= sxMaxStoredImageSide;
}

// Reads up to count bytes, as many as the stream delivers. Returns the number read.
std::int64_t readFully(juce::InputStream& in, void* dest, std::int64_t count)
{
    auto* out = static_cast<char*>(dest);
    std::int64_t done = 0;
    while (done < count)
    {
        const int step = (int) juce::jmin<std::int64_t>(count - done, 1 << 24);
        const int got = in.read(out + done, step);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

bool readInt16(juce::InputStream& in, int& value)
{
    std::uint8_t bytes[2];
    if (readFully(in, bytes, 2) != 2)
        return false;
    value = (int) (std::int16_t) (std::uint16_t) (bytes[0] | (bytes[1] << 8));
    return true;
}

// Writes the raw payload into out (normally a compressor). Each field is
// written only when the one before succeeded.
bool writeRawPayload(juce::OutputStream& out, int width, int height, const void* pixels, std::size_t pixelBytes)
{
    bool ok = out.writeByte(0);
    ok = ok && out.writeShort((short) width);
    ok = ok && out.writeShort((short) height);
    if (ok && pixelBytes > 0)
        ok = out.write(pixels, pixelBytes);
    return ok;
}

juce::MemoryBlock compressRawPayload(int width, int height, const void* pixels, std::size_t pixelBytes,
                                     int level, bool& ok)
{
    juce::MemoryOutputStream compressed(256);
    {
        juce::GZIPCompressorOutputStream zipped(compressed, level, 15);
        ok = writeRawPayload(zipped, width, height, pixels, pixelBytes);
        zipped.flush();
    }
    return compressed.getMemoryBlock();
}

// The header of a raw payload as far as it arrived.
struct PayloadHeader
{
    std::uint8_t swap = 0;
    int width = 0;
    int height = 0;
    SxReadStatus status = SxReadStatus::complete;
};

// Reads swap byte, width and (when the width is not 0) height. Negative sizes,
// sizes above the pixel cap and sizes that the compressed data could not hold
// (rawLimit, -1 when unknown) are failures.
PayloadHeader readPayloadHeader(juce::InputStream& in, int bytesPerPixel, std::int64_t rawLimit)
{
    PayloadHeader header;
    if (readFully(in, &header.swap, 1) != 1 || !readInt16(in, header.width))
    {
        header.width = 0;
        header.status = SxReadStatus::truncated;
        return header;
    }
    if (header.width != 0 && !readInt16(in, header.height))
    {
        header.height = 0;
        header.status = SxReadStatus::truncated;
    }

    if (header.width < 0 || header.height < 0 || !sxIsAcceptableImageSize(header.width, header.height))
        header.status = SxReadStatus::failed;
    else if (rawLimit >= 0 && headerBytes + (std::int64_t) header.width * header.height * bytesPerPixel > rawLimit)
        header.status = SxReadStatus::failed;
    return header;
}

std::int64_t rawLimitFor(std::int64_t compressedBytes)
{
    return compressedBytes < 0 ? -1 : (compressedBytes + 1) * maxDeflateRatio;
}

// Fills the pixels from in; missing bytes stay 0 and make the status truncated.
void readPixelBytes(juce::InputStream& in, void* pixels, std::int64_t count, SxReadStatus& status)
{
    if (count > 0 && readFully(in, pixels, count) < count && status == SxReadStatus::complete)
        status = SxReadStatus::truncated;
}

// The legacy form's size text, cut to an integer; -1 for a text that is no
// usable size (negative, not finite, beyond the 32-bit range).
int legacySide(const SxPropertySet& set, const juce::String& key)
{
    const double value = set.getDoubleValue(key, 0.0);
    if (!(value >= 0.0 && value < 2147483648.0))
        return -1;
    return (int) value;
}

// Writes a payload text (or the legacy width, height and plain base64 data
// entries) for an image of pixelBytes bytes.
bool writePayloadText(SxPropertySet& set, const juce::String& prefix, bool legacyForm, int width, int height,
                      const void* pixels, std::size_t pixelBytes)
{
    if (legacyForm)
    {
        set.setFloatValue(prefix + "_width", (float) width);
        set.setFloatValue(prefix + "_height", (float) height);
        set.setStringValue(prefix + "_data", juce::MemoryBlock(pixels, pixelBytes).toBase64Encoding());
        return true;
    }

    bool ok = false;
    const auto compressed = compressRawPayload(width, height, pixels, pixelBytes, 9, ok);
    if (!ok)
        return false;
    set.setStringValue(prefix + "_data", compressed.toBase64Encoding());
    return true;
}

// Colour payloads written with the swap byte set hold their channels in the
// opposite order.
void restoreChannelOrder(SxImageRgbaBytes& image, std::uint8_t swap)
{
    if (swap == 0)
        return;
    auto* pixels = image.getData();
    for (std::int64_t i = 0, n = (std::int64_t) image.getWidth() * image.getHeight(); i < n; ++i)
    {
        auto& p = pixels[i];
        p = SxRgbaPixel::fromArgb(p.blue, p.green, p.red, p.alpha);
    }
}

// The swap byte means nothing for one-byte values.
void restoreChannelOrder(SxImageAlphaByte&, std::uint8_t) {}

// An image of the header's size filled from in.
template <typename Image>
std::unique_ptr<Image> readPayloadPixels(juce::InputStream& in, PayloadHeader& header, int bytesPerPixel)
{
    auto image = std::make_unique<Image>(header.width, header.height);
    readPixelBytes(in, image->getData(), (std::int64_t) header.width * header.height * bytesPerPixel, header.status);
    return image;
}

// Reads an image written by writePayloadText. The legacy form always gives an
// image (empty when its size is unusable or its data cannot fill it: its
// pixels are allocated only for data that fills them); the compressed form
// gives none when the text or its header cannot be read.
template <typename Image>
Image* readPayloadText(const SxPropertySet& set, const juce::String& prefix, bool legacyForm, int bytesPerPixel,
                       SxReadStatus* status)
{
    const auto text = set.getValue(prefix + "_data");

    if (legacyForm)
    {
        const int w = legacySide(set, prefix + "_width");
        const int h = legacySide(set, prefix + "_height");
        if (w < 0 || h < 0 || !sxIsAcceptableImageSize(w, h))
        {
            sxSetReadStatus(status, SxReadStatus::failed);
            return new Image();
        }
        juce::MemoryBlock bytes;
        const bool decoded = text.isEmpty() || sxDecodeBase64Text(text, bytes);
        const std::size_t needed = (std::size_t) w * (std::size_t) h * (std::size_t) bytesPerPixel;
        if (!decoded || bytes.getSize() < needed)
        {
            sxSetReadStatus(status, SxReadStatus::failed);
            return new Image();
        }
        auto image = std::make_unique<Image>(w, h);
        if (needed > 0)
            bytes.copyTo(image->getData(), 0, needed);
        sxSetReadStatus(status, SxReadStatus::complete);
        return image.release();
    }

    juce::MemoryBlock compressed;
    if (text.isEmpty() || !sxDecodeBase64Text(text, compressed))
    {
        sxSetReadStatus(status, SxReadStatus::failed);
        return nullptr;
    }

    juce::MemoryInputStream source(compressed, false);
    juce::GZIPDecompressorInputStream unzipped(&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    auto header = readPayloadHeader(unzipped, bytesPerPixel, rawLimitFor((std::int64_t) compressed.getSize()));
    if (header.status == SxReadStatus::failed)
    {
        sxSetReadStatus(status, SxReadStatus::failed);
        return nullptr;
    }

    auto image = readPayloadPixels<Image>(unzipped, header, bytesPerPixel);
    restoreChannelOrder(*image, header.swap);
    sxSetReadStatus(status, header.status);
    return image.release();
}
} // namespace

bool sxDecodeBase64Text(const juce::String& text, juce::MemoryBlock& out)
{
    out.reset();
    // Only the byte count, its "." and the encoding's 64 characters reach the
    // framework's decoder, which walks the text as UTF-8 and trusts it.
    for (const char* c = text.toRawUTF8(); *c != 0; ++c)
        if (!juce::CharacterFunctions::isLetterOrDigit(*c) && *c != '.' && *c != '+')
            return false;
    const int dot = text.indexOfChar('.');
    if (dot <= 0 || dot > 12)
        return false;

    std::int64_t byteCount = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return false;
        byteCount = byteCount * 10 + (c - '0');
    }

    // Every character after the "." carries 6 bits. The framework's decoder
    // counts bits in an int, which bounds the length it can take.
    const std::int64_t characters = text.length() - dot - 1;
    if (characters > std::numeric_limits<int>::max() / 6 || byteCount * 8 > characters * 6)
        return false;

    if (!out.fromBase64Encoding(text))
    {
        out.reset();
        return false;
    }
    return true;
}

//==============================================================================
bool SxImageRgbaBytes::writeToPropertySet(SxPropertySet& set, const juce::String& prefix, bool legacyForm) const
{
    if (!isStorableSize(width, height))
        return false;
    const std::size_t pixelBytes = data != nullptr ? (std::size_t) width * (std::size_t) height * 4 : 0;
    return writePayloadText(set, prefix, legacyForm, width, height, data, pixelBytes);
}

SxImageRgbaBytes* SxImageRgbaBytes::createFromPropertySet(const SxPropertySet& set, const juce::String& prefix,
                                                          bool legacyForm, SxReadStatus* status)
{
    return readPayloadText<SxImageRgbaBytes>(set, prefix, legacyForm, 4, status);
}

bool SxImageRgbaBytes::writeImageChunk(juce::OutputStream& out) const
{
    if (!isStorableSize(width, height))
        return false;

    const std::size_t pixelBytes = data != nullptr ? (std::size_t) width * (std::size_t) height * 4 : 0;
    bool ok = false;
    const auto compressed = compressRawPayload(width, height, data, pixelBytes, 1, ok);
    if (!ok || compressed.getSize() > (std::size_t) std::numeric_limits<int>::max())
        return false;

    ok = out.writeInt(imageChunkTag);
    ok = ok && out.writeInt((int) compressed.getSize());
    ok = ok && out.write(compressed.getData(), compressed.getSize());
    return ok;
}

SxImageRgbaBytes* SxImageRgbaBytes::readImageChunk(juce::InputStream& in, SxReadStatus* status)
{
    const auto start = in.getPosition();
    char tagBytes[4];
    const bool tagged = readFully(in, tagBytes, 4) == 4 && (int) juce::ByteOrder::littleEndianInt(tagBytes) == imageChunkTag;

    juce::MemoryBlock compressed;
    std::unique_ptr<juce::InputStream> source;
    std::int64_t compressedBytes = -1;
    auto chunkStatus = SxReadStatus::complete;

    if (tagged)
    {
        char lengthBytes[4];
        if (readFully(in, lengthBytes, 4) != 4)
        {
            sxSetReadStatus(status, SxReadStatus::truncated);
            return nullptr;
        }
        const int length = (int) juce::ByteOrder::littleEndianInt(lengthBytes);
        if (length < 0)
        {
            sxSetReadStatus(status, SxReadStatus::failed);
            return nullptr;
        }
        // Grows with the bytes that arrive, never with the length field alone.
        juce::MemoryOutputStream buffer;
        if (buffer.writeFromInputStream(in, length) < length)
            chunkStatus = SxReadStatus::truncated;
        compressed = buffer.getMemoryBlock();
        compressedBytes = (std::int64_t) compressed.getSize();
        source = std::make_unique<juce::MemoryInputStream>(compressed, false);
    }
    else
    {
        in.setPosition(start);
        compressedBytes = in.getNumBytesRemaining();
    }

    juce::GZIPDecompressorInputStream unzipped(tagged ? source.get() : &in, false,
                                               juce::GZIPDecompressorInputStream::zlibFormat);
    auto header = readPayloadHeader(unzipped, 4, rawLimitFor(compressedBytes));
    if (header.status == SxReadStatus::failed || (tagged && (header.width == 0 || header.height == 0)))
    {
        sxSetReadStatus(status, header.status == SxReadStatus::complete ? SxReadStatus::failed : header.status);
        return nullptr;
    }

    auto image = readPayloadPixels<SxImageRgbaBytes>(unzipped, header, 4);
    sxSetReadStatus(status, chunkStatus != SxReadStatus::complete ? chunkStatus : header.status);
    return image.release();
}

//==============================================================================
bool SxImageAlphaByte::writeToPropertySet(SxPropertySet& set, const juce::String& prefix, bool legacyForm) const
{
    if (!isStorableSize(width, height))
        return false;
    const std::size_t pixelBytes = data != nullptr ? (std::size_t) width * (std::size_t) height : 0;
    return writePayloadText(set, prefix, legacyForm, width, height, data, pixelBytes);
}

SxImageAlphaByte* SxImageAlphaByte::createFromPropertySet(const SxPropertySet& set, const juce::String& prefix,
                                                          bool legacyForm, SxReadStatus* status)
{
    return readPayloadText<SxImageAlphaByte>(set, prefix, legacyForm, 1, status);
}
