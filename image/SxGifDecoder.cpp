// GIF: the first frame, at the frame's own size, with its transparent colour
// as transparent black. Every read is checked against the data and every LZW
// code against the table, so damaged or hostile files end with no image: a
// file cut short, a code that is not defined yet, and a code stream that ends
// before every pixel of the frame is there. The palette indices are gathered
// in a buffer that grows with the codes that arrive; the image is allocated
// only once they fill the frame, so a tiny file declaring a huge frame costs
// nothing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
bool matchesGif(const std::uint8_t* data, std::size_t size)
{
    return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

int readLittleEndian16(const std::uint8_t* p) noexcept
{
    return p[0] | p[1] << 8;
}

struct GifFrame
{
    int width = 0;
    int height = 0;
    bool interlaced = false;
    const std::uint8_t* palette = nullptr; // RGB triples
    int paletteSize = 0;
    int transparentIndex = -1;
    std::size_t dataStart = 0; // the LZW minimum code size byte
};

// Skips a chain of data sub-blocks up to its terminator; false when cut short.
bool skipSubBlocks(const std::uint8_t* data, std::size_t size, std::size_t& pos)
{
    for (;;)
    {
        if (pos >= size)
            return false;
        const std::size_t length = data[pos++];
        if (length == 0)
            return true;
        if (length > size - pos)
            return false;
        pos += length;
    }
}

// Reads the colour table that flags announce (bit 7; 2 << (bits 0-2)
// entries) at pos into frame and steps over it; false when it is cut short.
// Flags without a table change nothing.
bool readColourTable(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::uint8_t flags,
                     GifFrame& frame)
{
    if ((flags & 0x80) == 0)
        return true;
    const int entries = 2 << (flags & 7);
    if (static_cast<std::size_t>(entries) * 3 > size - pos)
        return false;
    frame.palette = data + pos;
    frame.paletteSize = entries;
    pos += static_cast<std::size_t>(entries) * 3;
    return true;
}

// Walks the blocks up to the first image descriptor.
bool findFirstFrame(const std::uint8_t* data, std::size_t size, GifFrame& frame)
{
    if (!matchesGif(data, size) || size < 13)
        return false;

    std::size_t pos = 13;
    if (!readColourTable(data, size, pos, data[10], frame))
        return false;

    while (pos < size)
    {
        const std::uint8_t introducer = data[pos++];
        if (introducer == 0x21) // extension
        {
            if (pos >= size)
                return false;
            const std::uint8_t label = data[pos++];
            // Graphic control: flags, delay (2 bytes), transparent index.
            if (label == 0xf9 && pos < size && data[pos] >= 4 && size - pos > 4 && (data[pos + 1] & 1) != 0)
                frame.transparentIndex = data[pos + 4];
            if (!skipSubBlocks(data, size, pos))
                return false;
        }
        else if (introducer == 0x2c) // image descriptor
        {
            if (size - pos < 9)
                return false;
            frame.width = readLittleEndian16(data + pos + 4);
            frame.height = readLittleEndian16(data + pos + 6);
            const std::uint8_t flags = data[pos + 8];
            pos += 9;
            frame.interlaced = (flags & 0x40) != 0;
            if (!readColourTable(data, size, pos, flags, frame))
                return false;
            frame.dataStart = pos;
            return pos < size;
        }
        else if (introducer == 0x3b) // trailer: no image at all
        {
            return false;
        }
        // Any other byte is padding between blocks; step over it.
    }
    return false;
}

bool readGifSize(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height)
{
    GifFrame frame;
    if (!findFirstFrame(data, size, frame))
        return false;
    width = frame.width;
    height = frame.height;
    return true;
}

// Bytes of the image data sub-blocks, then codes of a given width, least
// significant bit first.
class GifCodeReader
{
public:
    GifCodeReader(const std::uint8_t* d, std::size_t s, std::size_t start) : data(d), size(s), pos(start) {}

    // The next code, or -1 at the end of the data, or -2 when the file is cut short.
    int read(int width)
    {
        while (bitCount < width)
        {
            const int byte = nextByte();
            if (byte < 0)
                return byte;
            bits |= static_cast<std::uint32_t>(byte) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    std::size_t blockLeft = 0;
    bool ended = false;
    std::uint32_t bits = 0;
    int bitCount = 0;

    int nextByte()
    {
        if (ended)
            return -1;
        if (blockLeft == 0)
        {
            if (pos >= size)
                return -2;
            blockLeft = data[pos++];
            if (blockLeft == 0)
            {
                ended = true;
                return -1;
            }
        }
        if (pos >= size)
            return -2;
        --blockLeft;
        return data[pos++];
    }
};

// Row of the image for the n-th decoded row (the four passes of interlacing).
std::vector<int> makeRowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced)
    {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

SxImageRgbaBytes* decodeGif(const std::uint8_t* data, std::size_t size, SxDecodeProblem*)
{
    GifFrame frame;
    if (!findFirstFrame(data, size, frame) || frame.width <= 0 || frame.height <= 0 ||
        !sxIsAcceptableImageSize(frame.width, frame.height))
        return nullptr;

    const int minCodeSize = data[frame.dataStart];
    if (minCodeSize < 1 || minCodeSize > 8)
        return nullptr;

    const auto pixelCount = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    std::vector<std::uint8_t> indices;
    // Each code byte of the data can stand for a few pixels at most in a
    // plain stream; the buffer starts there and grows as codes expand.
    indices.reserve(std::min(pixelCount, (size - frame.dataStart) * 4));

    constexpr int maxCodes = 4096;
    std::vector<std::uint16_t> prefix(maxCodes, 0);
    std::vector<std::uint8_t> suffix(maxCodes, 0);
    std::vector<std::uint8_t> stack(maxCodes + 1);

    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int nextCode = clearCode + 2;
    int previous = -1;
    std::uint8_t previousFirst = 0;
    for (int i = 0; i < clearCode; ++i)
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    GifCodeReader reader(data, size, frame.dataStart + 1);
    while (indices.size() < pixelCount)
    {
        const int code = reader.read(codeSize);
        if (code < 0 || code == endCode)
            return nullptr; // cut short, or the stream ended before the frame was full
        if (code == clearCode)
        {
            codeSize = minCodeSize + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        if (previous < 0)
        {
            if (code > clearCode)
                return nullptr; // a string before any was defined: damaged data
            indices.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            previousFirst = static_cast<std::uint8_t>(code);
            continue;
        }
        if (code > nextCode || (code == nextCode && nextCode >= maxCodes))
            return nullptr; // not yet defined: damaged data

        // Expand the string of the code (or, for the code about to be
        // defined, the previous string plus its own first byte). Every
        // prefix is a smaller code, so the walk ends within the table size.
        std::size_t depth = 0;
        int walk = code == nextCode ? previous : code;
        if (code == nextCode)
            stack[depth++] = previousFirst;
        while (walk >= clearCode)
        {
            stack[depth++] = suffix[static_cast<std::size_t>(walk)];
            walk = prefix[static_cast<std::size_t>(walk)];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        const std::uint8_t first = static_cast<std::uint8_t>(walk);
        while (depth > 0 && indices.size() < pixelCount)
            indices.push_back(stack[--depth]);

        if (nextCode < maxCodes)
        {
            prefix[static_cast<std::size_t>(nextCode)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(nextCode)] = first;
            ++nextCode;
            if (nextCode == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
        previousFirst = first;
    }

    SxRgbaPixel colours[256];
    for (int i = 0; i < 256; ++i)
    {
        if (i < frame.paletteSize)
        {
            const std::uint8_t* rgb = frame.palette + i * 3;
            colours[i] = SxRgbaPixel{255, rgb[0], rgb[1], rgb[2]};
        }
        else
        {
            colours[i] = SxRgbaPixel{255, 0, 0, 0};
        }
    }
    if (frame.transparentIndex >= 0)
        colours[frame.transparentIndex] = SxRgbaPixel{};

    auto image = std::make_unique<SxImageRgbaBytes>(frame.width, frame.height);
    const std::vector<int> rowOrder = makeRowOrder(frame.height, frame.interlaced);
    const std::uint8_t* in = indices.data();
    for (int row : rowOrder)
    {
        SxRgbaPixel* out = image->getData() + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
        for (int x = 0; x < frame.width; ++x)
            out[x] = colours[*in++];
    }
    return image.release();
}
} // namespace

const SxImageDecoder sxGifImageDecoder = {"GIF", matchesGif, readGifSize, decodeGif};
