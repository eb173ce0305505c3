// Photos from files: routing by name (TIFF) and by content (PNG, JPEG, GIF),
// EXIF orientation, and refusal of damaged, hostile or oversized files.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include "image/SxExifReading.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "tests/image/PhotoFixtures.h"
#include "tests/support/ImageComparison.h"

using namespace photo_fixtures;

namespace
{
using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

// Pixels are stored row after row with no padding, so (x, y) sits at x + y * width. There is no
// range check: callers keep x and y inside the image, mostly by asserting its size first.
SxRgbaPixel pixelAt(const SxImageRgbaBytes& image, int x, int y)
{
    return image.getData()[x + y * image.getWidth()];
}

// The thresholds leave room for the small colour errors of JPEG coding. Alpha has none, since JPEG
// stores no alpha, so it must be exactly 255.
bool isRed(SxRgbaPixel p)
{
    return p.alpha == 255 && p.red > 200 && p.green < 60 && p.blue < 60;
}

bool isWhite(SxRgbaPixel p)
{
    return p.alpha == 255 && p.red > 200 && p.green > 200 && p.blue > 200;
}

// 48 x 32, red in the top-left 16 x 16 corner (whole chroma blocks), white elsewhere.
Bytes cornerJpeg()
{
    // The picture is encoded once, on the first call. Each call returns a copy of the bytes, so a
    // test can cut or patch its own without changing what later calls get.
    static const Bytes jpeg = encodeJpeg(makeImage(48, 32, [](int x, int y) {
        return x < 16 && y < 16 ? juce::Colours::red : juce::Colours::white;
    }));
    return jpeg;
}

// Writes a and then b at offset, high byte first, as JPEG stores the height and then the width of
// a frame. For example 16000 is 0x3e80 and becomes 0x3e, 0x80. Both values must fit in 16 bits, as
// higher bits are dropped. The bytes are taken by value, so the caller's copy stays whole.
Bytes replaceBigEndian16(Bytes bytes, size_t offset, int a, int b)
{
    bytes[offset] = std::uint8_t(a >> 8);
    bytes[offset + 1] = std::uint8_t(a);
    bytes[offset + 2] = std::uint8_t(b >> 8);
    bytes[offset + 3] = std::uint8_t(b);
    return bytes;
}

// The PNG with its IHDR size replaced and the chunk's CRC made right again, so
// that only the size is wrong.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height)
{
    Bytes png = encodePng(makeImage(4, 4, [](int, int) { return juce::Colours::blue; }));
    // Stores v at offset at, high byte first, as PNG stores its numbers: the shifts run 24, 16, 8,
    // 0.
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes, and the length and type of IHDR 4 each, so the width is at 16
    // and the height at 20.
    put32(16, width);
    put32(20, height);
    // The CRC covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from offset
    // 12, which puts the CRC itself at 29. It must be computed after both sizes are written, or
    // the file would be refused for a wrong checksum and not for its size.
    put32(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}
} // namespace

//==== EXIF orientation =======================================================

struct OrientationCase
{
    // The EXIF value, 1 to 8. Values 5 to 8 swap the sides, so the 48 x 32 source loads as 32 x
    // 48.
    int orientation;
    int width, height;         // of the loaded image
    int cornerX, cornerY;      // where the decoded pixel (0, 0) lands
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as OrientationCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << "orientation " << c.orientation;
}

class JpegOrientation : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(JpegOrientation, TurnsTheDecodedCornerIntoPlace)
{
    const OrientationCase c = GetParam();
    // The resolutions stay 0, so makeExifSegment writes the orientation tag alone.
    ExifValues exif;
    exif.orientation = c.orientation;
    // Both byte orders of the EXIF block are read.
    exif.byteOrder = c.orientation % 2 == 0 ? EXIF_BYTE_ORDER_INTEL : EXIF_BYTE_ORDER_MOTOROLA;
    // All the cases write to the same name, each replacing the bytes of the one before.
    const juce::File file = writeTestFile("turned.jpg", withExif(cornerJpeg(), exif));

