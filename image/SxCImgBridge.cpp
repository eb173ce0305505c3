#define cimg_display 0
#include <CImg.h>

#include "image/SxCImgBridge.h"

#include <algorithm>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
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

const SxRgbaPixel* rowOf(const SxImageRgbaBytes& image, int y) noexcept
{
    return reinterpret_cast<const SxRgbaPixel*>(image.getRowPointer(y));
}

SxRgbaPixel* rowOf(SxImageRgbaBytes& image, int y) noexcept
{
    return reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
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
    if (source.spectrum() < 1)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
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
    SxCImgBytes out(image.getWidth(), image.getHeight(), 1, 3);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const SxRgbaPixel* in = rowOf(image, y);
        unsigned char* r = out.data(0, y, 0, 0);
        unsigned char* g = out.data(0, y, 0, 1);
        unsigned char* b = out.data(0, y, 0, 2);
        for (int x = 0; x < image.getWidth(); ++x)
        {
            r[x] = in[x].red;
            g[x] = in[x].green;
            b[x] = in[x].blue;
        }
    }
    return out;
}

void cimgBytesToRgba(const SxCImgBytes& source, SxImageRgbaBytes& image) noexcept
{
    if (source.spectrum() < 3)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* o = rowOf(image, y);
        const unsigned char* r = source.data(0, y, 0, 0);
        const unsigned char* g = source.data(0, y, 0, 1);
        const unsigned char* b = source.data(0, y, 0, 2);
        for (int x = 0; x < w; ++x)
        {
            o[x].red = r[x];
            o[x].green = g[x];
            o[x].blue = b[x];
        }
    }
}

SxCImgFloats rgbaToCImgFloat(const SxImageRgbaBytes& image)
{
    SxCImgFloats out(image.getWidth(), image.getHeight(), 1, 3);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const SxRgbaPixel* in = rowOf(image, y);
        float* r = out.data(0, y, 0, 0);
        float* g = out.data(0, y, 0, 1);
        float* b = out.data(0, y, 0, 2);
        for (int x = 0; x < image.getWidth(); ++x)
        {
            r[x] = in[x].red / 255.0f;
            g[x] = in[x].green / 255.0f;
            b[x] = in[x].blue / 255.0f;
        }
    }
    return out;
}

namespace
{
void floatsToRgba(const SxCImgFloats& source, SxImageRgbaBytes& image, bool opaque) noexcept
{
    if (source.spectrum() < 3)
        return;
    const int w = commonWidth(source, image.getWidth());
    const int h = commonHeight(source, image.getHeight());
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* o = rowOf(image, y);
        const float* r = source.data(0, y, 0, 0);
        const float* g = source.data(0, y, 0, 1);
        const float* b = source.data(0, y, 0, 2);
        for (int x = 0; x < w; ++x)
        {
            o[x].red = sxTruncByte(r[x] * 255.0f);
            o[x].green = sxTruncByte(g[x] * 255.0f);
            o[x].blue = sxTruncByte(b[x] * 255.0f);
            if (opaque)
                o[x].alpha = 255;
        }
    }
}
} // namespace

void cimgFloatToRgbaOpaque(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept
{
    floatsToRgba(source, image, true);
}

void cimgFloatToRgba(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept
{
    floatsToRgba(source, image, false);
}
