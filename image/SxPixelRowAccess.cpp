// Single pixels, rows and columns of the images moved to and from a caller's
// buffer, and two single-pixel writers.

#include <cstring>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelHelpers.h"
#include "image/SxPixelMath.h"

// Fixes the caller's byte order as alpha, red, green, blue; getColumnBytes builds its columns from
// this.
void SxImageRgbaBytes::getPixelBytes(std::uint8_t* out, int x, int y) const noexcept
{
    const SxRgbaPixel p = getPixel(x, y);
    out[0] = p.alpha;
    out[1] = p.red;
    out[2] = p.green;
    out[3] = p.blue;
}

void SxImageRgbaBytes::setPixelBytes(const std::uint8_t* in, int x, int y) noexcept
{
    setPixel(SxRgbaPixel{in[0], in[1], in[2], in[3]}, x, y);
}

// Copies the row as one block: in must hold width * 4 bytes and not overlap the image, and y is
// not checked here.
void SxImageRgbaBytes::setRow(const std::uint8_t* in, int y) noexcept
{
    std::memcpy(getRowPointer(y), in, static_cast<size_t>(width) * 4);
}

void SxImageRgbaBytes::getRow(std::uint8_t* out, int y) const noexcept
{
    std::memcpy(out, getRowPointer(y), static_cast<size_t>(width) * 4);
}

void SxImageRgbaBytes::getColumn(std::uint32_t* out, int x) const noexcept
{
    for (int i = 0; i < height; ++i)
        out[i] = getPixel(x, i).toWord();
}

void SxImageRgbaBytes::setColumn(const std::uint32_t* in, int x) noexcept
{
    for (int i = 0; i < height; ++i)
        setPixel(SxRgbaPixel::fromWord(in[i]), x, i);
}

void SxImageRgbaBytes::getColumnBytes(std::uint8_t* out, int x) const noexcept
{
    // The column is packed without gaps, so row 3 lands in bytes 12 to 15 and out needs height * 4
    // bytes.
    for (int i = 0; i < height; ++i)
        getPixelBytes(out + i * 4, x, i);
}

void SxImageRgbaBytes::setColumnBytes(const std::uint8_t* in, int x) noexcept
{
    for (int i = 0; i < height; ++i)
        setPixelBytes(in + i * 4, x, i);
}

void SxImageAlphaByte::setRow(const std::uint8_t* in, int y) noexcept
{
    std::memcpy(getRowPointer(y), in, static_cast<size_t>(width));
}

void SxImageAlphaByte::getRow(std::uint8_t* out, int y) const noexcept
{
    std::memcpy(out, getRowPointer(y), static_cast<size_t>(width));
}

void plotAlphaPixel(SxImageAlphaByte* image, std::uint8_t value, int x, int y, int skip) noexcept
{
    // The null test must come first, since the bounds tests read the image's size.
    if (image == nullptr || skip == 255 || x < 0 || x >= image->getWidth() || y < 0 || y >= image->getHeight())
        return;
    image->setValue(x, y, value);
}

void blendPremultipliedPixel(std::uint8_t* d, std::uint32_t colour) noexcept
{
    const int a = static_cast<int>(colour & 0xff);
    // Besides saving work, this keeps outA above 0 for the division below.
    if (a == 0)
        return;
    // At full alpha, premultiplied and plain colours are equal, so the bytes are copied unchanged,
    // lowest first.
    if (a == 255)
    {
        for (int i = 0; i < 4; ++i)
            d[i] = static_cast<std::uint8_t>(colour >> (8 * i));
        return;
    }
    // c is the share of the destination's alpha that still shows through.
    const int c = divideBy255((255 - a) * d[0]);
    const int outA = a + c;
    d[0] = static_cast<std::uint8_t>(outA);
    const float inv = static_cast<float>(1.0 / outA);
    // Multiplying component by 255 puts it on the scale of c * d[i]; dividing by outA then removes
    // the premultiplication. With a 128, component 64 and an opaque destination of 100, c is 127
    // and (16320 + 12700) / 255 truncates to 113.
    for (int i = 1; i <= 3; ++i)
    {
        const int component = static_cast<int>((colour >> (8 * i)) & 0xff);
        d[i] = sxTruncByte(static_cast<float>(component * 255 + c * d[i]) * inv);
    }
}
