// The photo PNG writer: rows filtered and deflated in bands on the worker
// pool and joined into one zlib stream.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "tests/support/TestImages.h"

namespace
{
// The file's chunks checked one by one (length, check) and its IDAT data
// inflated as one zlib stream (which checks its Adler-32): the number of
// inflated bytes, or -1 for a broken file.
long long inflatedPngDataSize(const juce::MemoryBlock& file)
{
    const auto* bytes = static_cast<const std::uint8_t*>(file.getData());
    const std::size_t size = file.getSize();
    if (size < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return -1;
    const auto bigEndian = [](const std::uint8_t* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    std::vector<std::uint8_t> stream;
    bool ended = false;
    for (std::size_t at = 8; at < size;)
    {
        if (ended || at + 12 > size)
            return -1;
        const std::uint32_t length = bigEndian(bytes + at);
        if (at + 12 + length > size)
            return -1;
        const std::uint8_t* type = bytes + at + 4;
        if (crc32(0L, type, length + 4) != bigEndian(type + 4 + length))
            return -1;
        if (std::memcmp(type, "IDAT", 4) == 0)
            stream.insert(stream.end(), type + 4, type + 4 + length);
        ended = std::memcmp(type, "IEND", 4) == 0;
        at += 12 + length;
    }
    if (!ended)
        return -1;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return -1;
    std::vector<std::uint8_t> out(1 << 20);
    long long total = 0;
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    while (result == Z_OK)
    {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = inflate(&z, Z_NO_FLUSH);
        total += static_cast<long long>(out.size() - z.avail_out);
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? total : -1;
}

juce::MemoryBlock pngStreamOf(const SxImageRgbaBytes& image, const SxPngSpeed& speed)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE(encodePngToStream(image, out, 0.0, 0.0, speed));
    return out.getMemoryBlock();
}

// Smooth ramps with seeded noise in part of each row (so that every filter
// wins somewhere), alpha included; quick to make at any size.
SxImageRgbaBytes makeBandedTestImage(int width, int height)
{
    SxImageRgbaBytes image(width, height);
    std::uint32_t state = 12345u;
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* row = image.getRowPointer(y);
        for (int x = 0; x < width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const bool noisy = (x / 7 + y) % 5 == 0;
            row[4 * x] = static_cast<std::uint8_t>(noisy ? state >> 24 : 255 - (x + y) % 3);
            row[4 * x + 1] = static_cast<std::uint8_t>(noisy ? state >> 16 : x);
            row[4 * x + 2] = static_cast<std::uint8_t>(noisy ? state >> 8 : y * 3);
            row[4 * x + 3] = static_cast<std::uint8_t>(x + y);
        }
    }
    return image;
}
} // namespace

// Every size (one band, several, more bands than are made at a time) and
// every compression decodes to the very bytes written, alpha and all, and the
// file is well formed: its chunks' checks hold and the IDAT data is one zlib
// stream of a filter byte and four bytes a pixel per row.
TEST(PngStreamEncoding, DecodesToTheSameBytesAtEverySizeAndSpeed)
{
    struct Size
    {
        int width, height;
    };
    // Rows of 4 x width bytes are banded by the megabyte: 70000 wide is
    // three rows a band, 65536 wide four rows a band (35 bands).
    const Size sizes[] = {{1, 1}, {5, 3}, {1, 300}, {300, 1}, {70000, 7}, {65536, 140}};
    struct Speed
    {
        int level, filters;
    };
    const Speed speeds[] = {{2, PNG_FILTER_SUB | PNG_FILTER_UP}, {0, PNG_FILTER_NONE}, {9, 0xf8}, {6, 0}};
    for (const auto& size : sizes)
    {
        const SxImageRgbaBytes image = size.width * size.height < 100
                                           ? makeRandomImage(size.width, size.height, 3)
                                           : makeBandedTestImage(size.width, size.height);
        for (const auto& speed : speeds)
        {
            if (size.height == 140 && speed.level != 2)
                continue; // the large picture only at the speed photos are saved with
            SxPngSpeed s;
            s.compressionLevel = speed.level;
            s.filters = speed.filters;
            const juce::MemoryBlock file = pngStreamOf(image, s);
            const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height) + " level "
                                      + std::to_string(speed.level);
            EXPECT_EQ(inflatedPngDataSize(file),
                      static_cast<long long>(size.height) * (1 + 4LL * static_cast<long long>(size.width)))
                << label;
            const std::unique_ptr<SxImageRgbaBytes> back(decodeImage(file.getData(), file.getSize()));
            ASSERT_NE(back, nullptr) << label;
            EXPECT_TRUE(back->equals(image)) << label;
        }
    }
}

// The bands depend on the picture only: one thread and eight write the same
// file.
TEST(PngStreamEncoding, OneAndEightThreadsWriteTheSameFile)
{
    const SxImageRgbaBytes image = makeBandedTestImage(70000, 40);
    SxPngSpeed speed;
    speed.compressionLevel = 2;
    speed.filters = PNG_FILTER_SUB | PNG_FILTER_UP;
    sxSetWorkerThreadCount(1);
    const juce::MemoryBlock alone = pngStreamOf(image, speed);
    sxSetWorkerThreadCount(8);
    const juce::MemoryBlock shared = pngStreamOf(image, speed);
    sxSetWorkerThreadCount(0);
    EXPECT_TRUE(alone == shared);
    EXPECT_GT(alone.getSize(), 1000u);
}
