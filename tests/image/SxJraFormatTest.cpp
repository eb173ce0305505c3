/*
 * Tests the JRA image format, both through its JUCE format class and through the general decoding
 * functions that pick a decoder from the leading bytes. A stream is the three signature letters,
 * then width, height and a flag (1 for ARGB, 0 for RGB) as little-endian 32-bit integers, then the
 * pixel rows. The helpers build known images and hand-made headers, so streams can be compared
 * byte for byte or damaged at a chosen place. The general functions return a pointer, null on
 * failure, which the caller releases.
 */
#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxJraFormat.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// For the null image the write fails, ok becomes false and the returned block is empty.
juce::MemoryBlock encode(const juce::Image& image, bool* ok = nullptr)
{
    juce::MemoryOutputStream out;
    RAWJuceImageFormat format;
    const bool written = format.writeImageToStream(image, out);
    if (ok != nullptr)
        *ok = written;
    return out.getMemoryBlock();
}

// The stream reads the caller's bytes in place, as its last argument turns copying off, so data
// must stay alive until decodeImage returns.
juce::Image decode(const void* data, size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    return RAWJuceImageFormat().decodeImage(in);
}

// Colour images differ from pixel to pixel, so misplaced rows or columns show up. ARGB alpha runs
// 50, 110, 170, 230 and wraps to 34 at x = 4 (290 - 256); RGB stays at 255.
juce::Image pattern(juce::Image::PixelFormat format, int w, int h)
{
    juce::Image image(format, w, h, true, juce::SoftwareImageType());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt(x, y, juce::Colour((juce::uint8) (x * 40), (juce::uint8) (y * 60), (juce::uint8) 99,
                                                (juce::uint8) (format == juce::Image::RGB ? 255 : 50 + x * 60)));
    return image;
}

// Writes the lowest byte first on any machine. The unsigned cast passes negative sizes through as
// their two's complement bits: -2 becomes fe ff ff ff.
std::vector<juce::uint8> header(juce::int32 w, juce::int32 h, juce::int32 flag)
{
    std::vector<juce::uint8> bytes = { 'J', 'R', 'A' };
    for (juce::int32 v : { w, h, flag })
        for (int i = 0; i < 4; ++i)
            bytes.push_back((juce::uint8) ((juce::uint32) v >> (8 * i)));
    return bytes;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly), db(b, juce::Image::BitmapData::readOnly);
    // Compares only the pixel bytes of each row, so padding at the row ends cannot cause a
    // mismatch.
    for (int y = 0; y < a.getHeight(); ++y)
        if (memcmp(da.getLinePointer(y), db.getLinePointer(y), (size_t) (da.pixelStride * a.getWidth())) != 0)
            return false;
    return true;
}
} // namespace

TEST(SxJraFormat, EncodedSizesAndHeader)
{
    struct Case
    {
        juce::Image::PixelFormat format;
        int w, h;
        size_t bytes;
        juce::int32 flag;
    };
    const Case cases[] = {
        { juce::Image::ARGB, 2, 2, 31, 1 },   // 15 + 2 x 8
        { juce::Image::RGB, 3, 2, 39, 0 },    // stride 12: 9 pixel bytes and 3 padding
        { juce::Image::RGB, 1, 1, 19, 0 },    // stride 4
        { juce::Image::SingleChannel, 3, 1, 27, 1 },   // written as ARGB
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        const juce::MemoryBlock block = encode(pattern(c.format, c.w, c.h), &ok);
        EXPECT_TRUE(ok);
        // Stops the test on a wrong size, so the memcmp below cannot read past a short block.
        ASSERT_EQ(block.getSize(), c.bytes) << c.w << "x" << c.h;
        const std::vector<juce::uint8> expected = header(c.w, c.h, c.flag);
        EXPECT_EQ(0, memcmp(block.getData(), expected.data(), expected.size()));
    }
    // The 2 x 2 example's header, byte for byte.
    const juce::MemoryBlock block = encode(pattern(juce::Image::ARGB, 2, 2));
    const juce::uint8 start[15] = { 'J', 'R', 'A', 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0 };
    EXPECT_EQ(0, memcmp(block.getData(), start, 15));

    bool ok = true;
    EXPECT_EQ(encode(juce::Image(), &ok).getSize(), 0u);
    EXPECT_FALSE(ok);
}

TEST(SxJraFormat, RoundTripKeepsFormatSizeAndBytes)
{
    // SingleChannel is left out because it is written as ARGB, and samePixels demands equal
    // formats.
    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
        for (auto [w, h] : { std::pair{ 1, 1 }, std::pair{ 3, 2 }, std::pair{ 5, 4 } })
        {
            const juce::Image image = pattern(format, w, h);
            const juce::MemoryBlock block = encode(image);
            const juce::Image back = decode(block.getData(), block.getSize());
            EXPECT_TRUE(samePixels(image, back)) << (int) format << " " << w << "x" << h;
        }
}

