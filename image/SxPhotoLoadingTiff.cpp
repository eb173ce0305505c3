// TIFF photos through libtiff's RGBA reader.
#include <cstdint>
#include <memory>
#include <new>

#include <tiffio.h>

#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "platform/SxOsPath.h"

namespace
{
// libtiff's messages would go to the standard error stream; a photo that
// cannot be read is reported by the null result alone.
int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct TiffRasterFree
{
    void operator()(std::uint32_t* raster) const { _TIFFfree(raster); }
};

TIFF* openTiff(const juce::File& file)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    // libtiff's own buffers (strips, tiles) stay within what a capped image needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(sxMaxImagePixels) * 4);
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFF* tiff = TIFFOpenExt(SxOsPath::toBytes(file.getFullPathName()).c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// libtiff's RGBA raster holds premultiplied colour: undo it, rounded, so that
// semi-transparent pixels keep their colour.
std::uint8_t unpremultipliedRounded(std::uint32_t c, std::uint32_t a) noexcept
{
    const std::uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}
} // namespace

SxImageRgbaBytes* loadTiffFile(const juce::File& file, SxPhotoProblem* problem)
{
    SxPhotoProblem ignored;
    SxPhotoProblem& why = problem != nullptr ? *problem : ignored;
    why = {};
    if (SxOsPath::getKind(file) != SxOsPath::Kind::file)
    {
        why.kind = SxPhotoProblem::notFound;
        return nullptr;
    }

    std::unique_ptr<TIFF, TiffCloser> tiff(openTiff(file));
    if (tiff == nullptr)
    {
        // libtiff opens every file that starts like a TIFF: the others are
        // some other kind of file.
        const SxOsPath::MappedFile mapped(file);
        const char* start = static_cast<const char*>(mapped.getData());
        const bool tiffSignature = start != nullptr && mapped.getSize() >= 4 &&
                                   ((start[0] == 'I' && start[1] == 'I') || (start[0] == 'M' && start[1] == 'M'));
        why.kind = tiffSignature ? SxPhotoProblem::damaged : SxPhotoProblem::unsupported;
        return nullptr;
    }

    why.kind = SxPhotoProblem::damaged;
    std::uint32_t width = 0, length = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &length) != 1)
        return nullptr;
    // The raster's byte count is computed in 64 bits and capped before
    // anything is allocated: width x length x 4 overflows 32 bits for large
    // headers, and libtiff would then write past a short buffer.
    if (width == 0 || length == 0)
        return nullptr;
    why.width = width;
    why.height = length;
    if (!sxIsAcceptableImageSize(width, length))
    {
        why.kind = SxPhotoProblem::tooLarge;
        return nullptr;
    }
    char message[1024] = {};
    if (TIFFRGBAImageOK(tiff.get(), message) == 0)
    {
        why.kind = SxPhotoProblem::unsupported;
        return nullptr;
    }
    const auto pixelCount = static_cast<std::int64_t>(width) * static_cast<std::int64_t>(length);

    std::unique_ptr<std::uint32_t, TiffRasterFree> raster(
        static_cast<std::uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(pixelCount) * 4)));
    if (raster == nullptr)
    {
        why.kind = SxPhotoProblem::outOfMemory;
        return nullptr;
    }
    if (TIFFReadRGBAImage(tiff.get(), width, length, raster.get(), 0) == 0)
        return nullptr;

    try
    {
        auto image = std::make_unique<SxImageRgbaBytes>(static_cast<int>(width), static_cast<int>(length));
        // The raster is bottom-up.
        for (std::uint32_t i = 0; i < length; ++i)
        {
            const std::uint32_t* in = raster.get() + static_cast<std::size_t>(length - 1 - i) * width;
            SxRgbaPixel* out = image->getData() + static_cast<std::size_t>(i) * width;
            for (std::uint32_t x = 0; x < width; ++x)
            {
                const std::uint32_t v = in[x];
                const std::uint32_t a = TIFFGetA(v);
                if (a == 0)
                    out[x] = SxRgbaPixel{};
                else if (a == 255)
                    out[x] = SxRgbaPixel{255, std::uint8_t(TIFFGetR(v)), std::uint8_t(TIFFGetG(v)),
                                         std::uint8_t(TIFFGetB(v))};
                else
                    out[x] = SxRgbaPixel{std::uint8_t(a), unpremultipliedRounded(TIFFGetR(v), a),
                                         unpremultipliedRounded(TIFFGetG(v), a), unpremultipliedRounded(TIFFGetB(v), a)};
            }
        }
        why = {};
        return image.release();
    }
    catch (const std::bad_alloc&)
    {
        why.kind = SxPhotoProblem::outOfMemory;
        return nullptr;
    }
}
