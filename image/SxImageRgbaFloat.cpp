#include "image/SxImageRgbaFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/SxImageLimits.h"
#include "image/SxPixelBuffers.h"

SxImageRgbaFloat::SxImageRgbaFloat(int w, int h)
{
    const auto count = sxCheckedPixelCount(w, h);
    if (count > 0)
        data = new SxRgbaFloatPixel[static_cast<size_t>(count)]();
    width = w;
    height = h;
    ownsData = true;
}

SxImageRgbaFloat::SxImageRgbaFloat(const SxImageRgbaFloat* source)
    : SxImageRgbaFloat(source->width, source->height)
{
    copyPixelsFrom(source);
}

SxImageRgbaFloat::~SxImageRgbaFloat()
{
    if (ownsData)
        delete[] data;
}

SxImageRgbaFloat* SxImageRgbaFloat::clone() const
{
    return new SxImageRgbaFloat(this);
}

void SxImageRgbaFloat::copyPixelsFrom(const SxImageRgbaFloat* source) noexcept
{
    if (source == nullptr || source == this || data == nullptr || source->data == nullptr)
        return;
    sxCopySharedArea(data, width, height, source->data, source->width, source->height);
}

SxRgbaFloatPixel SxImageRgbaFloat::getPixel(int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    return data[x + static_cast<std::ptrdiff_t>(y) * width];
}

void SxImageRgbaFloat::getPixelIfInside(SxRgbaFloatPixel& out, int x, int y) const noexcept
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        out = data[x + static_cast<std::ptrdiff_t>(y) * width];
}

void SxImageRgbaFloat::clear() noexcept
{
    std::fill(data, data + static_cast<std::ptrdiff_t>(width) * height, SxRgbaFloatPixel{});
}

void SxImageRgbaFloat::copyRectRowsFrom(const SxImageRgbaFloat* source, const SxFloatRect& srcRect,
                                        const SxStrokePoint& dest) noexcept
{
    if (source == nullptr || data == nullptr || source->data == nullptr)
        return;
    // Columns from trunc(left) while x <= right, rows from trunc(top) while
    // y <= bottom, cut to the parts that lie in both images.
    int sx = sxTruncCoordinate(srcRect.left);
    int dx = sxTruncCoordinate(dest.x);
    int count = sxTruncCoordinate(std::floor(srcRect.right)) - sx + 1;
    const int shift = std::max(std::max(0, -sx), std::max(0, -dx));
    sx += shift;
    dx += shift;
    count -= shift;
    count = std::min({count, source->width - sx, width - dx});
    if (count <= 0)
        return;
    const int top = std::max(0, sxTruncCoordinate(srcRect.top));
    const int bottom = std::min(source->height - 1, sxTruncCoordinate(std::floor(srcRect.bottom)));
    // Rows of one image overlap only when source is this image: memmove keeps
    // each row right, and moving down the rows are visited bottom first so
    // that every source row is read before it is overwritten.
    const bool upward = source == this && dest.y > srcRect.top;
    for (int i = 0; i <= bottom - top; ++i)
    {
        const int y = upward ? bottom - i : top + i;
        const int ty = sxTruncCoordinate(static_cast<float>(y) - srcRect.top + dest.y);
        if (ty < 0 || ty >= height)
            continue;
        std::memmove(getRowPointer(ty) + dx, source->getRowPointer(y) + sx,
                     static_cast<size_t>(count) * sizeof(*data));
    }
}