    ImagePtr image(loadImageFile(file));
    // A null result ends the test here, because the checks below dereference the image.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    // With orientation 6, for example, the picture gets a quarter turn clockwise: the decoded
    // pixel (x, y) moves to (31 - y, x), so (0, 0) lands at (31, 0).
    EXPECT_TRUE(isRed(pixelAt(*image, c.cornerX, c.cornerY)));
    // The corner diagonally opposite is white.
    EXPECT_TRUE(isWhite(pixelAt(*image, c.width - 1 - c.cornerX, c.height - 1 - c.cornerY)));
}

// Size and corner together tell the eight cases apart. Orientations 1 and 5 both leave the corner
// at (0, 0) and differ only in the swapped sides; 2, 3 and 4 keep the size and move the corner.
INSTANTIATE_TEST_SUITE_P(AllEight, JpegOrientation,
                         testing::Values(OrientationCase{1, 48, 32, 0, 0}, OrientationCase{2, 48, 32, 47, 0},
                                         OrientationCase{3, 48, 32, 47, 31}, OrientationCase{4, 48, 32, 0, 31},
                                         OrientationCase{5, 32, 48, 0, 0}, OrientationCase{6, 32, 48, 31, 0},
                                         OrientationCase{7, 32, 48, 31, 47}, OrientationCase{8, 32, 48, 0, 47}),
                         [](const testing::TestParamInfo<OrientationCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and each must be unique within the suite.
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(PhotoLoading, JpegIsTurnedWhateverItsNameAndNoValueCarriesOver)
{
    ExifValues exif;
    exif.orientation = 6;
    // The name says nothing about a photo, so a turned picture here shows that both the JPEG
    // decoder and the EXIF reading are chosen from the bytes.
    ImagePtr turned(loadImageFile(writeTestFile("photo.bin", withExif(cornerJpeg(), exif))));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getWidth(), 32);
    EXPECT_TRUE(isRed(pixelAt(*turned, 31, 0)));

    // EXIF after the JFIF segment is found too.
    ASSERT_EQ(cornerJpeg()[3], 0xe0);
    exif.orientation = 3;
    // The new segment goes in at 4 plus the length stored in bytes 4 and 5: two bytes of start
    // marker, two of segment marker, then a length that counts itself. That is why the first
    // segment is checked before this call.
    ImagePtr late(loadImageFile(writeTestFile("late.jpeg", withExifAfterFirstSegment(cornerJpeg(), exif))));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(isRed(pixelAt(*late, 47, 31)));

    // The next file, without EXIF, is not turned by the previous value.
    ImagePtr plain(loadImageFile(writeTestFile("plain.jpg", cornerJpeg())));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getWidth(), 48);
    EXPECT_TRUE(isRed(pixelAt(*plain, 0, 0)));
}

TEST(PhotoLoading, ExifResolutionIsReadPerTag)
{
    ExifValues exif;
    exif.orientation = 3;
    // Stored as the fraction 30000/100, which gives back exactly 300. yResolution stays 0 and so
    // gets no tag, which the check on hasYResolution relies on.
    exif.xResolution = 300.0;
    const Bytes jpeg = withExif(cornerJpeg(), exif);
    const SxExifInfo info = readJpegExifInfo(jpeg.data(), jpeg.size());
    EXPECT_EQ(info.orientation, 3);
    EXPECT_TRUE(info.hasXResolution);
    EXPECT_DOUBLE_EQ(info.xResolution, 300.0);
    EXPECT_FALSE(info.hasYResolution);

    // Kept in a variable because cornerJpeg returns a fresh copy on each call: the pointer and the
    // size must come from the same bytes, and those must outlive the read.
    const Bytes bare = cornerJpeg();
    const SxExifInfo none = readJpegExifInfo(bare.data(), bare.size());
    // With no EXIF block the orientation is 0, which is not one of the eight EXIF values, so a
    // missing tag can be told from the upright orientation 1.
    EXPECT_EQ(none.orientation, 0);
    EXPECT_FALSE(none.hasXResolution);
}

//==== Formats and routing ====================================================

TEST(PhotoLoading, PngKeepsStraightColourAndAlpha)
{
    // One pixel is half transparent, one fully transparent and the other four opaque, so each way
    // of handling alpha is met in one file.
    const juce::Image source = makeImage(3, 2, [](int x, int y) {
        if (x == 1 && y == 0)
            return juce::Colour((juce::uint8) 200, (juce::uint8) 100, (juce::uint8) 50, (juce::uint8) 128);
        if (x == 2 && y == 1)
            return juce::Colours::transparentBlack;
        return juce::Colour((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 30);
    });
    ImagePtr image(loadImageFile(writeTestFile("picture.png", encodePng(source))));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 2);
    EXPECT_EQ(pixelAt(*image, 0, 0), SxRgbaPixel::fromArgb(255, 10, 20, 30));
    // The framework stores 128-alpha colour premultiplied; the writer turns it
    // back, so the file holds it within a step.
    EXPECT_TRUE(nearColour(pixelAt(*image, 1, 0), SxRgbaPixel::fromArgb(128, 200, 100, 50), 2));
    // Only alpha is compared: premultiplied storage turns every colour to 0 at alpha 0, so the
    // source has no colour here that could come back.
    EXPECT_EQ(pixelAt(*image, 2, 1).alpha, 0);
}

// Grey, grey with alpha, palettes with transparency and 16-bit samples all
// arrive as 8-bit alpha, red, green, blue.
TEST(PhotoLoading, PngColourTypes)
{
    struct Case
    {
        const char* label;
        png_uint_32 format;
        std::vector<std::uint16_t> samples; // one pixel in the format's channel order
        SxRgbaPixel expected;
    };
    // 0x8080 is 128 * 257, so it becomes 128 whether the low byte is dropped or the range is
    // scaled. The expected 128 also means that the linear samples are taken over without a gamma
    // curve.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {77}, SxRgbaPixel::fromArgb(255, 77, 77, 77)},
        {"grey and alpha", PNG_FORMAT_GA, {100, 128}, SxRgbaPixel::fromArgb(128, 100, 100, 100)},
        {"RGB", PNG_FORMAT_RGB, {1, 2, 3}, SxRgbaPixel::fromArgb(255, 1, 2, 3)},
        {"16-bit RGBA", PNG_FORMAT_LINEAR_RGB_ALPHA, {0xffff, 0x8080, 0, 0xffff}, SxRgbaPixel::fromArgb(255, 255, 128, 0)},
        {"palette with transparency", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, {0}, SxRgbaPixel::fromArgb(64, 10, 20, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // Two pixels wide, though only the first is checked. Outside the palette case the second
        // one keeps the zeros the buffer starts with.
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        // The linear formats use two bytes a sample in the machine's own byte order, which is why
        // the samples are copied with memcpy below and not split by hand.
        const bool wide = (c.format & PNG_FORMAT_FLAG_LINEAR) != 0;
        // The macro works from the width, height and format, so those must be set first. A palette
        // format counts one byte a pixel, the index.
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
        std::vector<std::uint8_t> colourMap;
        if ((c.format & PNG_FORMAT_FLAG_COLORMAP) != 0)
        {
            image.colormap_entries = 2;
            // Two entries of red, green, blue and alpha. Pixel 0 uses the first, whose alpha of 64
            // is what the case expects; the samples of the case are not read on this branch.
            colourMap = {10, 20, 30, 64, 200, 200, 200, 255};
            pixels = {0, 1};
        }
        else
        {
            for (size_t i = 0; i < c.samples.size(); ++i)
            {
                if (wide)
                    std::memcpy(pixels.data() + i * 2, &c.samples[i], 2);
                else
                    pixels[i] = std::uint8_t(c.samples[i]);
            }
        }
        // The image is written twice: the first call only works out the size, the second fills a
        // buffer of that size. Both pass 0 for the conversion to 8 bits, so 16-bit samples stay
        // 16-bit in the file.
        png_alloc_size_t size = 0;
        ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0,
                                                    colourMap.empty() ? nullptr : colourMap.data()));
        Bytes png(size);
        ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0,
                                              colourMap.empty() ? nullptr : colourMap.data()));
        // The second call sets size to the bytes it really wrote, so nothing but the file is
        // handed to the decoder.
        png.resize(size);

        ImagePtr decoded(decodeImage(png.data(), png.size()));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(pixelAt(*decoded, 0, 0), c.expected);
    }
}

