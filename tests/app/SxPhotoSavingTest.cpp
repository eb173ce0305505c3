// Saving painted photos: the format by name, what each encoder puts in the
// file (pixels, alpha, resolution, quality, TIFF tags), and that a failed or
// refused save leaves the existing file alone.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <dirent.h>
#include <sys/stat.h>

#include "app/SxPhotoResolution.h"
#include "app/SxPhotoSaving.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "platform/SxOsPath.h"
#include "tests/support/ScratchFolder.h"

namespace
{
using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

// 7 x 5: a colour ramp with a transparent corner and a half-transparent row.
ImagePtr makePainting()
{
    // Red grows by 36 per column up to 216 and green by 60 per row up to 240, so both fit a byte
    // and swapped axes or channels would show. Colour is given even where alpha is 0: pixel (1, 1)
    // gets 36, 60, 200.
    ImagePtr image(new SxImageRgbaBytes(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
        {
            const std::uint8_t alpha = x < 2 && y < 2 ? 0 : (y == 4 ? 128 : 255);
            image->setPixel(SxRgbaPixel::fromArgb(alpha, std::uint8_t(x * 36), std::uint8_t(y * 60), 200), x,
                            y);
        }
    return image;
}

struct PngHeaderFacts
{
    // These values remain when the file cannot be opened or has no pHYs chunk. PNG itself uses
    // only 0 and 1 as units, so -1 cannot be mistaken for a stored one.
    png_uint_32 ppmX = 0, ppmY = 0;
    int unit = -1;
};

PngHeaderFacts readPngPhys(const juce::File& file)
{
    PngHeaderFacts facts;
    FILE* f = std::fopen(file.getFullPathName().toRawUTF8(), "rb");
    if (f == nullptr)
        return facts;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failure by jumping back to this setjmp with a
    // nonzero value. The reading is then skipped and control goes on to the cleanup below, which
    // both paths share.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, f);
        png_read_info(png, info);
        // Leaves the three fields untouched when the chunk is absent.
        png_get_pHYs(png, info, &facts.ppmX, &facts.ppmY, &facts.unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return facts;
}

struct JpegFacts
{
    int densityUnit = -1, densityX = 0, densityY = 0;
    std::vector<unsigned> lumaTable;
};

std::vector<unsigned> quantTable(JQUANT_TBL* table)
{
    // Copies the 64 entries, so the result outlives the libjpeg object that owns the table. An
    // empty slot gives an empty list, which cannot equal a real table.
    std::vector<unsigned> values;
    if (table != nullptr)
        for (unsigned v : table->quantval)
            values.push_back(v);
    return values;
}

JpegFacts readJpegHeader(const juce::File& file)
{
    // The memory source only points into this block, so it has to live until the decompressor is
    // destroyed.
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    JpegFacts facts;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_decompress, which already reports
    // through it. Its standard fatal handler exits the process, so this helper expects a file that
    // is a readable JPEG.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes.getData()), (unsigned long)bytes.getSize());
    // Reading the header parses the markers up to the start of the scan. That fills in the density
    // and the quantisation tables without decoding a pixel.
    jpeg_read_header(&info, TRUE);
    facts.densityUnit = info.density_unit;
    facts.densityX = info.X_density;
    facts.densityY = info.Y_density;
    // Slot 0 is where libjpeg's defaults put the luminance table.
    facts.lumaTable = quantTable(info.quant_tbl_ptrs[0]);
    jpeg_destroy_decompress(&info);
    return facts;
}

// libjpeg's own luminance table for a quality.
std::vector<unsigned> referenceLumaTable(int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_set_defaults derives its settings from the input colour space, so that has to be set
    // first. The quality call comes after it because the defaults install tables of their own. No
    // image is compressed here; only the table is wanted.
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<unsigned> values = quantTable(info.quant_tbl_ptrs[0]);
    jpeg_destroy_compress(&info);
    return values;
}

std::string fileText(const juce::File& file)
{
    return file.loadFileAsString().toStdString();
}
} // namespace

TEST(PhotoSaving, FormatComesFromTheEndOfTheName)
{
    // The cases cover either letter case, an ending without a dot ("photojpg" counts as JPEG) and
    // a known ending that is not the last one ("a.png.txt" is unknown).
    const struct
    {
        const char* name;
        SxPhotoFormat format;
    } cases[] = {
        {"a.png", SxPhotoFormat::png},        {"A.PNG", SxPhotoFormat::png},
        {"a.tif", SxPhotoFormat::tiff},       {"a.TIFF", SxPhotoFormat::tiff},
        {"a.jpg", SxPhotoFormat::jpeg},       {"a.JpEg", SxPhotoFormat::jpeg},
        {"photojpg", SxPhotoFormat::jpeg},    {"a.gif", SxPhotoFormat::unknown},
        {"painting", SxPhotoFormat::unknown}, {"a.png.txt", SxPhotoFormat::unknown},
        {"", SxPhotoFormat::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getPhotoFormatForName(c.name), c.format) << c.name;
}

TEST(PhotoSaving, PngKeepsEveryByteAndTheResolution)
{
    ScratchFolder scratch;
    const ImagePtr painting = makePainting();
    const juce::File file = scratch.file("painting.png");
    ASSERT_EQ(savePhotoFile(*painting, file, {300.0, 150.0}), SxPhotoSaveResult::saved);

    const ImagePtr back(loadImageFile(file));
    ASSERT_NE(back, nullptr);
    // Covers the transparent corner too: its colour bytes must survive although nobody can see
    // them.
    EXPECT_TRUE(back->equals(*painting));
    const PngHeaderFacts phys = readPngPhys(file);
    EXPECT_EQ(phys.unit, PNG_RESOLUTION_METER);
    // PNG stores whole pixels per metre: 300 / 0.0254 is 11811.02 and 150 / 0.0254 is 5905.51. The
    // second shows that the value is rounded, not cut off, and the unequal axes would reveal a
    // swap.
    EXPECT_EQ(phys.ppmX, 11811u); // 300 dpi
    EXPECT_EQ(phys.ppmY, 5906u);  // 150 dpi
}

TEST(PhotoSaving, TiffIsUncompressedRgbaWithUnassociatedAlphaAndResolution)
{
    ScratchFolder scratch;
    const ImagePtr painting = makePainting();
    const juce::File file = scratch.file("painting.tif");
    ASSERT_EQ(savePhotoFile(*painting, file, {300.0, 200.0}), SxPhotoSaveResult::saved);

    TIFF* tiff = TIFFOpen(file.getFullPathName().toRawUTF8(), "r");
    ASSERT_NE(tiff, nullptr);
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 0, bits = 0, compression = 0, photometric = 0, planar = 0, extraCount = 0;
    std::uint16_t* extra = nullptr;
    float xres = 0, yres = 0;
    // TIFFGetField writes through untyped variable arguments, so each variable must have exactly
    // the type libtiff uses for its tag: 32 bits for the sizes, 16 for the counts and codes, float
    // for the resolution.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    // Asserted because extra stays null without the tag and is read below. The array belongs to
    // the open TIFF and must not be used after TIFFClose.
    ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra), 1);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres);
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 5u);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(planar, PLANARCONFIG_CONTIG);
    ASSERT_EQ(extraCount, 1);
    EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
    EXPECT_FLOAT_EQ(xres, 300.0f);
    EXPECT_FLOAT_EQ(yres, 200.0f);

