/*
 * Checks how images are stored as text in a property set and as binary chunks in a stream, and
 * what the readers make of damaged input. The helpers build and take apart the stored form on
 * their own: header and operator+ lay out raw bytes, deflate compresses them and payloadText adds
 * the base64, while rawPayloadOf goes the other way. Writers and readers are thus compared with
 * known bytes and not only with each other. A raw payload is a swap byte, width and height in two
 * bytes each, low byte first, and then the pixels. Readers return an image or null and report
 * complete, truncated or failed through an optional status pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImagePayload.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/TestImages.h"

namespace
{
using Bytes = std::vector<unsigned char>;
using ColourPtr = SxHeld<SxImageRgbaBytes>;
using AlphaPtr = SxHeld<SxImageAlphaByte>;

Bytes inflate(const juce::MemoryBlock& compressed)
{
    // The stream reads the block in place, since false means no copy, so the block has to outlive
    // it.
    juce::MemoryInputStream source(compressed, false);
    // Here false keeps the decompressor from deleting its source, which lives on the stack.
    juce::GZIPDecompressorInputStream unzipped(&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryOutputStream out;
    out.writeFromInputStream(unzipped, -1);
    const auto* p = static_cast<const unsigned char*>(out.getData());
    return Bytes(p, p + out.getDataSize());
}

// The raw payload behind a payload text.
Bytes rawPayloadOf(const juce::String& text)
{
    juce::MemoryBlock compressed;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one. After a failed decode the caller's comparison fails
    // as well.
    EXPECT_TRUE(sxDecodeBase64Text(text, compressed));
    return inflate(compressed);
}

juce::MemoryBlock deflate(const Bytes& raw, int level = 9)
{
    juce::MemoryOutputStream out;
    {
        // The inner scope matters: the compressor writes its last bytes when it is destroyed, so
        // reading the block earlier would give a cut stream. Window bits of 15 select a zlib
        // stream with a 32K window.
        juce::GZIPCompressorOutputStream zipped(out, level, 15);
        zipped.write(raw.data(), raw.size());
    }
    return out.getMemoryBlock();
}

// A payload text holding raw, as a writer would store it.
juce::String payloadText(const Bytes& raw)
{
    return deflate(raw).toBase64Encoding();
}

Bytes header(int swap, int width, int height)
{
    // Five bytes, with each size split low byte first: 32767 becomes FF 7F. The casts keep the low
    // 8 bits, so 0xFFFF becomes FF FF, which a signed 16-bit reader takes as -1.
    return {(unsigned char) swap, (unsigned char) width, (unsigned char) (width >> 8), (unsigned char) height,
            (unsigned char) (height >> 8)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes pixelBytes(const SxImageRgbaBytes& image)
{
    const auto* p = reinterpret_cast<const unsigned char*>(image.getData());
    // A colour pixel takes four bytes, in the order in which they lie in memory; an alpha image
    // takes one byte per pixel.
    return Bytes(p, p + (size_t) image.getWidth() * (size_t) image.getHeight() * 4);
}

Bytes valueBytes(const SxImageAlphaByte& image)
{
    const auto* p = image.getData();
    return Bytes(p, p + (size_t) image.getWidth() * (size_t) image.getHeight());
}
} // namespace

TEST(SxImagePayload, RawPayloadBytesAreAsDocumented)
{
    SxPropertySet set;

    ColourPtr colour(new SxImageRgbaBytes(1, 1));
    colour->setPixel(SxRgbaPixel::fromArgb(255, 1, 2, 3), 0, 0);
    ASSERT_TRUE(colour->writeToPropertySet(set, "c", false));
    // In order: swap byte 0, width 1 as 01 00, height 1 as 01 00, then the pixel as alpha, red,
    // green and blue.
    EXPECT_EQ(rawPayloadOf(set.getValue("c_data")), (Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x01, 0x02, 0x03}));

    AlphaPtr alpha(new SxImageAlphaByte(2, 1));
    alpha->setValue(1, 0, 255);
    ASSERT_TRUE(alpha->writeToPropertySet(set, "a", false));
    // The first pixel was never set and is stored as 0. There is one byte per pixel after the same
    // five-byte header.
    EXPECT_EQ(rawPayloadOf(set.getValue("a_data")), (Bytes{0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0xFF}));

    // The framework's base64: byte count, ".", then the 6-bit characters; a
    // zlib stream with the default window.
    EXPECT_TRUE(set.getValue("c_data").upToFirstOccurrenceOf(".", false, false).containsOnly("0123456789"));
    juce::MemoryBlock compressed;
    ASSERT_TRUE(sxDecodeBase64Text(set.getValue("c_data"), compressed));
    // The first byte of a zlib stream: the low half, 8, means deflate and the high half, 7, means
    // a 32K window.
    EXPECT_EQ((unsigned char) compressed[0], 0x78);
    EXPECT_EQ(set.getAllProperties().size(), 2); // only the "_data" pairs
}

TEST(SxImagePayload, ImagesRoundTripInBothForms)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {17, 5}, {64, 64}};
    for (const bool legacy : {false, true})
    {
        for (const auto& [w, h] : sizes)
        {
            SxPropertySet set;
            const auto colour = patternImage(w, h);
            const auto alpha = patternMask(w, h);
            ASSERT_TRUE(colour->writeToPropertySet(set, "img", legacy));
            ASSERT_TRUE(alpha->writeToPropertySet(set, "mask", legacy));
            // The legacy form also keeps width and height as separate text entries.
            if (legacy)
            {
                EXPECT_EQ(set.getValue("img_width"), juce::String(w));
                EXPECT_EQ(set.getValue("img_height"), juce::String(h));
            }

            // Starts at the opposite of the expected result, so a reader that forgot to set the
            // status would be noticed.
            SxReadStatus status = SxReadStatus::failed;
            ColourPtr colourBack(SxImageRgbaBytes::createFromPropertySet(set, "img", legacy, &status));
            ASSERT_NE(colourBack, nullptr);
            EXPECT_EQ(status, SxReadStatus::complete);
            EXPECT_TRUE(colourBack->equals(*colour)) << w << "x" << h << " legacy " << legacy;
            // The reader hands over one reference and SxHeld takes it without adding another. With
            // a count of 2 the image would outlive its holder.
            EXPECT_EQ(colourBack->getReferenceCount(), 1);

            status = SxReadStatus::failed;
            AlphaPtr alphaBack(SxImageAlphaByte::createFromPropertySet(set, "mask", legacy, &status));
            ASSERT_NE(alphaBack, nullptr);
            EXPECT_EQ(status, SxReadStatus::complete);
            EXPECT_EQ(alphaBack->getWidth(), w);
            EXPECT_EQ(alphaBack->getHeight(), h);
            EXPECT_EQ(valueBytes(*alphaBack), valueBytes(*alpha));
        }
    }
}

TEST(SxImagePayload, SwapByteReversesColourPixelsOnly)
{
    SxPropertySet set;
    // A swap byte of 1 makes the colour reader reverse the four bytes of the pixel, so 1, 2, 3, 4
    // arrives as 4, 3, 2, 1. The alpha reader accepts the same flag but leaves its single-byte
    // pixels in order.
    set.setStringValue("c_data", payloadText(header(1, 1, 1) + Bytes{1, 2, 3, 4}));
    ColourPtr colour(SxImageRgbaBytes::createFromPropertySet(set, "c", false));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(pixelBytes(*colour), (Bytes{4, 3, 2, 1}));

    set.setStringValue("a_data", payloadText(header(1, 2, 1) + Bytes{1, 2}));
    AlphaPtr alpha(SxImageAlphaByte::createFromPropertySet(set, "a", false));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(valueBytes(*alpha), (Bytes{1, 2}));
}

TEST(SxImagePayload, MissingDataAndZeroSizes)
{
    SxPropertySet empty;
    SxReadStatus status = SxReadStatus::complete;
    EXPECT_EQ(SxImageRgbaBytes::createFromPropertySet(empty, "x", false, &status), nullptr);
    EXPECT_EQ(status, SxReadStatus::failed);
    // The status pointer may be left out; null alone then tells of the failure.
    EXPECT_EQ(SxImageAlphaByte::createFromPropertySet(empty, "x", false), nullptr);

    // The legacy reader always gives an image.
    ColourPtr legacy(SxImageRgbaBytes::createFromPropertySet(empty, "x", true));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->getWidth(), 0);
    EXPECT_EQ(legacy->getHeight(), 0);
    AlphaPtr legacyAlpha(SxImageAlphaByte::createFromPropertySet(empty, "x", true));
    ASSERT_NE(legacyAlpha, nullptr);

    // Width 0: an image of that size without pixels.
    SxPropertySet set;
    set.setStringValue("z_data", payloadText(header(0, 0, 0)));
    // A size of 0 x 0 in a readable payload counts as complete, unlike missing data, which gives
    // null. The image exists but has no pixel memory.
    ColourPtr zero(SxImageRgbaBytes::createFromPropertySet(set, "z", false, &status));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(status, SxReadStatus::complete);
    EXPECT_EQ(zero->getWidth(), 0);
    EXPECT_EQ(zero->getData(), nullptr);

    // An empty image writes and reads back as one.
    ColourPtr none(new SxImageRgbaBytes());
    SxPropertySet written;
    ASSERT_TRUE(none->writeToPropertySet(written, "n", false));
    ColourPtr noneBack(SxImageRgbaBytes::createFromPropertySet(written, "n", false));
    ASSERT_NE(noneBack, nullptr);
    EXPECT_EQ(noneBack->getWidth(), 0);
}

// Damaged payload texts: a partial result where the data allows one, else a
// clear failure; never a crash, and nothing allocated from a size the data
// cannot back.
TEST(SxImagePayload, MalformedPayloadsGivePartialResultsOrFailures)
{
    struct Case
    {
        const char* name;
        juce::String text;
        SxReadStatus status;
        int width; // expected image width; -1 no image, -2 not checked
        int height;
    };
    const auto cut = [](const Bytes& raw, size_t keep)
    {
        // Cuts the compressed bytes before they are encoded, so the base64 text is valid and the
        // damage only shows while inflating.
        auto block = deflate(raw);
        return juce::MemoryBlock(block.getData(), juce::jmin(keep, block.getSize())).toBase64Encoding();
    };
    const Bytes twoByTwo = header(0, 2, 2) + Bytes(16, 0xAB);

    // What decides between the results is how far reading gets. Missing bytes give truncated, with
    // the sizes read so far: {0, 3, 0} has a width of 3 and no height. Sizes that cannot be right
    // give failed and no image: 0xFFFF is -1 and 0x8000 is -32768 as signed 16-bit values, and
    // 16000 x 16000 would need 1,024,000,000 bytes behind a bare header. Undecodable base64 also
    // fails, but valid base64 around bytes that are not zlib is merely truncated at 0 x 0. How
    // much of a cut zlib stream still inflates is up to the decompressor, hence -2 there.
    const Case cases[] = {
        {"pixels cut short", payloadText(header(0, 2, 2) + Bytes(6, 0xAB)), SxReadStatus::truncated, 2, 2},
        {"height missing", payloadText(Bytes{0, 3, 0}), SxReadStatus::truncated, 3, 0},
        {"only the swap byte", payloadText(Bytes{0}), SxReadStatus::truncated, 0, 0},
        {"zlib stream cut", cut(twoByTwo, 8), SxReadStatus::truncated, -2, -2},
        {"negative width", payloadText(header(0, 0xFFFF, 1) + Bytes(4, 1)), SxReadStatus::failed, -1, 0},
        {"negative height", payloadText(header(0, 1, 0x8000) + Bytes(4, 1)), SxReadStatus::failed, -1, 0},
        {"over the pixel cap", payloadText(header(0, 32767, 32767)), SxReadStatus::failed, -1, 0},
        {"more pixels than the data can hold", payloadText(header(0, 16000, 16000)), SxReadStatus::failed, -1, 0},
        {"base64 count larger than the text", "1000000000.ABCD", SxReadStatus::failed, -1, 0},
        {"base64 count negative", "-5.ABCDEFGH", SxReadStatus::failed, -1, 0},
        {"base64 count beyond 32 bits", "99999999999999999999.AB", SxReadStatus::failed, -1, 0},
        {"base64 count not a number", "x12.ABCD", SxReadStatus::failed, -1, 0},
        {"no dot", "ABCDEFGH", SxReadStatus::failed, -1, 0},
        {"nothing after the dot", "4.", SxReadStatus::failed, -1, 0},
        // Bytes that are not UTF-8, as an unchecked reader would have made them.
        {"a cut UTF-8 sequence after the dot",
         juce::String(juce::CharPointer_UTF8("8.ABCDEFGHIJK\xF0\x9F")), SxReadStatus::failed, -1, 0},
        {"a character outside the encoding", "3.AB-D", SxReadStatus::failed, -1, 0},
        {"not zlib", juce::MemoryBlock("not zlib data", 13).toBase64Encoding(), SxReadStatus::truncated, 0, 0},
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue("p_data", c.text);
        SxReadStatus status = SxReadStatus::complete;
        ColourPtr image(SxImageRgbaBytes::createFromPropertySet(set, "p", false, &status));
        EXPECT_EQ(status, c.status) << c.name;
        if (c.width == -1)
        {
            EXPECT_EQ(image, nullptr) << c.name;
        }
        else if (c.width >= 0)
        {
            ASSERT_NE(image, nullptr) << c.name;
            EXPECT_EQ(image->getWidth(), c.width) << c.name;
            EXPECT_EQ(image->getHeight(), c.height) << c.name;
        }

        // The alpha reader refuses the same texts.
        SxReadStatus alphaStatus = SxReadStatus::complete;
        AlphaPtr alpha(SxImageAlphaByte::createFromPropertySet(set, "p", false, &alphaStatus));
        // Only the refused texts are compared. The other results may differ between the readers,
        // because an alpha pixel needs one byte instead of four: the six bytes of the first case
        // are too few for a 2 x 2 colour image but enough for a 2 x 2 mask.
        if (c.width == -1)
        {
            EXPECT_EQ(alpha, nullptr) << c.name;
            EXPECT_EQ(alphaStatus, SxReadStatus::failed) << c.name;
        }
    }

    // A cut payload keeps the pixels that arrived; the rest are 0.
    SxPropertySet set;
    set.setStringValue("p_data", payloadText(header(0, 2, 1) + Bytes{9, 8, 7, 6, 5}));
    ColourPtr partial(SxImageRgbaBytes::createFromPropertySet(set, "p", false));
    ASSERT_NE(partial, nullptr);
    // Two pixels need eight bytes and five arrived, so the second pixel keeps its first byte and
    // gets three zeros.
    EXPECT_EQ(pixelBytes(*partial), (Bytes{9, 8, 7, 6, 5, 0, 0, 0}));
}

TEST(SxImagePayload, LegacySizesFromOutsideAreChecked)
{
    struct Case
    {
        const char* width;
        const char* height;
        SxReadStatus status;
        int expectedWidth;
    };
    // The sizes arrive as free text. 1e12 is beyond the range of int, and nan makes ordered
    // comparisons false, so a test for "too small or too large" alone would let it through. 2 x 1
    // is a fair size, but the set has no pixel data for it.
    const Case cases[] = {
        {"2", "1", SxReadStatus::failed, 0}, // no data to fill the pixels
        {"16000", "16000", SxReadStatus::failed, 0},
        {"-4", "1", SxReadStatus::failed, 0},
        {"1e12", "1", SxReadStatus::failed, 0},
        {"nan", "1", SxReadStatus::failed, 0},
        {"40000", "40000", SxReadStatus::failed, 0},
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue("l_width", c.width);
        set.setStringValue("l_height", c.height);
        SxReadStatus status = SxReadStatus::complete;
        ColourPtr image(SxImageRgbaBytes::createFromPropertySet(set, "l", true, &status));
        // The legacy reader returns an image even when it fails, so here the failure shows in the
        // status and the width of 0, not in a null pointer.
        ASSERT_NE(image, nullptr) << c.width;
        EXPECT_EQ(status, c.status) << c.width;
        EXPECT_EQ(image->getWidth(), c.expectedWidth) << c.width;
    }
}

TEST(SxImagePayload, ImagesTooLargeForTheFormFailExplicitly)
{
    SxPropertySet set;
    set.setStringValue("keep", "1");
    // 32768 is the first side that does not fit a signed 16-bit field; it would read back as
    // -32768.
    ColourPtr wide(new SxImageRgbaBytes(32768, 1));
    EXPECT_FALSE(wide->writeToPropertySet(set, "ORIG_IMAGE", false));
    EXPECT_FALSE(wide->writeToPropertySet(set, "ORIG_IMAGE", true));
    AlphaPtr tall(new SxImageAlphaByte(1, 32768));
    EXPECT_FALSE(tall->writeToPropertySet(set, "mask", false));
    // Only "keep" is left: a refused write must not leave part of its entries behind, not even the
    // legacy sizes.
    EXPECT_EQ(set.getAllProperties().size(), 1);

    juce::MemoryOutputStream out;
    EXPECT_FALSE(wide->writeImageChunk(out));
    EXPECT_EQ(out.getDataSize(), 0u);

    // The largest side that fits still works.
    ColourPtr edge(new SxImageRgbaBytes(32767, 1));
    EXPECT_TRUE(edge->writeToPropertySet(set, "edge", false));
    ColourPtr back(SxImageRgbaBytes::createFromPropertySet(set, "edge", false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWidth(), 32767);
}

TEST(SxImageChunk, TaggedAndUntaggedChunksRoundTrip)
{
    const auto image = patternImage(5, 3);
    juce::MemoryOutputStream out;
    // Known integers before and after the chunk show whether the reader starts at the current
    // position and stops at the chunk's end.
    out.writeInt(0x12345678);
    ASSERT_TRUE(image->writeImageChunk(out));
    const auto chunkEnd = out.getPosition();
    out.writeInt(0x0BADF00D);

    const auto block = out.getMemoryBlock();
    // The leading integer takes the first four bytes, so the tag starts at offset 4.
    EXPECT_EQ(juce::String((const char*) block.getData() + 4, 4), "IMAG");

    juce::MemoryInputStream in(block, false);
    in.readInt();
    SxReadStatus status = SxReadStatus::failed;
    ColourPtr back(SxImageRgbaBytes::readImageChunk(in, &status));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(status, SxReadStatus::complete);
    EXPECT_TRUE(back->equals(*image));
    // A decompressor may read ahead of the data it needs, so the chunk reader has to leave the
    // stream exactly at the end of the chunk, or whatever follows would be misread.
    EXPECT_EQ(in.getPosition(), chunkEnd);
    EXPECT_EQ(in.readInt(), 0x0BADF00D);

    // Untagged: the compressed payload straight in the stream.
    const auto raw = header(0, 5, 3) + pixelBytes(*image);
    const auto untagged = deflate(raw, 1);
    juce::MemoryInputStream plain(untagged, false);
    // Without the tag the reader takes the stream itself as zlib data, so a single entry point
    // handles both forms.
    ColourPtr fromPlain(SxImageRgbaBytes::readImageChunk(plain, &status));
    ASSERT_NE(fromPlain, nullptr);
    EXPECT_TRUE(fromPlain->equals(*image));

    // Chunk pixels are never reversed.
    const auto swapped = deflate(header(1, 1, 1) + Bytes{1, 2, 3, 4}, 1);
    // The swap byte is 1, as in the property set test where the colour reader reverses the pixel;
    // here the bytes must stay in order.
    juce::MemoryInputStream swappedIn(swapped, false);
    ColourPtr notReversed(SxImageRgbaBytes::readImageChunk(swappedIn));
    ASSERT_NE(notReversed, nullptr);
    EXPECT_EQ(pixelBytes(*notReversed), (Bytes{1, 2, 3, 4}));
}

TEST(SxImageChunk, MalformedChunksNeverAllocateFromTheirFields)
{
    const auto tagged = [](std::int32_t length, const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream out;
        // writeInt stores the low byte first, and littleEndianInt packs the letters the same way,
        // so the stream holds I, M, A, G in reading order. The length of the body follows in four
        // bytes.
        out.writeInt((int) juce::ByteOrder::littleEndianInt("IMAG"));
        out.writeInt(length);
        out.write(body.getData(), body.getSize());
        return out.getMemoryBlock();
    };
    const auto body = deflate(header(0, 2, 2) + Bytes(16, 7), 1);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool image;
        SxReadStatus status;
    };
    // The two forms treat an empty size differently: a tagged chunk with a zero side fails without
    // an image, while an untagged 0 x 0 payload is complete. A length larger than the data still
    // gives an image, marked truncated, but a negative length or one cut after two of its four
    // bytes gives none. Untagged garbage and an empty stream give an image as well, with the
    // status truncated.
    const Case cases[] = {
        {"negative length", tagged(-8, body), false, SxReadStatus::failed},
        {"huge length, short data", tagged(0x7fffffff, body), true, SxReadStatus::truncated},
        {"length cut", juce::MemoryBlock("IMAG\x10\x00", 6), false, SxReadStatus::truncated},
        {"tagged zero width", tagged(0, deflate(header(0, 0, 0), 1)), false, SxReadStatus::failed},
        {"tagged zero height", tagged(0, deflate(header(0, 4, 0), 1)), false, SxReadStatus::failed},
        {"tagged negative size", tagged(0, deflate(header(0, 0xFFFE, 2), 1)), false, SxReadStatus::failed},
        {"tagged oversized", tagged(0, deflate(header(0, 30000, 30000), 1)), false, SxReadStatus::failed},
        {"untagged zero width", deflate(header(0, 0, 0), 1), true, SxReadStatus::complete},
        {"untagged garbage", juce::MemoryBlock("garbage!", 8), true, SxReadStatus::truncated},
        {"empty stream", juce::MemoryBlock(), true, SxReadStatus::truncated},
    };

    // Each case is taken by copy because the length field may be patched below.
    for (auto c : cases)
    {
        // The name decides whether the length is patched, so renaming a case changes its bytes.
        // "negative length" and "huge length" must not start with "tagged", or their wrong lengths
        // would be overwritten.
        if (juce::String(c.name).startsWith("tagged"))
        {
            // Fix the length field now that the body is known.
            const int length = (int) c.bytes.getSize() - 8;
            // The body size excludes the 8 bytes of tag and length. The four bytes at offset 4 are
            // replaced in the machine's own byte order, which matches the stream on little-endian
            // machines.
            c.bytes.copyFrom(&length, 4, 4);
        }
        juce::MemoryInputStream in(c.bytes, false);
        SxReadStatus status = SxReadStatus::complete;
        ColourPtr image(SxImageRgbaBytes::readImageChunk(in, &status));
        EXPECT_EQ(image != nullptr, c.image) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
}
