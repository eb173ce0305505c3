#include "app/SxPhotoResolution.h"

#include <cmath>
#include <cstring>

#include <tiffio.h>

#include "image/SxExifReading.h"
#include "platform/SxOsPath.h"

namespace
{
constexpr double centimetresPerInch = 2.54;

int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Fills in what is missing from what is there: one stated direction serves
// both; none gives 72 x 72. Values outside any sensible range count as absent.
SxPhotoResolution complete(bool hasX, double x, bool hasY, double y)
{
    hasX = hasX && x >= 1.0 && x <= 1.0e6;
    hasY = hasY && y >= 1.0 && y <= 1.0e6;
    SxPhotoResolution r;
    if (hasX || hasY)
    {
        r.x = hasX ? x : y;
        r.y = hasY ? y : x;
    }
    return r;
}

SxPhotoResolution readTiff(const juce::File& file)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFF* tiff = TIFFOpenExt(SxOsPath::toBytes(file.getFullPathName()).c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return {};
    float x = 0.0f, y = 0.0f;
    std::uint16_t unit = RESUNIT_INCH;
    const bool hasX = TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) == 1;
    const bool hasY = TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) == 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFClose(tiff);
    const double factor = unit == RESUNIT_CENTIMETER ? centimetresPerInch : 1.0;
    return complete(hasX, x * factor, hasY, y * factor);
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Pixels per metre are whole numbers: a whole number of dots per inch comes
// back as itself (72 dpi is stored as 2835 per metre, 72.009 dpi).
double dotsPerInchFromMetres(std::uint32_t perMetre)
{
    const double dpi = perMetre * 0.0254;
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) <= 0.0127 ? whole : dpi;
}

// The pHYs chunk, found by walking the chunks before the image data.
SxPhotoResolution readPng(const juce::MemoryBlock& bytes)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes.getData());
    const size_t size = bytes.getSize();
    for (size_t at = 8; at + 12 <= size;)
    {
        const std::uint32_t length = bigEndian32(p + at);
        if (length > size - at - 12)
            break;
        const std::uint8_t* type = p + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && p[at + 16] == 1)
            return complete(true, dotsPerInchFromMetres(bigEndian32(p + at + 8)), true,
                            dotsPerInchFromMetres(bigEndian32(p + at + 12)));
        at += 12 + length;
    }
    return {};
}

// EXIF first; else the JFIF APP0 density when its unit is inches or centimetres.
SxPhotoResolution readJpeg(const juce::MemoryBlock& bytes)
{
    const SxExifInfo exif = readJpegExifInfo(bytes.getData(), bytes.getSize());
    if (exif.hasXResolution || exif.hasYResolution)
        return complete(exif.hasXResolution, exif.xResolution, exif.hasYResolution, exif.yResolution);

    const auto* p = static_cast<const std::uint8_t*>(bytes.getData());
    const size_t size = bytes.getSize();
    if (size >= 20 && p[2] == 0xFF && p[3] == 0xE0 && std::memcmp(p + 6, "JFIF", 5) == 0)
    {
        const int unit = p[13];
        const double x = (p[14] << 8) | p[15], y = (p[16] << 8) | p[17];
        if (unit == 1)
            return complete(true, x, true, y);
        if (unit == 2)
            return complete(true, x * centimetresPerInch, true, y * centimetresPerInch);
    }
    return {};
}
} // namespace

SxPhotoResolution readPhotoResolution(const juce::File& file)
{
    const juce::String name = file.getFileName();
    if (name.endsWithIgnoreCase("tif") || name.endsWithIgnoreCase("tiff"))
        return readTiff(file);

    // Only the header matters; 256 KiB holds any EXIF block.
    juce::MemoryBlock bytes;
    {
        const SxOsPath::MappedFile mapped(file);
        if (mapped.getData() == nullptr)
            return {};
        bytes.append(mapped.getData(), juce::jmin(mapped.getSize(), (std::size_t)256 * 1024));
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes.getData());
    if (bytes.getSize() >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return readPng(bytes);
    if (bytes.getSize() >= 4 && p[0] == 0xFF && p[1] == 0xD8)
        return readJpeg(bytes);
    return {};
}
