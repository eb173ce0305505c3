// The host exchange format: the host's pixel layouts both ways, the 16-bit
// scaling, the colour profiles, the result files and the damaged exchanges
// that must be refused; host detection and the path helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/HostBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/HostExchangeFiles.h"
#include "tests/support/PropertySetPairs.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// The fixed seed gives the same bytes on each run, so a failing layout can be reproduced.
// nextInt(256) covers 0 to 255.
std::vector<std::uint8_t> seededHostBytes(std::size_t count, int seed)
{
    std::vector<std::uint8_t> bytes(count);
    juce::Random random(seed);
    for (auto& b : bytes)
        b = (std::uint8_t)random.nextInt(256);
    return bytes;
}

// Stores the low 16 bits with the low byte first: 32768 becomes 0x00, 0x80. The caller must leave
// room for two bytes at the offset.
void putWordAt(std::vector<std::uint8_t>& bytes, std::size_t at, int value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

// Reads back what putWordAt stores. The bytes are unsigned, so 0x00, 0x80 gives 32768 and not a
// negative number.
int wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8;
}

struct ReadBack
{
    std::unique_ptr<SxImageRgbaBytes> image;
    std::unique_ptr<SxImageAlphaByte> mask;
};

// The mask must exist at the record's size before the call, because the reader fills it from the
// mask plane while it builds the image. The image comes back as a raw pointer, which ReadBack
// takes over and frees.
ReadBack readHostPixels(const HostParameterRecord& record, const std::vector<std::uint8_t>& pixels)
{
    ReadBack back;
    back.mask = std::make_unique<SxImageAlphaByte>(record.width(), record.height());
    back.image.reset(hostPixelsToImage(record, pixels.data(), back.mask.get()));
    return back;
}
} // namespace

// The 8-bit layouts come back byte for byte, padding zero, the mask plane of
// five planes included (inverted on reading, inverted back on writing).
TEST(HostPixelLayouts, EightBitLayoutsRoundTripUnchanged)
{
    struct Case
    {
        int mode, planes;
    };
    for (const Case c : {Case{1, 1}, Case{1, 2}, Case{3, 3}, Case{3, 4}, Case{3, 5}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", planes " << c.planes);
        // Rows are 7 x planes bytes plus 3 of padding, so four planes make 31 bytes a row. The odd
        // width shows up a writer that steps by the pixel bytes instead of by rowBytes.
        const HostParameterRecord record = makeHostRecord(7, 5, c.mode, c.planes, 3);
        std::vector<std::uint8_t> pixels = seededHostBytes((std::size_t)record.rowBytes * 5, c.mode * 10 + c.planes);
        for (int y = 0; y < 5; ++y)
        {
            // The writer leaves padding at zero, so random bytes here would fail the comparison of
            // the whole buffer below.
            for (int pad = 0; pad < 3; ++pad)
                pixels[(std::size_t)y * record.rowBytes + 7 * c.planes + pad] = 0;
            // Colour layouts without alpha are opaque: nothing to composite.
            if (c.mode == 3 && c.planes >= 4)
                for (int x = 0; x < 7; ++x)
                    pixels[(std::size_t)y * record.rowBytes + x * c.planes + 3] = 255;
        }
        const ReadBack back = readHostPixels(record, pixels);
        EXPECT_EQ(imageToHostPixels(record, *back.image, back.mask.get()), pixels);
    }
}

TEST(HostPixelLayouts, ReadingFillsTheImageAndTheInvertedMask)
{
    // Two pixels of five bytes each, in the order red, green, blue, alpha, mask. The mask bytes
    // 200 and 0 are inverted to 55 and 255, while the alpha of 40 is taken as it is.
    const HostParameterRecord record = makeHostRecord(2, 1, 3, 5);
    const ReadBack rgbMask = readHostPixels(record, {10, 20, 30, 40, 200, 1, 2, 3, 255, 0});
    EXPECT_EQ(rgbMask.image->getPixel(0, 0).toWord(), SxRgbaPixel::fromArgb(40, 10, 20, 30).toWord());
    EXPECT_EQ(rgbMask.mask->getValue(0, 0), 55);
    EXPECT_EQ(rgbMask.mask->getValue(1, 0), 255);

    // One grey value fills all three colour channels, and the second byte becomes the alpha.
    const ReadBack greyAlpha = readHostPixels(makeHostRecord(1, 1, 1, 2), {90, 30});
    EXPECT_EQ(greyAlpha.image->getPixel(0, 0).toWord(), SxRgbaPixel::fromArgb(30, 90, 90, 90).toWord());

    // A separate mask block: width bytes of each row at its own stride, inverted.
    HostParameterRecord masked = makeHostRecord(2, 2, 1, 1);
    masked.maskPresent = 1;
    masked.maskRowBytes = 4;
    SxImageAlphaByte mask(2, 2);
    // The 9s are the unused end of each four-byte row. A reader that ignored the stride would take
    // the first 9 as the start of row 1 and give 246 where 0 is expected.
    const std::vector<std::uint8_t> maskBytes = {0, 100, 9, 9, 255, 5, 9, 9};
    copyHostMask(masked, maskBytes.data(), mask);
    EXPECT_EQ(mask.getValue(0, 0), 255);
    EXPECT_EQ(mask.getValue(1, 0), 155);
    EXPECT_EQ(mask.getValue(0, 1), 0);
    EXPECT_EQ(mask.getValue(1, 1), 250);
}

