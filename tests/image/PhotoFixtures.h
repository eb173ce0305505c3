#pragma once

// Small encoded images made by the tests themselves: PNG and JPEG through the
// framework's writers, EXIF blocks through libexif, GIFs and TIFFs by hand or
// through libtiff.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <juce_graphics/juce_graphics.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <tiffio.h>

#include "tests/support/ScratchFolder.h"

namespace photo_fixtures
{
using Bytes = std::vector<std::uint8_t>;

// A framework ARGB image whose pixel (x, y) is colourAt(x, y).
inline juce::Image makeImage(int width, int height, const std::function<juce::Colour(int, int)>& colourAt)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y, colourAt(x, y));
    return image;
}

inline Bytes toBytes(const juce::MemoryOutputStream& out)
{
    const auto* p = static_cast<const std::uint8_t*>(out.getData());
    return Bytes(p, p + out.getDataSize());
}

inline Bytes encodePng(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return toBytes(out);
}

inline Bytes encodeJpeg(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat format;
    format.setQuality(1.0f);
    format.writeImageToStream(image, out);
    return toBytes(out);
}

// A JPEG written through libjpeg: components samples a pixel in colourSpace,
// configure sets the writer up after its defaults, fillRow writes row y.
inline Bytes encodeWithLibjpeg(int width, int height, int components, J_COLOR_SPACE colourSpace,
                               const std::function<void(jpeg_compress_struct&)>& configure,
                               const std::function<void(int, JSAMPLE*)>& fillRow)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = colourSpace;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (info.next_scanline < info.image_height)
    {
        fillRow(int(info.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A progressive JPEG (several scans) of an RGB image, through libjpeg.
inline Bytes encodeProgressiveJpeg(int width, int height, const std::function<juce::Colour(int, int)>& colourAt)
{
    return encodeWithLibjpeg(
        width, height, 3, JCS_RGB,
        [](jpeg_compress_struct& info)
        {
            jpeg_set_quality(&info, 95, TRUE);
            jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row)
        {
            for (int x = 0; x < width; ++x)
            {
                const juce::Colour c = colourAt(x, y);
                row[size_t(x) * 3] = c.getRed();
                row[size_t(x) * 3 + 1] = c.getGreen();
                row[size_t(x) * 3 + 2] = c.getBlue();
            }
        });
}

// A CMYK JPEG whose pixel (x, y) has the inks inksAt(x, y) (C, M, Y, K; 255
// is full ink). With the Adobe marker the bytes are stored inverted, as the
// writers of such files do; without it they are the ink amounts.
inline Bytes encodeCmykJpeg(int width, int height, const std::function<std::array<std::uint8_t, 4>(int, int)>& inksAt,
                            bool adobeMarker)
{
    return encodeWithLibjpeg(
        width, height, 4, JCS_CMYK,
        [&](jpeg_compress_struct& info)
        {
            jpeg_set_quality(&info, 100, TRUE);
            info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
        },
        [&](int y, JSAMPLE* row)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto inks = inksAt(x, y);
                for (size_t i = 0; i < 4; ++i)
                    row[size_t(x) * 4 + i] = adobeMarker ? JSAMPLE(255 - inks[i]) : JSAMPLE(inks[i]);
            }
        });
}

// A CMYK TIFF (separated, ink amounts) of the same inks.
inline bool writeCmykTiff(const juce::File& file, int width, int height,
                          const std::function<std::array<std::uint8_t, 4>(int, int)>& inksAt)
{
    TIFF* tiff = TIFFOpen(file.getFullPathName().toRawUTF8(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
    bool ok = true;
    std::vector<std::uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height && ok; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto inks = inksAt(x, y);
            std::copy(inks.begin(), inks.end(), row.begin() + long(x) * 4);
        }
        ok = TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

struct ExifValues
{
    int orientation = 0; // 0: no tag
    double xResolution = 0.0; // 0: no tag
    double yResolution = 0.0;
    ExifByteOrder byteOrder = EXIF_BYTE_ORDER_INTEL;
};

// An APP1 segment (marker, length, "Exif\0\0", TIFF block) holding the values.
inline Bytes makeExifSegment(const ExifValues& values)
{
    ExifData* exif = exif_data_new();
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_byte_order(exif, values.byteOrder);
    auto addEntry = [&](ExifTag tag) {
        ExifEntry* entry = exif_entry_new();
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, tag);
        exif_entry_unref(entry);
        return entry;
    };
    if (values.orientation != 0)
        exif_set_short(addEntry(EXIF_TAG_ORIENTATION)->data, values.byteOrder,
                       static_cast<ExifShort>(values.orientation));
    if (values.xResolution != 0.0)
        exif_set_rational(addEntry(EXIF_TAG_X_RESOLUTION)->data, values.byteOrder,
                          ExifRational{static_cast<ExifLong>(values.xResolution * 100), 100});
    if (values.yResolution != 0.0)
        exif_set_rational(addEntry(EXIF_TAG_Y_RESOLUTION)->data, values.byteOrder,
                          ExifRational{static_cast<ExifLong>(values.yResolution * 100), 100});

    unsigned char* block = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &block, &length);
    Bytes segment{0xff, 0xe1, std::uint8_t((length + 2) >> 8), std::uint8_t((length + 2) & 0xff)};
    segment.insert(segment.end(), block, block + length);
    std::free(block);
    exif_data_unref(exif);
    return segment;
}

// The JPEG with an EXIF segment right after its start-of-image marker.
inline Bytes withExif(const Bytes& jpeg, const ExifValues& values)
{
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    const Bytes segment = makeExifSegment(values);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The JPEG with an EXIF segment after its first segment (the JFIF header
// that the framework's writer puts first), as some cameras and editors write.
inline Bytes withExifAfterFirstSegment(const Bytes& jpeg, const ExifValues& values)
{
    const size_t firstEnd = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    Bytes out(jpeg.begin(), jpeg.begin() + long(firstEnd));
    const Bytes segment = makeExifSegment(values);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + long(firstEnd), jpeg.end());
    return out;
}

// Offset of the first start-of-frame marker's height field (width follows).
inline size_t jpegSizeFieldOffset(const Bytes& jpeg)
{
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2))
            return i + 5;
    return 0;
}

