// PNG photos through libpng, straight alpha, with the resolution in pHYs.
#include <cmath>
#include <csetjmp>
#include <vector>

#include <png.h>

#include "app/SxPhotoEncoders.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
struct PngFileWriter
{
    juce::FileOutputStream* out = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PngFileWriter()
    {
        if (png != nullptr)
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
};

void writeToStream(png_structp png, png_bytep data, png_size_t count)
{
    auto* writer = static_cast<PngFileWriter*>(png_get_io_ptr(png));
    if (!writer->out->write(data, count))
        png_error(png, "write failed");
}

void flushStream(png_structp png)
{
    static_cast<PngFileWriter*>(png_get_io_ptr(png))->out->flush();
}

void stopOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

png_uint_32 dotsPerMetre(double dotsPerInch)
{
    if (!(dotsPerInch > 0.0) || dotsPerInch > 1.0e6)
        return 0;
    return static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
}

// Holds no objects with destructors: libpng long-jumps back into it.
bool encodeRows(PngFileWriter& w, int width, int height, png_bytep* rows, SxPhotoResolution resolution)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w, writeToStream, flushStream);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 ppmX = dotsPerMetre(resolution.x), ppmY = dotsPerMetre(resolution.y);
    if (ppmX > 0 && ppmY > 0)
        png_set_pHYs(w.png, w.info, ppmX, ppmY, PNG_RESOLUTION_METER);
    png_write_info(w.png, w.info);
    png_set_swap_alpha(w.png); // memory order alpha, red, green, blue
    png_write_image(w.png, rows);
    png_write_end(w.png, w.info);
    return true;
}
} // namespace

bool writePngPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution)
{
    if (image.getData() == nullptr || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    if (!file.deleteFile())
        return false;
    juce::FileOutputStream out(file, 16384);
    if (out.failedToOpen())
        return false;

    PngFileWriter w;
    w.out = &out;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
    if (w.png == nullptr)
        return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr)
        return false;

    std::vector<png_bytep> rows(static_cast<size_t>(image.getHeight()));
    for (int y = 0; y < image.getHeight(); ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.getRowPointer(y));
    if (!encodeRows(w, image.getWidth(), image.getHeight(), rows.data(), resolution))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}