TEST(PhotoLoading, GifFirstFrameWithTransparencyAndInterlace)
{
    const std::vector<juce::uint32> palette{0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    // Interlaced rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9:
    // the palette index of each stored row is its row number mod 4.
    const std::vector<int> rowsStored{0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    std::vector<int> indices;
    for (int row : rowsStored)
        indices.push_back(row % 4);
    const Bytes gif = makeGif(1, 10, palette, indices, 3, true);
    ImagePtr image(decodeImage(gif.data(), gif.size()));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getHeight(), 10);
    EXPECT_EQ(pixelAt(*image, 0, 0), SxRgbaPixel::fromArgb(255, 255, 0, 0));
    // This row is what shows that the interlacing is undone: read in stored order, the second row
    // would be row 8, whose index 8 % 4 = 0 is red and not green.
    EXPECT_EQ(pixelAt(*image, 0, 1), SxRgbaPixel::fromArgb(255, 0, 255, 0));
    EXPECT_EQ(pixelAt(*image, 0, 2), SxRgbaPixel::fromArgb(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(*image, 0, 3), SxRgbaPixel{}); // the transparent index
    EXPECT_EQ(pixelAt(*image, 0, 9), SxRgbaPixel::fromArgb(255, 0, 255, 0));
}

TEST(PhotoLoading, TiffSemiTransparentPixelKeepsItsColour)
{
    // 3 x 2: red top-left, a half-transparent orange, the rest opaque grey.
    std::vector<std::uint8_t> rgba;
    // i runs along the rows, i = x + 3 * y, so 4 is the pixel (1, 1) checked below.
    for (int i = 0; i < 6; ++i)
    {
        const std::vector<std::uint8_t> px = i == 0 ? std::vector<std::uint8_t>{255, 0, 0, 255}
                                             : i == 4 ? std::vector<std::uint8_t>{200, 100, 50, 128}
                                                      : std::vector<std::uint8_t>{90, 90, 90, 255};
        rgba.insert(rgba.end(), px.begin(), px.end());
    }
    // The libtiff route is taken by the end of the name alone.
    for (const char* name : {"scan.tif", "photo.TIFF", "motif"})
    {
        SCOPED_TRACE(name);
        // Neither the case of the letters nor a dot matters: "motif" has no extension at all and
        // is still read as a TIFF, because it ends in "tif".
        const juce::File file = testProcessFolder().getChildFile(name);
        ASSERT_TRUE(writeRgbaTiff(file, 3, 2, rgba));
        ImagePtr image(loadImageFile(file));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), 3);
        ASSERT_EQ(image->getHeight(), 2);
        EXPECT_EQ(pixelAt(*image, 0, 0), SxRgbaPixel::fromArgb(255, 255, 0, 0)); // rows not upside down
        EXPECT_EQ(pixelAt(*image, 2, 1), SxRgbaPixel::fromArgb(255, 90, 90, 90));
        // The step of 1 allows for rounding. A colour left premultiplied would fail clearly, as
        // 200 * 128 / 255 is about 100.
        EXPECT_TRUE(nearColour(pixelAt(*image, 1, 1), SxRgbaPixel::fromArgb(128, 200, 100, 50), 1));
    }
}

