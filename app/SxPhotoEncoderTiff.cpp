// TIFF photos through libtiff: uncompressed 8-bit RGBA with unassociated
// alpha and the resolution tags.
#include <memory>
#include <vector>

#include <tiffio.h>

#include "app/SxPhotoEncoders.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A failed write is reported by the result; libtiff's messages would go to
// the standard error stream.
int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

TIFF* createTiff(const juce::File& file)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFF* tiff = TIFFOpenExt(file.getFullPathName().toRawUTF8(), "w", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

double positiveOr72(double dotsPerInch)
{
    return dotsPerInch > 0.0 ? dotsPerInch : 72.0;
}
} // namespace

bool writeTiffPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution)
{
    if (image.getData() == nullptr || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    if (!file.deleteFile())
        return false;

    std::unique_ptr<TIFF, TiffCloser> tiff(createTiff(file));
    if (tiff == nullptr)
        return false;
    TIFF* t = tiff.get();
    const auto width = static_cast<std::uint32_t>(image.getWidth());
    const auto height = static_cast<std::uint32_t>(image.getHeight());
    const std::uint16_t extraSamples[1] = {EXTRASAMPLE_UNASSALPHA};
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width) == 1 &&
              TIFFSetField(t, TIFFTAG_IMAGELENGTH, height) == 1 &&
              TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
              TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
              TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) == 1 &&
              TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
              TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4) == 1 &&
              TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extraSamples) == 1 &&
              TIFFSetField(t, TIFFTAG_XRESOLUTION, positiveOr72(resolution.x)) == 1 &&
              TIFFSetField(t, TIFFTAG_YRESOLUTION, positiveOr72(resolution.y)) == 1 &&
              TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0)) == 1;

    std::vector<std::uint8_t> row(static_cast<size_t>(width) * 4);
    for (std::uint32_t y = 0; ok && y < height; ++y)
    {
        const std::uint8_t* in = image.getRowPointer(static_cast<int>(y));
        for (size_t x = 0; x < width; ++x)
        {
            // alpha, red, green, blue in memory; red, green, blue, alpha in the file
            row[x * 4] = in[x * 4 + 1];
            row[x * 4 + 1] = in[x * 4 + 2];
            row[x * 4 + 2] = in[x * 4 + 3];
            row[x * 4 + 3] = in[x * 4];
        }
        ok = TIFFWriteScanline(t, row.data(), y, 0) == 1;
    }
    // Closing writes the directory: a failure there is a failed write too.
    ok = TIFFFlush(t) == 1 && ok;
    return ok;
}
