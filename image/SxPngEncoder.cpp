#include "image/SxPngEncoder.h"

#include <cmath>
#include <csetjmp>

#include <png.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The libpng state of one encode; the function that long-jumps back holds no
// objects with destructors.
struct PngWriter
{
    juce::OutputStream* out = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngWriter() = default;
    ~PngWriter()
    {
        if (png != nullptr)
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
};

void writeToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (!writer->out->write(data, count))
        png_error(png, "write failed");
}

void flushNothing(png_structp)
{
}

void silentError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void silentWarning(png_structp, png_const_charp)
{
}

// 0 (no chunk) for a missing or absurd resolution.
png_uint_32 dotsPerMetre(double dotsPerInch)
{
    if (!(dotsPerInch > 0.0) || dotsPerInch > 1.0e6)
        return 0;
    return static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
}

// rows[y] points at row y; colourType PNG_COLOR_TYPE_RGBA (rows of alpha,
// red, green, blue, swapped on writing) or PNG_COLOR_TYPE_GRAY.
bool encodeRows(PngWriter& w, int width, int height, int colourType, png_bytep* rows, png_uint_32 ppmX,
                png_uint_32 ppmY, const SxPngSpeed* speed)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w, writeToMemory, flushNothing);
    if (speed != nullptr)
    {
        png_set_compression_level(w.png, speed->compressionLevel);
        png_set_filter(w.png, PNG_FILTER_TYPE_BASE, speed->filters);
    }
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (ppmX > 0 && ppmY > 0)
        png_set_pHYs(w.png, w.info, ppmX, ppmY, PNG_RESOLUTION_METER);
    png_write_info(w.png, w.info);
    if (colourType == PNG_COLOR_TYPE_RGBA)
        png_set_swap_alpha(w.png); // memory order alpha, red, green, blue
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    return true;
}

template <typename RowOf>
bool encode(int width, int height, int colourType, RowOf rowOf, juce::OutputStream& out, double dpiX = 0.0,
            double dpiY = 0.0, const SxPngSpeed* speed = nullptr)
{
    if (width <= 0 || height <= 0)
        return false;
    PngWriter w;
    w.out = &out;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (w.png == nullptr)
        return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr)
        return false;

    juce::HeapBlock<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rowOf(y);
    return encodeRows(w, width, height, colourType, rows.get(), dotsPerMetre(dpiX), dotsPerMetre(dpiY), speed);
}

// As encode, into a memory block that changes only on success.
template <typename RowOf>
bool encodeToBlock(int width, int height, int colourType, RowOf rowOf, juce::MemoryBlock& out, double dpiX = 0.0,
                   double dpiY = 0.0)
{
    juce::MemoryOutputStream stream;
    if (!encode(width, height, colourType, rowOf, stream, dpiX, dpiY))
        return false;
    out = stream.getMemoryBlock();
    return true;
}
} // namespace

bool encodePng(const SxImageRgbaBytes& image, juce::MemoryBlock& out, double dotsPerInchX, double dotsPerInchY)
{
    if (image.getData() == nullptr)
        return false;
    auto& pixels = const_cast<SxImageRgbaBytes&>(image); // libpng takes non-const rows; it only reads them
    return encodeToBlock(image.getWidth(), image.getHeight(), PNG_COLOR_TYPE_RGBA,
                         [&pixels](int y) { return static_cast<png_bytep>(pixels.getRowPointer(y)); }, out,
                         dotsPerInchX, dotsPerInchY);
}

bool encodePngToStream(const SxImageRgbaBytes& image, juce::OutputStream& out, double dotsPerInchX,
                       double dotsPerInchY, const SxPngSpeed& speed)
{
    if (image.getData() == nullptr)
        return false;
    auto& pixels = const_cast<SxImageRgbaBytes&>(image); // libpng takes non-const rows; it only reads them
    return encode(image.getWidth(), image.getHeight(), PNG_COLOR_TYPE_RGBA,
                  [&pixels](int y) { return static_cast<png_bytep>(pixels.getRowPointer(y)); }, out, dotsPerInchX,
                  dotsPerInchY, &speed);
}

bool encodeGreyPng(const SxImageAlphaByte& image, juce::MemoryBlock& out)
{
    if (image.getData() == nullptr)
        return false;
    auto& values = const_cast<SxImageAlphaByte&>(image);
    return encodeToBlock(image.getWidth(), image.getHeight(), PNG_COLOR_TYPE_GRAY,
                  [&values](int y) { return static_cast<png_bytep>(values.getRowPointer(y)); }, out);
}