//==== Failures ===============================================================

struct BadFileCase
{
    // Serves as the name of the generated test too, so it must be unique and hold only letters,
    // digits and underscores.
    const char* label;
    const char* fileName;
    // A function and not the bytes, so that a picture is encoded when its test runs and not while
    // the tests are being registered.
    std::function<Bytes()> bytes;
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.label;
}

class BadPhotoFile : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(BadPhotoFile, GivesNullWithoutCrashOrHugeAllocation)
{
    const BadFileCase c = GetParam();
    const Bytes bytes = c.bytes();
    // The same bytes go through both entry points, straight from memory and by way of a file. For
    // the empty case the size is 0 and the pointer may be null.
    EXPECT_EQ(decodeImage(bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(loadImageFile(writeTestFile(c.fileName, bytes)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPhotoFile,
    testing::Values(
        BadFileCase{"JpegCutInHalf", "cut.jpg",
                    [] {
                        Bytes b = cornerJpeg();
                        // The header stays whole, so the size can still be read, but much of the
                        // pixel data is gone.
                        b.resize(b.size() / 2);
                        return b;
                    }},
        BadFileCase{"JpegHeaderOnly", "head.jpg",
                    [] {
                        Bytes b = cornerJpeg();
                        // From the height field on, a frame header of three components takes 14
                        // bytes: two sizes of 2, a count of 1 and three entries of 3. So 20 bytes
                        // keep the declared size whole and drop all the pixel data.
                        b.resize(jpegSizeFieldOffset(b) + 20);
                        return b;
                    }},
        BadFileCase{"JpegDeclaring65000Square", "huge.jpg",
                    [] { return replaceBigEndian16(cornerJpeg(), jpegSizeFieldOffset(cornerJpeg()), 65000, 65000); }},
        BadFileCase{"PngDeclaring100000Square", "huge.png", [] { return pngDeclaring(100000, 100000); }},
        BadFileCase{"PngCutShort", "cut.png",
                    [] {
                        Bytes b = encodePng(makeImage(16, 16, [](int x, int y) {
                            return juce::Colour(juce::uint8(x * 16), juce::uint8(y * 16), 7);
                        }));
                        // The closing IEND chunk takes 12 of the 30 bytes and the CRC of the image
                        // data 4, so 14 bytes of the compressed data itself are lost.
                        b.resize(b.size() - 30);
                        return b;
                    }},
        BadFileCase{"GifCutShort", "cut.gif",
                    [] {
                        Bytes b = makeGif(4, 4, {0xff0000, 0x00ff00}, std::vector<int>(16, 1), -1, false);
                        // 16 pixels make 33 codes of 3 bits, 99 bits in 13 bytes, followed by a
                        // zero and the trailer. Cutting 12 bytes takes those two and 10 bytes of
                        // codes. The 3 bytes left hold 8 codes, which is 4 pixels of the 16.
                        b.resize(b.size() - 12);
                        return b;
                    }},
        BadFileCase{"GifCodeStreamEndsBeforeTheFrameIsFull", "short.gif",
                    [] { return makeGif(4, 4, {0xff0000, 0x00ff00}, std::vector<int>(9, 1), -1, false); }},
        BadFileCase{"GifZeroWidthFrame", "zero.gif",
                    [] { return makeGif(0, 2, {0xff0000, 0x00ff00}, {0, 1}, -1, false); }},
        BadFileCase{"NotAnImage", "notes.jpg", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }},
        BadFileCase{"Empty", "empty.png", [] { return Bytes{}; }}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.label; });

// Tiny files declaring 16000 x 16000: the decoders allocate only what the
// bytes present can fill, so none of them makes an image (the image counter
// stays) and each gives up at once.
TEST(PhotoLoading, SmallFilesDeclaringHugeSizesMakeNoImage)
{
    // A GIF whose code stream ends at once (35 bytes with its palette).
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0x80, 0x3e, 0x80, 0x3e, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                    ',', 0, 0, 0, 0, 0x80, 0x3e, 0x80, 0x3e, 0, 2, 1, 4, 0, ';'};
    const Bytes progressive = encodeProgressiveJpeg(40, 24, [](int, int) { return juce::Colours::grey; });
    const std::pair<const char*, Bytes> cases[] = {
        {"GIF", gif},
        {"PNG", pngDeclaring(16000, 16000)},
        {"JPEG", replaceBigEndian16(cornerJpeg(), jpegSizeFieldOffset(cornerJpeg()), 16000, 16000)},
        {"progressive JPEG", replaceBigEndian16(progressive, jpegSizeFieldOffset(progressive), 16000, 16000)},
    };
    for (const auto& [label, bytes] : cases)
    {
        SCOPED_TRACE(label);
        std::int64_t width = 0, height = 0;
        // The header has to be readable, so that the refusal below comes from the missing pixel
        // data and not from a bad header.
        ASSERT_TRUE(readImageSize(bytes.data(), bytes.size(), width, height));
        ASSERT_EQ(width, 16000);
        // Taken just before decoding, so that an image made and thrown away on the way would show
        // as well.
        const int nextImage = SxImageRgbaBytes::peekNextImageNumber();
        SxDecodeProblem problem = SxDecodeProblem::none;
        EXPECT_EQ(decodeImage(bytes.data(), bytes.size(), &problem), nullptr);
        // The reason is damaged and not a size over the limit: 16000 x 16000 is 256000000 pixels,
        // just under the cap of 268435456. The size check lets these files through, and the lack
        // of data stops them.
        EXPECT_EQ(problem, SxDecodeProblem::damaged);
        EXPECT_EQ(SxImageRgbaBytes::peekNextImageNumber(), nextImage);
    }
}

// A chunk before the image data declaring far more bytes than the file holds
// is refused before libpng allocates (and clears) what it declares; a text
// chunk that fits leaves the picture as it is.
TEST(PhotoLoading, PngChunkLongerThanTheFileTakesNoMemory)
{
    const Bytes png = encodePng(makeImage(4, 4, [](int, int) { return juce::Colours::blue; }));
    // Builds a text chunk and puts it between IHDR and the rest of the file. declared goes into
    // the length field as it is, while the CRC is computed over the text really present, so the
    // two can disagree.
    const auto withChunkAfterHeader = [&](std::uint32_t declared, const std::string& text)
    {
        Bytes chunk;
        for (int i = 0; i < 4; ++i)
            chunk.push_back(std::uint8_t(declared >> (24 - 8 * i)));
        chunk.insert(chunk.end(), {'t', 'E', 'X', 't'});
        chunk.insert(chunk.end(), text.begin(), text.end());
        // Skips the 4 length bytes, which a PNG checksum leaves out.
        const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
        for (int i = 0; i < 4; ++i)
            chunk.push_back(std::uint8_t(crc >> (24 - 8 * i)));
        Bytes bytes(png.begin(), png.begin() + 33); // signature and IHDR
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        bytes.insert(bytes.end(), png.begin() + 33, png.end());
        return bytes;
    };
    // A keyword, a zero byte and the text, 14 bytes in all. The zero is added as a char, because a
    // string literal with a zero inside would end there when turned into a std::string.
    const std::string note = std::string("Comment") + '\0' + "a note";

    const Bytes fitting = withChunkAfterHeader(std::uint32_t(note.size()), note);
    std::unique_ptr<SxImageRgbaBytes> image(decodeImage(fitting.data(), fitting.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelAt(*image, 3, 3), SxRgbaPixel::fromArgb(255, 0, 0, 255));

    // 0x7ff00000 is close to 2 GiB but below the 2^31 - 1 bytes that PNG allows a chunk, so the
    // length is refused for not fitting in the file and not for breaking the format.
    const Bytes hostile = withChunkAfterHeader(0x7ff00000, note);
    rusage before{}, after{};
    // ru_maxrss is the highest memory use so far and never falls, so memory taken and given back
    // during the decode still counts. On Linux it is in kilobytes, which makes the limit below 256
    // MiB.
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(decodeImage(hostile.data(), hostile.size()), nullptr);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes more at the peak";
}

// CMYK JPEGs, with the Adobe marker (inverted inks) and without, give the
// colours the TIFF path gives a CMYK TIFF of the same inks.
TEST(PhotoLoading, CmykJpegsLoadAsCmykTiffsDo)
{
    // 2 x 2 blocks of 16 x 16: paper, red, a dark cyan, black.
    const auto inksAt = [](int x, int y) {
        static const std::array<std::uint8_t, 4> blocks[4] = {
            {0, 0, 0, 0}, {0, 255, 255, 0}, {255, 0, 0, 128}, {0, 0, 0, 255}};
        // For example (20, 4) gives 1 + 2 * 0 = 1, the red block, and (8, 24) gives 0 + 2 * 1 = 2,
        // the dark cyan. Both coordinates must stay below 32.
        return blocks[(x / 16) + 2 * (y / 16)];
    };
    const juce::File tiffFile = testProcessFolder().getChildFile("inks.tif");
    ASSERT_TRUE(writeCmykTiff(tiffFile, 32, 32, inksAt));
    ImagePtr tiff(loadImageFile(tiffFile));
    ASSERT_NE(tiff, nullptr);
    // Pins the reference to a known colour before the JPEGs are compared with it: no cyan, full
    // magenta and yellow and no black make pure red.
    EXPECT_EQ(pixelAt(*tiff, 20, 4), SxRgbaPixel::fromArgb(255, 255, 0, 0));

    for (bool adobe : {true, false})
    {
        SCOPED_TRACE(adobe ? "Adobe marker" : "no marker");
        const Bytes jpeg = encodeCmykJpeg(32, 32, inksAt, adobe);
        ImagePtr image(loadImageFile(writeTestFile("inks.jpg", jpeg)));
        ASSERT_NE(image, nullptr);
        // The middles of the four blocks, away from the edges where JPEG coding blurs neighbours
        // into each other. The tolerance of 3 covers the rest of its loss.
        for (const auto& [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}})
            EXPECT_TRUE(nearColour(pixelAt(*image, x, y), pixelAt(*tiff, x, y), 3)) << x << ", " << y;
    }
}

// Every failure names its reason, for the user.
TEST(PhotoLoading, FailuresSayWhy)
{
    Bytes cut = cornerJpeg();
    cut.resize(cut.size() / 2);
    const juce::File realTiff = testProcessFolder().getChildFile("real.tif");
    ASSERT_TRUE(writeRgbaTiff(realTiff, 2, 2, std::vector<std::uint8_t>(16, 255)));
    const juce::File hugeTiff = testProcessFolder().getChildFile("huge.tiff");
    // 20000 x 20000 is 400000000 pixels, over the cap, though the file itself holds a single strip
    // of 64 bytes.
    ASSERT_TRUE(writeHugeHeaderTiff(hugeTiff, 20000, 20000));
    const juce::File misnamedTiff = testProcessFolder().getChildFile("misnamed.jpg");
    ASSERT_TRUE(realTiff.copyFileTo(misnamedTiff));
    const juce::File emptyFile = testProcessFolder().getChildFile("empty.png");
    // Creates a file of zero bytes, which counts as damaged, unlike a file that is not there.
    ASSERT_TRUE(emptyFile.create());

    struct Case
    {
        juce::File file;
        SxPhotoProblem::Kind kind;
        // Need only be part of the message, so the wording around it can change freely.
        const char* says;
    };
    const Case cases[] = {
        {testProcessFolder().getChildFile("missing.jpg"), SxPhotoProblem::notFound, "there is no such file"},
        {testProcessFolder().getChildFile("missing.tif"), SxPhotoProblem::notFound, "there is no such file"},
        {writeTestFile("huge.png", pngDeclaring(100000, 100000)), SxPhotoProblem::tooLarge,
         "it is 100000 x 100000 pixels, over the limit of 268435456 pixels (16384 x 16384)"},
        {hugeTiff, SxPhotoProblem::tooLarge, "it is 20000 x 20000 pixels"},
        {writeTestFile("cut.jpg", cut), SxPhotoProblem::damaged, "damaged or cut short"},
        {emptyFile, SxPhotoProblem::damaged, "damaged or cut short"},
        {writeTestFile("notes.jpg", {'h', 'i', '\n'}), SxPhotoProblem::unsupported, "not a JPEG, PNG, GIF or TIFF"},
        {writeTestFile("notes.tif", {'h', 'i', '\n'}), SxPhotoProblem::unsupported, "not a JPEG, PNG, GIF or TIFF"},
        {misnamedTiff, SxPhotoProblem::unsupported, "not a JPEG, PNG, GIF or TIFF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName());
        // A new object for each case, so a reason left by the case before cannot make this one
        // pass.
        SxPhotoProblem problem;
        EXPECT_EQ(loadImageFile(c.file, &problem), nullptr);
        EXPECT_EQ(problem.kind, c.kind);
        const juce::String text = problem.describe(c.file);
        EXPECT_TRUE(text.startsWith("Cannot read the photo \"" + c.file.getFullPathName() + "\": ")) << text;
        EXPECT_TRUE(text.contains(c.says)) << text;
    }

    // A load that succeeds must leave the kind at none.
    SxPhotoProblem problem;
    ImagePtr loaded(loadImageFile(realTiff, &problem));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(problem.kind, SxPhotoProblem::none);
}

TEST(PhotoLoading, HugePngHeaderIsReadButRefused)
{
    const Bytes png = pngDeclaring(100000, 100000);
    // The sizes are 64-bit because their product, 10000000000 here, does not fit in 32 bits.
    std::int64_t width = 0, height = 0;
    ASSERT_TRUE(readImageSize(png.data(), png.size(), width, height));
    EXPECT_EQ(width, 100000);
    EXPECT_EQ(height, 100000);
    EXPECT_EQ(decodeImage(png.data(), png.size()), nullptr);
}

TEST(PhotoLoading, TiffFailures)
{
    // A TIFF under a non-TIFF name goes to the content decoders, which do not read TIFF.
    const juce::File tiff = testProcessFolder().getChildFile("real.tif");
    ASSERT_TRUE(writeRgbaTiff(tiff, 2, 2, std::vector<std::uint8_t>(16, 255)));
    const juce::File misnamed = testProcessFolder().getChildFile("misnamed.jpg");
    ASSERT_TRUE(tiff.copyFileTo(misnamed));
    EXPECT_EQ(loadImageFile(misnamed), nullptr);

    // Headers whose width x length x 4 overflows 32 bits (the second wraps to
    // exactly 0) or exceeds the pixel cap are refused before any allocation.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{100000, 100000}, {65536, 16384}, {20000, 20000}};
    // 65536 x 16384 x 4 is 2^16 * 2^14 * 2^2 = 2^32, which is 0 in 32 bits and would look like an
    // empty image. 20000 x 20000 x 4 is 1600000000 and does fit, so only the pixel cap stops that
    // one.
    for (const auto& [w, h] : sizes)
    {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const juce::File huge = testProcessFolder().getChildFile("huge.tiff");
        ASSERT_TRUE(writeHugeHeaderTiff(huge, w, h));
        EXPECT_EQ(loadImageFile(huge), nullptr);
    }

    EXPECT_EQ(loadImageFile(testProcessFolder().getChildFile("missing.tif")), nullptr);
    // 0x49 is the letter I, so the file opens with the valid byte order mark "II" and goes wrong
    // only at the version number after it.
    EXPECT_EQ(loadImageFile(writeTestFile("garbage.tif", Bytes(100, 0x49))), nullptr);
}

TEST(PhotoLoading, JpegCutJustBeforeItsEndMarkerStillLoads)
{
    Bytes b = cornerJpeg();
    // These two checks make sure that the cut removes exactly the end marker and not a byte of
    // pixel data.
    ASSERT_EQ(b[b.size() - 2], 0xff);
    ASSERT_EQ(b[b.size() - 1], 0xd9);
    b.resize(b.size() - 2);
    ImagePtr image(decodeImage(b.data(), b.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(isRed(pixelAt(*image, 0, 0)));
    EXPECT_TRUE(isWhite(pixelAt(*image, 47, 31)));
}

TEST(PhotoLoading, ProgressiveJpegLoadsWholeAndFailsCut)
{
    const Bytes jpeg = encodeProgressiveJpeg(40, 24, [](int x, int y) {
        return x < 16 && y < 16 ? juce::Colours::red : juce::Colours::white;
    });
    ImagePtr whole(decodeImage(jpeg.data(), jpeg.size()));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(isRed(pixelAt(*whole, 0, 0)));
    EXPECT_TRUE(isWhite(pixelAt(*whole, 39, 23)));

    // Cut inside the first scans: pixels are missing, not merely detail.
    for (size_t keep : {jpeg.size() / 3, jpeg.size() / 2})
    {
        // The buffer stays whole and only the length passed on is shorter.
        SCOPED_TRACE(keep);
        EXPECT_EQ(decodeImage(jpeg.data(), keep), nullptr);
    }
}

// Seeded random damage to valid files of every format: whatever comes out, the
// decoders must neither crash nor read or write out of bounds (ASan watches).
TEST(PhotoLoading, DamagedFilesNeverCrash)
{
    const Bytes sources[] = {
        cornerJpeg(),
        encodePng(makeImage(12, 9, [](int x, int y) { return juce::Colour(juce::uint8(x * 20), juce::uint8(y * 25), 90); })),
        makeGif(6, 5, {0x102030, 0x405060, 0x708090, 0xa0b0c0}, std::vector<int>(30, 2), 1, true),
    };
    // The fixed seed gives the same damage on every run, so a crash can be repeated.
    juce::Random random(20240501);
    int decoded = 0;
    for (const Bytes& source : sources)
    {
        for (int round = 0; round < 150; ++round)
        {
            Bytes damaged = source;
            // One to eight bytes are overwritten; a place can be hit twice or get the value it
            // already had.
            const int changes = 1 + random.nextInt(8);
            for (int i = 0; i < changes; ++i)
                damaged[size_t(random.nextInt(int(damaged.size())))] = std::uint8_t(random.nextInt(256));
            // About half the rounds also cut the file. The new size runs from 0 to one less than
            // the old, so an empty input can occur.
            if (random.nextBool())
                damaged.resize(size_t(random.nextInt(int(damaged.size()))));
            ImagePtr image(decodeImage(damaged.data(), damaged.size()));
            // Both outcomes are accepted, since a changed byte may leave a valid file; the count
            // is only reported at the end.
            decoded += image != nullptr ? 1 : 0;
        }
    }
    SUCCEED() << decoded << " damaged files still decoded";
}

// LZW codes that the framework's own GIF reader follows out of its tables: a
// code width of 20 bits, and a pair of entries pointing at each other.
TEST(PhotoLoading, HostileGifCodesAreRefused)
{
    const Bytes wideCodes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ',', 0, 0, 0, 0,
                          2, 0, 2, 0, 0, 20, 2, 0xff, 0xff, 0, ';'};
    EXPECT_EQ(decodeImage(wideCodes.data(), wideCodes.size()), nullptr);

    // Codes far beyond those defined, then an endless stream of them.
    Bytes undefined{'G', 'I', 'F', '8', '9', 'a', 64, 0, 64, 0, 0, 0, 0, ',', 0, 0, 0, 0, 64, 0, 64, 0, 0, 8};
    // Four full blocks of 255 bytes, each counting down from 0xff to 1, which is 1020 bytes of
    // codes.
    for (int block = 0; block < 4; ++block)
    {
        undefined.push_back(255);
        for (int i = 0; i < 255; ++i)
            undefined.push_back(std::uint8_t(0xff - i));
    }
    undefined.push_back(0);
    undefined.push_back(';');
    ImagePtr image(decodeImage(undefined.data(), undefined.size()));
    // Either result is accepted for this stream, but an image that does come back must have the
    // declared width.
    if (image != nullptr)
    {
        EXPECT_EQ(image->getWidth(), 64);
    }
}
