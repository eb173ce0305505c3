// Copies of GPU read-back buffers into an image, tile by tile.
#include "image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>

// The buffer holds the whole tile, margins included, and just the part inside the margins is
// copied. With left 100, right 163 and side margins of 4, columns 104 to 159 are written, 224
// bytes a row.
void SxImageRgbaBytes::copyTileInteriorFrom(const std::uint8_t* buffer, int stride, const SxFloatRect& rect,
                                            const SxFloatRect& margins) noexcept
{
    if (buffer == nullptr || data == nullptr)
        return;
    const int x0 = static_cast<int>(rect.left + margins.left);
    const int x1 = static_cast<int>(rect.right - margins.right);
    const int y0 = static_cast<int>(rect.top + margins.top);
    const int y1 = static_cast<int>(rect.bottom - margins.bottom);
    const int marginTop = static_cast<int>(margins.top), marginLeft = static_cast<int>(margins.left);
    // A tile reaching past either side is dropped whole, while rows outside the image are merely
    // left out by the loop below.
    if (x0 < 0 || x1 >= width || x0 > x1)
        return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0 + 1) * 4;
    for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
    {
        // Counting from y0 keeps buffer and image rows paired when the top is cut: with y0 -2 and
        // a top margin of 4, image row 0 reads buffer row 6.
        const std::uint8_t* from = buffer + static_cast<std::ptrdiff_t>(marginTop - y0 + y) * stride + marginLeft * 4;
        std::memcpy(getRowPointer(y) + static_cast<size_t>(x0) * 4, from, rowBytes);
    }
}

void SxImageRgbaBytes::copyRowsFromBuffer(const std::uint8_t* buffer, int stride) noexcept
{
    copyRowRangeFromBuffer(buffer, stride, 0, height - 1);
}

// Buffer row y belongs to image row y, so the buffer must start at image row 0 even when first is
// larger.
void SxImageRgbaBytes::copyRowRangeFromBuffer(const std::uint8_t* buffer, int stride, int first, int last) noexcept
{
    if (buffer == nullptr || data == nullptr)
        return;
    for (int y = std::max(first, 0); y <= std::min(last, height - 1); ++y)
        std::memcpy(getRowPointer(y), buffer + static_cast<std::ptrdiff_t>(y) * stride, static_cast<size_t>(width) * 4);
}

void SxImageRgbaBytes::copyRectFromBuffer(const std::uint8_t* buffer, int stride, const SxFloatRect& rect) noexcept
{
    if (buffer == nullptr || data == nullptr)
        return;
    const int left = static_cast<int>(rect.left), right = static_cast<int>(rect.right);
    const int top = static_cast<int>(rect.top), bottom = static_cast<int>(rect.bottom);
    if (left < 0 || right >= width || left > right)
        return;
    const size_t rowBytes = static_cast<size_t>(right - left + 1) * 4;
    // Here the buffer starts at the rectangle's own corner. Skipped rows still count: with top -2,
    // image row 0 reads buffer row 2.
    for (int y = top; y <= bottom; ++y)
        if (y >= 0 && y < height)
            std::memcpy(getRowPointer(y) + static_cast<size_t>(left) * 4,
                        buffer + static_cast<std::ptrdiff_t>(y - top) * stride, rowBytes);
}