// 16-bit values: grey 32768 reads as 255 and writes back as 32640; RGB 32768
// reads as 255 and writes back as 32768; anything brighter reads as 255.
TEST(HostPixelLayouts, SixteenBitValuesScaleAndClamp)
{
    // hostValue goes into the planes, expectedByte is what reading makes of it, and writtenValue
    // is what that byte becomes on the way back. The last two differ from a plain round trip
    // wherever a byte cannot hold the value.
    struct Case
    {
        int mode, planes, hostValue, expectedByte, writtenValue;
    };
    // Grey scales by 128: 12800 / 128 = 100 and back to 12800, while 32768 / 128 = 256 is held at
    // 255, which writes 255 x 128 = 32640. RGB maps 32768 to 255: 16384 x 255 / 32768 = 127.5 is
    // cut to 127, and 127 x 32768 / 255 is cut to 16319.
    for (const Case c : {Case{10, 1, 32768, 255, 32640}, Case{10, 1, 65535, 255, 32640}, Case{10, 1, 12800, 100, 12800},
                         Case{11, 3, 32768, 255, 32768}, Case{11, 3, 65535, 255, 32768},
                         Case{11, 4, 16384, 127, 16319}, Case{11, 5, 0, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", value " << c.hostValue);
        const HostParameterRecord record = makeHostRecord(1, 1, c.mode, c.planes);
        std::vector<std::uint8_t> pixels((std::size_t)record.rowBytes);
        for (std::size_t at = 0; at < pixels.size(); at += 2)
            putWordAt(pixels, at, c.hostValue);
        // The loop above has put the colour value into the alpha plane as well. Byte 6 is the
        // fourth word, and 32768 there makes the pixel opaque, as the check for alpha 255 needs.
        if (c.mode == 11 && c.planes >= 4)
            putWordAt(pixels, 6, 32768);
        if (c.planes == 5)
            putWordAt(pixels, 8, 0);
        const ReadBack back = readHostPixels(record, pixels);
        const SxRgbaPixel px = back.image->getPixel(0, 0);
        EXPECT_EQ(px.red, c.expectedByte);
        EXPECT_EQ(px.blue, c.expectedByte);
        EXPECT_EQ(px.alpha, 255);
        const std::vector<std::uint8_t> written = imageToHostPixels(record, *back.image, back.mask.get());
        EXPECT_EQ(wordAt(written, 0), c.writtenValue);
        // The stored 0 is inverted to 255 on reading and must be inverted again on writing. Doing
        // it once would leave a bright mask here.
        if (c.planes == 5)
        {
            EXPECT_EQ(wordAt(written, 8), 0) << "the mask plane comes back";
        }
    }
}

// The composited layouts write the pixel over opaque black.
TEST(HostPixelLayouts, LayoutsWithoutAlphaWriteOverBlack)
{
    // The pixel is fully transparent but still has colour. Without an alpha plane it must come out
    // black; with one, the grey is kept beside alpha 0. The 116 matches the average (200 + 100 +
    // 50) / 3, cut to a whole number.
    SxImageRgbaBytes image(1, 1);
    image.setPixel(SxRgbaPixel::fromArgb(0, 200, 100, 50), 0, 0);
    EXPECT_EQ(imageToHostPixels(makeHostRecord(1, 1, 3, 3), image, nullptr), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(imageToHostPixels(makeHostRecord(1, 1, 1, 2), image, nullptr), (std::vector<std::uint8_t>{116, 0}));
}

TEST(HostColourProfiles, ConvertOnlyWithAUsableProfile)
{
    // Red runs from 0 to 240, green from 40 to 220 and blue from 60 to 210, so no value wraps in
    // its byte. The alpha of 128 would show a conversion that touched it.
    const SxImageRgbaBytes original = [] {
        SxImageRgbaBytes image(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(SxRgbaPixel::fromArgb((std::uint8_t)(x * 16), (std::uint8_t)(40 + x * 12),
                                                     (std::uint8_t)(60 + y * 10), 128),
                               x, y);
        return image;
    }();

    // No profile at all, and 600 random bytes that are no profile. Both must return false and
    // leave the pixels as they were.
    for (const auto& profile : {std::vector<std::uint8_t>{}, seededHostBytes(600, 3)})
    {
        SxImageRgbaBytes image(original);
        EXPECT_FALSE(convertImageProfile(image, profile, true));
        EXPECT_TRUE(image.equals(original));
    }

    const std::vector<std::uint8_t> wide = makeWideGamutProfile();
    ASSERT_FALSE(wide.empty());
    SxImageRgbaBytes image(original);
    // Written to the host and read again: sRGB colours all fit the host's.
    ASSERT_TRUE(convertImageProfile(image, wide, false));
    EXPECT_FALSE(image.equals(original)) << "a wide-gamut profile moves the colours";
    // The last argument is the direction: false goes to the host's colours, true comes back from
    // them. Swapping the two calls would not test the same thing, since wide colours need not fit
    // into sRGB.
    ASSERT_TRUE(convertImageProfile(image, wide, true));
    int worst = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const SxRgbaPixel a = image.getPixel(x, y), b = original.getPixel(x, y);
            EXPECT_EQ(a.alpha, b.alpha);
            worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        }
    // Both conversions round to whole bytes, so a small drift is allowed per channel. Alpha gets
    // no such allowance and is compared exactly above.
    EXPECT_LE(worst, 2);
}

TEST(HostExchangeFiles, TheResultFilesAreExact)
{
    ScratchFolder scratch("exchange");
    const HostExchangePaths paths = HostExchangePaths::inFolder(scratch.folder);
    // An older data file is in place, so the write has to replace it. Appending to it would give
    // more than the four bytes expected below.
    paths.data.replaceWithText("stale");
    juce::String problem;
    ASSERT_TRUE(writeHostExchangeResult(paths, "Velumbra Pro", "<plist/>", {1, 2, 3}, problem)) << problem;

    juce::MemoryBlock image, data;
    ASSERT_TRUE(paths.image.loadFileAsData(image));
    ASSERT_TRUE(paths.data.loadFileAsData(data));
    // Three blocks, each led by its length in four bytes, low byte first. The two texts count
    // their closing zero: 12 characters make 13, and 8 make 9. The pixels have no such zero, so
    // their length is 3.
    const std::vector<std::uint8_t> expected = {13,  0,   0,   0,   'V', 'e', 'l', 'u', 'm', 'b', 'r', 'a', ' ', 'P',
                                                'r', 'o', 0,   9,   0,   0,   0,   '<', 'p', 'l', 'i', 's', 't', '/',
                                                '>', 0,   3,   0,   0,   0,   1,   2,   3};
    EXPECT_EQ(std::vector<std::uint8_t>((const std::uint8_t*)image.getData(),
                                        (const std::uint8_t*)image.getData() + image.getSize()),
              expected);
    EXPECT_EQ(std::vector<std::uint8_t>((const std::uint8_t*)data.getData(),
                                        (const std::uint8_t*)data.getData() + data.getSize()),
              (std::vector<std::uint8_t>{0x20, 0, 0, 0}));
    EXPECT_EQ(scratch.folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 2) << "no temporaries are left";
}

// A sound exchange reads; every damaged one is refused with a reason.
TEST(HostExchangeFiles, DamagedExchangesAreRefused)
{
    ScratchFolder scratch("damaged");
    const juce::File file = scratch.file(".DovoImg.dat");
    // Builds a new request on each call, so the damage of one case does not reach the next. Rows
    // are 4 x 4 + 2 = 18 bytes, which makes 54 bytes of pixels, and the mask has 4 x 3 = 12.
    auto sound = [] {
        HostExchangeRequest request;
        request.replayBlock = {1, 2, 3};
        request.record = makeHostRecord(4, 3, 3, 4, 2);
        request.pixels.assign((std::size_t)request.record.rowBytes * 3, 200);
        request.record.maskPresent = 1;
        request.record.maskRight = 4;
        request.record.maskBottom = 3;
        request.record.maskRowBytes = 4;
        request.mask.assign(12, 0);
        return request;
    };
    {
        // The undamaged request has to read first. If it did not, the refusals below would prove
        // nothing about the damage.
        ASSERT_TRUE(writeHostExchangeRequest(file, sound()));
        HostExchangeImage exchange;
        juce::String problem;
        ASSERT_TRUE(readHostExchangeFile(file, exchange, problem)) << problem;
        EXPECT_EQ(exchange.hostString, "Velumbra");
        EXPECT_EQ(exchange.replayLength, 3);
        EXPECT_EQ(exchange.record.rowBytes, 18);
    }

    struct Case
    {
        const char* what;
        std::function<void(HostExchangeRequest&)> damage;
    };
    // Each entry breaks one thing in the sound request. A row needs 16 bytes, so 15 is one short.
    // Mask rows of 5 bytes need 15 where 12 exist, while rows of 3 fit into the mask but are
    // narrower than the image's 4 pixels.
    const std::vector<Case> cases = {
        {"empty rectangle", [](HostExchangeRequest& r) { r.record.imageRight = r.record.imageLeft; }},
        {"upside-down rectangle", [](HostExchangeRequest& r) { r.record.imageBottom = -3; }},
        {"unknown mode", [](HostExchangeRequest& r) { r.record.imageMode = 7; }},
        {"unknown planes", [](HostExchangeRequest& r) { r.record.highestPlane = 5; }},
        {"grey with four planes", [](HostExchangeRequest& r) { r.record.imageMode = 1; }},
        {"row bytes short of a row", [](HostExchangeRequest& r) { r.record.rowBytes = 15; }},
        {"pixels short of the rows", [](HostExchangeRequest& r) { r.pixels.resize(r.pixels.size() - 1); }},
        {"mask rows beyond the mask", [](HostExchangeRequest& r) { r.record.maskRowBytes = 5; }},
        {"mask narrower than the image", [](HostExchangeRequest& r) { r.record.maskRowBytes = 3; }},
        {"empty mask rectangle", [](HostExchangeRequest& r) { r.record.maskBottom = 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HostExchangeRequest request = sound();
        c.damage(request);
        ASSERT_TRUE(writeHostExchangeRequest(file, request));
        HostExchangeImage exchange;
        juce::String problem;
        EXPECT_FALSE(readHostExchangeFile(file, exchange, problem));
        EXPECT_TRUE(problem.isNotEmpty());
    }

    // Lengths and fields patched into a sound file: host string offset 0,
    // replay length at 13, the record from 20 (mode at 44, mask flag at 52).
    ASSERT_TRUE(writeHostExchangeRequest(file, sound()));
    // The file is written again just before this, because the last case left a damaged one behind.
    juce::MemoryBlock soundBytes;
    ASSERT_TRUE(file.loadFileAsData(soundBytes));
    struct Patch
    {
        const char* what;
        std::size_t at;
        std::int32_t value;
    };
    // The offsets follow from the sound file: a four-byte length and the 9 bytes of the host
    // string end at 13, and the replay length with its 3 bytes ends at 20, where the record
    // starts. Another host string or replay block would shift them all but the first. 0x7fffffff
    // is the largest int32, so adding an offset to it in 32 bits would overflow.
    for (const Patch p : {Patch{"host string beyond the file", 0, 100000}, Patch{"negative host string", 0, -1},
                          Patch{"replay beyond the file", 13, 100000}, Patch{"negative replay", 13, -5},
                          Patch{"image right outside int16", 36, 40000}, Patch{"mask flag 2", 52, 2},
                          Patch{"colour profile beyond the file", 76, 0x7fffffff}})
    {
        SCOPED_TRACE(p.what);
        // Each patch works on its own copy, so one damaged field does not hide the next.
        juce::MemoryBlock bytes(soundBytes);
        // Unsigned, so that the shifts spread the plain bits of a negative value: -5 is written as
        // fb ff ff ff.
        const auto v = (std::uint32_t)p.value;
        for (int i = 0; i < 4; ++i)
            bytes[p.at + (std::size_t)i] = (char)(std::uint8_t)(v >> (8 * i));
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        HostExchangeImage exchange;
        juce::String problem;
        EXPECT_FALSE(readHostExchangeFile(file, exchange, problem));
    }
    // The cuts fall inside the first length, inside the record that starts at 20, and one byte
    // before the end.
    for (std::size_t cut : {(std::size_t)2, (std::size_t)30, soundBytes.getSize() - 1})
    {
        SCOPED_TRACE(testing::Message() << "cut to " << cut << " bytes");
        ASSERT_TRUE(file.replaceWithData(soundBytes.getData(), cut));
        HostExchangeImage exchange;
        juce::String problem;
        EXPECT_FALSE(readHostExchangeFile(file, exchange, problem));
    }
}

// The replay's action data: the text sent back reads into the same set. A
// text that is not whole XML (the first ran the framework's parser past its
// buffer) or that declares entities (which would read other files) is
// refused whole and leaves the set as it was.
TEST(HostExchangeFiles, ActionDataReadsOnlyWholeTexts)
{
    ScratchFolder scratch("action");
    const juce::File file = scratch.file(".DovoActionData.dat");
    SxPropertySet sent;
    sent.setIntValue("LayerCount", 1);
    sent.setValue("ClassName1", "CanvasEffectV2");
    sent.setValue("EffectName", "Canvas");
    ASSERT_TRUE(file.replaceWithText(hostActionDataText(sent)));
    SxPropertySet read;
    ASSERT_TRUE(readHostActionData(file, read));
    EXPECT_EQ(pairsOf(read), pairsOf(sent));

    // The file named by the entity really exists beside the action data. Without it, a parser that
    // follows entities might fail just because it found nothing to read.
    ASSERT_TRUE(scratch.file("secret.txt").replaceWithText("secret"));
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a byte that is not UTF-8 after a start tag", "<t>\xff"},
        {"cut off", hostActionDataText(sent).substr(0, 40)},
        {"not XML", "LayerCount=1"},
        {"an external entity", "<!DOCTYPE plist [<!ENTITY s SYSTEM \"secret.txt\">]>"
                               "<plist><dict><key>EffectName</key><string>&s;</string></dict></plist>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Written as raw data with its size, so that the byte 0xff reaches the file unchanged.
        ASSERT_TRUE(file.replaceWithData(c.text.data(), c.text.size()));
        SxPropertySet set;
        // A pair that is there beforehand shows both kinds of harm: a reader that clears the set
        // before it fails, and one that adds pairs from the part it could read.
        set.setValue("kept", "yes");
        EXPECT_FALSE(readHostActionData(file, set));
        EXPECT_EQ(pairsOf(set), "kept=yes");
    }
    SxPropertySet none;
    EXPECT_FALSE(readHostActionData(scratch.file("missing.dat"), none));
}

TEST(HostDetection, TheHostTextNamesTheKind)
{
    struct Case
    {
        const char* text;
        int kind;
    };
    // The rows also fix the precedence and the letter case. In the third row two host names occur,
    // and the folder's decides, giving 4. The rows ending in Photo and photo under the same folder
    // give 10 and 0, so that name is matched by case, while the capitals of the second row make no
    // difference.
    for (const Case c : {Case{"/opt/Adobe/Photoshop", 2}, Case{"C:\\Program Files\\Adobe\\PHOTOSHOP.EXE", 2},
                         Case{"/opt/Adobe Lightroom/Photoshop", 4}, Case{"photoshop ", 2},
                         Case{"/opt/Corel/PaintShop", 9}, Case{"C:\\Affinity\\Photo.exe", 10},
                         Case{"/opt/serif/Photo", 10}, Case{"/opt/serif/photo", 0}, Case{"/usr/bin/Photos", 0},
                         Case{"/opt/Affinity Designer/app", 10}, Case{"/usr/bin/bash", 0}, Case{"", 0}})
        EXPECT_EQ(hostKindForText(c.text), c.kind) << c.text;
}

TEST(HostPaths, RelativePathsResolveAgainstTheBase)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* expected;
    };
    // In the first row the backslashes become slashes and the two dots take work off the base,
    // which leaves /data/img/a.png. Doubled separators count as one, a base may end in a slash or
    // not, and a path with a leading slash still lands below the base.
    for (const Case c : {Case{"..\\img\\a.png", "/data/work/", "/data/img/a.png"},
                         Case{".\\a.png", "/data", "/data/a.png"}, Case{"a\\\\b.png", "/data", "/data/a/b.png"},
                         Case{"/a.png", "/data/", "/data/a.png"}, Case{"a.png", "", "a.png"},
                         Case{"a.png", "/data/", "/data/a.png"}})
    {
        // The function changes its argument in place, so the table's text is copied first.
        std::string path = c.path;
        resolveRelativePath(path, c.base);
        EXPECT_EQ(path, c.expected) << c.path << " on " << c.base;
    }
    // A slash at the end goes together with the last component, and so do both slashes of a//b. A
    // name with no slash, or with just the leading one, stays whole, so the result does not become
    // empty.
    for (const Case c : {Case{"/a/b/c/", "", "/a/b"}, Case{"a//b", "", "a"}, Case{"abc", "", "abc"},
                         Case{"/abc", "", "/abc"}})
    {
        std::string path = c.path;
        stripLastPathComponent(path);
        EXPECT_EQ(path, c.expected) << c.path;
    }
}