    // Every row as stored: red, green, blue, alpha, unpremultiplied.
    std::vector<std::uint8_t> row(TIFFScanlineSize(tiff));
    // A row is 28 bytes, 7 pixels of four 8-bit samples, so pixel 3 starts at byte 12. Comparing
    // the raw samples shows what is stored, before any reader converts it.
    for (std::uint32_t y = 0; y < height; ++y)
    {
        ASSERT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const SxRgbaPixel p = painting->getPixel(int(x), int(y));
            EXPECT_EQ(row[x * 4], p.red);
            EXPECT_EQ(row[x * 4 + 1], p.green);
            EXPECT_EQ(row[x * 4 + 2], p.blue);
            EXPECT_EQ(row[x * 4 + 3], p.alpha);
        }
    }
    TIFFClose(tiff);

    // Other readers take the fourth sample as alpha.
    const ImagePtr back(loadImageFile(file));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixel(0, 0).alpha, 0);
    EXPECT_EQ(back->getPixel(3, 4).alpha, 128);
    // This pixel is opaque, so all its channels are compared; the two above stand for the
    // transparent corner and the half-transparent row.
    EXPECT_EQ(back->getPixel(6, 2), painting->getPixel(6, 2));
}

TEST(PhotoSaving, JpegIsFlattenedOntoWhiteAtQuality85WithTheResolution)
{
    ScratchFolder scratch;
    // The left half is transparent black, which would turn out black if alpha were merely dropped.
    // The halves meet at column 16, on a boundary of JPEG's 8 x 8 blocks, and the pixels checked
    // later lie well inside each half.
    ImagePtr painting(new SxImageRgbaBytes(32, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            painting->setPixel(
                x < 16 ? SxRgbaPixel::fromArgb(0, 0, 0, 0) : SxRgbaPixel::fromArgb(255, 20, 40, 220), x, y);
    const juce::File file = scratch.file("painting.JPG");
    ASSERT_EQ(savePhotoFile(*painting, file, {240.0, 240.0}), SxPhotoSaveResult::saved);
    EXPECT_EQ(painting->getPixel(0, 0).alpha, 0) << "the caller's image is not flattened";

    const ImagePtr back(loadImageFile(file));
    ASSERT_NE(back, nullptr);
    const SxRgbaPixel white = back->getPixel(4, 8), blue = back->getPixel(28, 8);
    EXPECT_EQ(white.alpha, 255);
    EXPECT_GE(white.red, 250);
    EXPECT_GE(white.green, 250);
    EXPECT_GE(white.blue, 250);
    // JPEG is lossy, so the colour may drift a little.
    EXPECT_NEAR(blue.red, 20, 6);
    EXPECT_NEAR(blue.green, 40, 6);
    EXPECT_NEAR(blue.blue, 220, 6);

    const JpegFacts facts = readJpegHeader(file);
    EXPECT_EQ(facts.densityUnit, 1);
    EXPECT_EQ(facts.densityX, 240);
    EXPECT_EQ(facts.densityY, 240);
    // A JPEG does not record its quality as a number, so the table it was quantised with is
    // compared with the one libjpeg makes for 85.
    EXPECT_EQ(facts.lumaTable, referenceLumaTable(85));
}

TEST(PhotoSaving, ReplacingAFileLeavesOnlyTheNewOne)
{
    ScratchFolder scratch;
    const juce::File file = scratch.file("painting.png");
    // The old content is no picture, so a file that loads afterwards must be the new one.
    ASSERT_TRUE(file.replaceWithText("the old painting"));
    const ImagePtr painting = makePainting();
    ASSERT_EQ(savePhotoFile(*painting, file, {}), SxPhotoSaveResult::saved);
    const ImagePtr back(loadImageFile(file));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->equals(*painting));
    EXPECT_EQ(scratch.folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1)
        << "no temporary file is left behind";
}

TEST(PhotoSaving, FailedOrRefusedSavesKeepTheOldFileAndSaySo)
{
    // The count at the end depends on the names used here: three old files, taken.png and
    // painting.gif make five. A leftover temporary file or a newly created "missing" folder would
    // make it six, and a case that adds a file must raise the number.
    ScratchFolder scratch;
    const ImagePtr painting = makePainting();
    const SxImageRgbaBytes empty; // no pixels: every encoder refuses it

    // One name for each encoder, since each has to refuse the empty image by itself.
    for (const char* name : {"old.png", "old.tiff", "old.jpeg"})
    {
        const juce::File file = scratch.file(name);
        ASSERT_TRUE(file.replaceWithText("keep me"));
        juce::String problem;
        EXPECT_EQ(savePhotoFile(empty, file, {}, &problem), SxPhotoSaveResult::writeFailed) << name;
        EXPECT_EQ(fileText(file), "keep me") << name;
        EXPECT_TRUE(problem.contains(name)) << problem;
    }

    // A folder in the way, and a folder that does not exist.
    const juce::File folderInTheWay = scratch.file("taken.png");
    ASSERT_TRUE(folderInTheWay.createDirectory());
    EXPECT_EQ(savePhotoFile(*painting, folderInTheWay, {}), SxPhotoSaveResult::writeFailed);
    EXPECT_TRUE(folderInTheWay.isDirectory());
    // The missing parent folder is not created for the caller; the save fails instead.
    EXPECT_EQ(savePhotoFile(*painting, scratch.file("missing/painting.png"), {}),
              SxPhotoSaveResult::writeFailed);

    // An unknown ending writes nothing, not even over an existing file.
    const juce::File gif = scratch.file("painting.gif");
    ASSERT_TRUE(gif.replaceWithText("keep me"));
    juce::String problem;
    // The problem text is optional: the calls that check only the result leave it out.
    EXPECT_EQ(savePhotoFile(*painting, gif, {}, &problem), SxPhotoSaveResult::unknownFormat);
    EXPECT_EQ(fileText(gif), "keep me");
    EXPECT_TRUE(problem.contains(".jpg")) << problem;
    EXPECT_EQ(savePhotoFile(*painting, scratch.file("painting"), {}), SxPhotoSaveResult::unknownFormat);
    EXPECT_FALSE(scratch.file("painting").exists());

    // Nothing else was left in the folder.
    EXPECT_EQ(scratch.folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 5);
}

TEST(PhotoSaving, EveryFormatCarriesTheResolutionBackToTheNextDocument)
{
    ScratchFolder scratch;
    const ImagePtr painting = makePainting();
    // Both resolutions are saved under the same name, so the second save must also replace the
    // values of the first.
    for (const char* name : {"a.png", "a.tif", "a.jpg"})
        for (const SxPhotoResolution resolution :
             {SxPhotoResolution{72.0, 72.0}, SxPhotoResolution{300.0, 150.0}})
        {
            const juce::File file = scratch.file(name);
            ASSERT_EQ(savePhotoFile(*painting, file, resolution), SxPhotoSaveResult::saved);
            const SxPhotoResolution back = readPhotoResolution(file);
            // The match has to be exact although PNG rounds to whole pixels per metre: 150 dpi is
            // stored as 5906, which converts back to about 150.01. Reading has to settle on 150
            // again, or the value would drift with each save.
            EXPECT_DOUBLE_EQ(back.x, resolution.x) << name;
            EXPECT_DOUBLE_EQ(back.y, resolution.y) << name;
        }

    // A file that states nothing, or cannot be read, gives 72 x 72.
    const juce::File text = scratch.file("b.tif");
    ASSERT_TRUE(text.replaceWithText("no picture"));
    EXPECT_DOUBLE_EQ(readPhotoResolution(text).x, 72.0);
    EXPECT_DOUBLE_EQ(readPhotoResolution(scratch.file("missing.jpg")).y, 72.0);
}

// A Linux name is bytes: a painting saved under a Latin-1 name in a Latin-1
// folder lands on exactly those bytes, in every format, replaces what was
// there, and reads back (pixels and resolution) through the same path; a
// failure names the file readably.
TEST(PhotoSaving, NamesThatAreNotUtf8AreWrittenAndReadUnderTheirOwnBytes)
{
    ScratchFolder scratch;
    // The byte e9 opens a three-byte sequence in UTF-8, and the "j" after it cannot continue one,
    // so this name is not valid UTF-8. The folder is made with mkdir to put exactly these bytes on
    // disk, without a juce::String in between.
    const std::string folderBytes = SxOsPath::toBytes(scratch.folder.getFullPathName()) + "/d\xe9j\xe0";
    ASSERT_EQ(::mkdir(folderBytes.c_str(), 0700), 0);
    const ImagePtr painting = makePainting();
    const SxPhotoResolution resolution{300.0, 150.0};
    for (const char* name : {"peint\xe9.png", "peint\xe9.tif", "peint\xe9.jpg"})
    {
        const std::string bytes = folderBytes + "/" + name;
        const juce::File file(SxOsPath::fromBytes(bytes.c_str()));
        // The trace goes through forDisplay so that a failure message stays readable.
        SCOPED_TRACE(SxOsPath::forDisplay(file.getFileName()).toStdString());
        for (int round = 0; round < 2; ++round) // the second replaces the first
            ASSERT_EQ(savePhotoFile(*painting, file, resolution), SxPhotoSaveResult::saved);
        struct stat info;
        // Looks the file up by the original bytes instead of the converted path, so a conversion
        // that changed the name in both directions alike would still be caught.
        EXPECT_EQ(::stat(bytes.c_str(), &info), 0) << "written under the name's own bytes";
        const ImagePtr back(loadImageFile(file));
        ASSERT_NE(back, nullptr);
        // The loop includes JPEG, which loses detail and alpha, so the size is checked rather than
        // every pixel.
        EXPECT_EQ(back->getWidth(), 7);
        EXPECT_EQ(readPhotoResolution(file).x, 300.0);
    }
    // The folder is read through its raw bytes as well. Only "." and ".." need leaving out, and a
    // longer hidden name such as ".painting.tmp" still counts. If the folder cannot be opened, the
    // count stays 0 and the check fails.
    int entries = 0;
    if (DIR* folder = ::opendir(folderBytes.c_str()))
    {
        while (const dirent* entry = ::readdir(folder))
            entries += entry->d_name[0] != '.' || std::string(entry->d_name).size() > 2 ? 1 : 0;
        ::closedir(folder);
    }
    EXPECT_EQ(entries, 3) << "no temporary file is left behind";

    // A folder in the way: refused, said with the byte shown as U+FFFD.
    const std::string taken = folderBytes + "/pris\xe9.png";
    // Made only after the count above, which expects just the three paintings.
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    juce::String problem;
    EXPECT_EQ(savePhotoFile(*painting, juce::File(SxOsPath::fromBytes(taken.c_str())), {}, &problem),
              SxPhotoSaveResult::writeFailed);
    // The three bytes ef bf bd are U+FFFD in UTF-8; fromUTF8 is needed because a plain char
    // literal is taken as ASCII by juce::String.
    EXPECT_TRUE(problem.contains(juce::String::fromUTF8("pris\xef\xbf\xbd.png"))) << problem;
}