// A GIF of one frame coded with a clear code before every pixel, so every code
// keeps the starting width (plain but valid LZW).
inline Bytes makeGif(int width, int height, const std::vector<juce::uint32>& paletteRgb,
                     const std::vector<int>& indices, int transparentIndex, bool interlaced)
{
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        gif.push_back(std::uint8_t(v & 0xff));
        gif.push_back(std::uint8_t(v >> 8));
    };
    put16(width);
    put16(height);
    int sizeBits = 0;
    while ((2 << sizeBits) < static_cast<int>(paletteRgb.size()))
        ++sizeBits;
    gif.push_back(std::uint8_t(0x80 | sizeBits)); // global palette
    gif.push_back(0);
    gif.push_back(0);
    for (int i = 0; i < (2 << sizeBits); ++i)
    {
        const juce::uint32 c = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[size_t(i)] : 0;
        gif.push_back(std::uint8_t(c >> 16));
        gif.push_back(std::uint8_t(c >> 8));
        gif.push_back(std::uint8_t(c));
    }
    if (transparentIndex >= 0)
    {
        const Bytes control{0x21, 0xf9, 4, 1, 0, 0, std::uint8_t(transparentIndex), 0};
        gif.insert(gif.end(), control.begin(), control.end());
    }
    gif.push_back(0x2c);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif.push_back(interlaced ? 0x40 : 0);

    const int minCodeSize = std::max(2, sizeBits + 1);
    const int clearCode = 1 << minCodeSize;
    const int codeWidth = minCodeSize + 1;
    Bytes packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        bits |= std::uint32_t(code) << bitCount;
        bitCount += codeWidth;
        while (bitCount >= 8)
        {
            packed.push_back(std::uint8_t(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int index : indices)
    {
        emit(clearCode);
        emit(index);
    }
    emit(clearCode + 1);
    if (bitCount > 0)
        packed.push_back(std::uint8_t(bits & 0xff));

    gif.push_back(std::uint8_t(minCodeSize));
    for (size_t i = 0; i < packed.size(); i += 255)
    {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        gif.push_back(std::uint8_t(n));
        gif.insert(gif.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    gif.push_back(0);
    gif.push_back(0x3b);
    return gif;
}

// An RGBA TIFF with unassociated (straight) alpha; rgba holds 4 bytes a pixel.
inline bool writeRgbaTiff(const juce::File& file, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    TIFF* tiff = TIFFOpen(file.getFullPathName().toRawUTF8(), "w");
    if (tiff == nullptr)
        return false;
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(rgba.data()) + size_t(y) * size_t(width) * 4,
                               std::uint32_t(y), 0) == 1;
    TIFFClose(tiff);
    return ok;
}

// A grey TIFF whose header declares width x height but that holds one tiny strip.
inline bool writeHugeHeaderTiff(const juce::File& file, std::uint32_t width, std::uint32_t height)
{
    TIFF* tiff = TIFFOpen(file.getFullPathName().toRawUTF8(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    std::uint8_t strip[64] = {};
    const bool ok = TIFFWriteRawStrip(tiff, 0, strip, sizeof(strip)) == sizeof(strip);
    TIFFClose(tiff);
    return ok;
}

inline juce::File writeTestFile(const juce::String& name, const Bytes& bytes)
{
    const juce::File file = testProcessFolder().getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}
} // namespace photo_fixtures