TEST(SxJraFormat, RecognisesOnlyItsSignature)
{
    RAWJuceImageFormat format;
    auto understands = [&format](std::vector<juce::uint8> bytes) {
        juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
        return format.canUnderstand(in);
    };
    EXPECT_TRUE(understands({ 'J', 'R', 'A' }));
    EXPECT_FALSE(understands({ 'J', 'R' }));
    EXPECT_FALSE(understands({}));
    EXPECT_FALSE(understands({ 'J', 'R', 'B', 0 }));
    EXPECT_EQ(format.getFormatName(), "JRA");
    EXPECT_TRUE(format.usesFileExtension(juce::File("/tmp/a.jra")));
    EXPECT_FALSE(format.usesFileExtension(juce::File("/tmp/a.jpg")));
}

TEST(SxJraFormat, MalformedStreamsGiveTheNullImage)
{
    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
    };
    // Appends filler after the 15-byte header. A 2 x 2 ARGB image needs 2 x 8 = 16 row bytes and a
    // 3 x 2 RGB image 2 x 12 = 24, so the cut-short cases end one byte early.
    auto withRows = [](std::vector<juce::uint8> h, size_t rowBytes) {
        h.resize(h.size() + rowBytes, 7);
        return h;
    };
    // The large sizes catch 32-bit arithmetic: 65536 x 65537 wraps to 65536, which looks like a
    // reasonable pixel count.
    const Case cases[] = {
        { "header only", header(2, 2, 1) },
        { "short header", { 'J', 'R', 'A', 2, 0, 0 } },
        { "magic only", { 'J', 'R', 'A' } },
        { "zero height", withRows(header(2, 0, 1), 16) },
        { "zero width", withRows(header(0, 2, 1), 16) },
        { "negative width", withRows(header(-2, 2, 1), 16) },
        { "negative height", withRows(header(2, -5, 0), 16) },
        { "rows cut short", withRows(header(2, 2, 1), 15) },
        { "RGB rows cut short", withRows(header(3, 2, 0), 23) },
        { "huge", withRows(header(100000, 100000, 1), 64) },
        { "product overflows 32 bits", withRows(header(65536, 65537, 1), 64) },
        { "largest ints", withRows(header(0x7fffffff, 0x7fffffff, 0), 64) },
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(decode(c.bytes.data(), c.bytes.size()).isValid()) << c.what;
        EXPECT_EQ(decodeImage(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
    }
}

TEST(SxJraFormat, FuzzedStreamsNeverCrash)
{
    const juce::MemoryBlock good = encode(pattern(juce::Image::ARGB, 4, 3));
    juce::Random random(1234);
    for (int round = 0; round < 400; ++round)
    {
        juce::MemoryBlock bytes(good);
        const int flips = 1 + random.nextInt(6);
        for (int i = 0; i < flips; ++i)
            bytes[random.nextInt((int) bytes.getSize())] = (char) random.nextInt(256);
        // Restores the signature, which a flip may have hit, so the damage reaches the size and
        // row handling.
        bytes[0] = 'J';
        bytes[1] = 'R';
        bytes[2] = 'A';
        const size_t size = (size_t) random.nextInt((int) bytes.getSize() + 1);
        const juce::Image image = decode(bytes.getData(), size);
        if (image.isValid())
        {
            // The stream carries at most 12 x 4 = 48 row bytes and a pixel takes at least one,
            // which bounds the pixel count of a valid image. The 64-bit product keeps the check
            // itself from overflowing.
            EXPECT_LE((juce::int64) image.getWidth() * image.getHeight(), 12 * 4);
        }
        SxImageRgbaBytes* viaEntry = decodeImage(bytes.getData(), size);
        if (viaEntry != nullptr)
            viaEntry->release();
    }
}

TEST(SxJraFormat, DecodingEntryPointReadsJraByContent)
{
    const juce::Image image = pattern(juce::Image::ARGB, 3, 2);
    const juce::MemoryBlock block = encode(image);

    // A file named ".jpg" holding JRA bytes decodes as JRA.
    const juce::File file = testProcessFolder().getNonexistentChildFile("cached", ".jpg");
    ASSERT_TRUE(file.replaceWithData(block.getData(), block.getSize()));
    std::int64_t w = 0, h = 0;
    EXPECT_TRUE(readImageSize(block.getData(), block.getSize(), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_STREQ(findImageDecoder(block.getData(), block.getSize())->formatName, "JRA");

    SxImageRgbaBytes* decoded = decodeImageFile(file);
    // Deleted before the assertions, since a failed ASSERT_NE leaves the test at once and the file
    // would stay behind.
    file.deleteFile();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 3);
    EXPECT_EQ(decoded->getHeight(), 2);
    const SxImageRgbaBytes expected(image);
    EXPECT_TRUE(decoded->equals(expected));
    decoded->release();

    // PNG, JPEG and GIF signatures never reach this format.
    const std::vector<std::vector<juce::uint8>> others = {
        { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a },
        { 0xff, 0xd8, 0xff, 0xe0 },
        { 'G', 'I', 'F', '8', '9', 'a' },
    };
    for (const auto& bytes : others)
    {
        const SxImageDecoder* decoder = findImageDecoder(bytes.data(), bytes.size());
        ASSERT_NE(decoder, nullptr);
        EXPECT_STRNE(decoder->formatName, "JRA");
    }
}
