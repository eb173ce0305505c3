// Moves pixels between interleaved images and planar CImg containers, as bytes or as floats in
// 0..1. The colour functions go through two templates, one per direction, which take the value
// conversion as a function; the alpha functions copy or convert row by row themselves. Copies out
// of a container leave the image as it was when the container has too few planes. The display
// macro must stand before the CImg include, because the library reads it there to leave out its
// window code.
#define cimg_display 0
#include <CImg.h>

#include "image/SxCImgBridge.h"

#include <algorithm>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
// Bounds the columns of a copy by the narrower side, so neither buffer is overrun. A container 60
// wide copied into an image 80 wide leaves columns 60 to 79 as they were.
template <typename T>
int commonWidth(const cimg_library::CImg<T>& c, int w) noexcept
{
    return std::min(static_cast<int>(c.width()), w);
}

template <typename T>
int commonHeight(const cimg_library::CImg<T>& c, int h) noexcept
{
    return std::min(static_cast<int>(c.height()), h);
}

// Views the row as whole pixels, so an index counts pixels rather than bytes.
const SxRgbaPixel* rowOf(const SxImageRgbaBytes& image, int y) noexcept
{
    return reinterpret_cast<const SxRgbaPixel*>(image.getRowPointer(y));
}

SxRgbaPixel* rowOf(SxImageRgbaBytes& image, int y) noexcept
{
    return reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
}

// Red, green and blue of image into three planes of T, each value through convert.
template <typename T, typename Convert>
cimg_library::CImg<T> rgbaToPlanes(const SxImageRgbaBytes& image, Convert convert)
{
    cimg_library::CImg<T> out(image.getWidth(), image.getHeight(), 1, 3);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const SxRgbaPixel* in = rowOf(image, y);
        T* r = out.data(0, y, 0, 0);
        T* g = out.data(0, y, 0, 1);
        T* b = out.data(0, y, 0, 2);
        for (int x = 0; x < image.getWidth(); ++x)
        {
            r[x] = convert(in[x].red);
            g[x] = convert(in[x].green);
            b[x] = convert(in[x].blue);
        }
    }
    return out;
}

// The first three planes of source, each value through convert, into red,
// green and blue of the common area; alpha becomes 255 when opaque.
template <typename T, typename Convert>
void planesToRgba(const cimg_library::CImg<T>& source, SxImageRgbaBytes& image, bool opaque, Convert convert) noexcept
{
    // Three planes are read below; a container with fewer has no data at the later offsets, so the
    // image stays untouched.
    if (source.spectrum() < 3)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* o = rowOf(image, y);
        const T* r = source.data(0, y, 0, 0);
        const T* g = source.data(0, y, 0, 1);
        const T* b = source.data(0, y, 0, 2);
        for (int x = 0; x < w; ++x)
        {
            o[x].red = convert(r[x]);
            o[x].green = convert(g[x]);
            o[x].blue = convert(b[x]);
            // Without opaque the alpha byte is not written, so the image keeps its own
            // transparency through a filter.
            if (opaque)
                o[x].alpha = 255;
        }
    }
}

// Identity conversion, which lets the byte copies share the templates with the float ones.
std::uint8_t sameByte(std::uint8_t v) noexcept
{
    return v;
}

float unitFromByte(std::uint8_t v) noexcept
{
    return v / 255.0f;
}

// Truncates instead of rounding: 0.5 gives 127.5 and so 127.
std::uint8_t byteFromUnit(float v) noexcept
{
    return sxTruncByte(v * 255.0f);
}
} // namespace

SxCImgBytes alphaToCImgBytes(const SxImageAlphaByte& image)
{
    SxCImgBytes out(image.getWidth(), image.getHeight(), 1, 1);
    for (int y = 0; y < image.getHeight(); ++y)
        std::copy_n(image.getRowPointer(y), image.getWidth(), out.data(0, y));
    return out;
}

void cimgBytesToAlpha(const SxCImgBytes& source, SxImageAlphaByte& image) noexcept
{
    // An empty container has no channel to read from.
    if (source.spectrum() < 1)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
    // Rows are copied one at a time because the two widths may differ, and with them the distance
    // between rows.
    for (int y = 0; y < h; ++y)
        std::copy_n(source.data(0, y), w, image.getRowPointer(y));
}

SxCImgFloats alphaToCImgFloat(const SxImageAlphaByte& image)
{
    SxCImgFloats out(image.getWidth(), image.getHeight(), 1, 1);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const std::uint8_t* in = image.getRowPointer(y);
        float* o = out.data(0, y);
        for (int x = 0; x < image.getWidth(); ++x)
            o[x] = in[x] / 255.0f;
    }
    return out;
}

void cimgFloatToAlpha(const SxCImgFloats& source, SxImageAlphaByte& image) noexcept
{
    if (source.spectrum() < 1)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const float* in = source.data(0, y);
        std::uint8_t* o = image.getRowPointer(y);
        for (int x = 0; x < w; ++x)
            o[x] = sxTruncByte(in[x] * 255.0f);
    }
}

SxCImgBytes rgbaToCImgBytes(const SxImageRgbaBytes& image)
{
    return rgbaToPlanes<unsigned char>(image, sameByte);
}

// The type of source picks T, so the same template serves bytes here and floats below.
void cimgBytesToRgba(const SxCImgBytes& source, SxImageRgbaBytes& image) noexcept
{
    planesToRgba(source, image, false, sameByte);
}

SxCImgFloats rgbaToCImgFloat(const SxImageRgbaBytes& image)
{
    return rgbaToPlanes<float>(image, unitFromByte);
}

void cimgFloatToRgbaOpaque(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept
{
    planesToRgba(source, image, true, byteFromUnit);
}

void cimgFloatToRgba(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept
{
    planesToRgba(source, image, false, byteFromUnit);
}
