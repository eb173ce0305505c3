#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "foundation/SxGeometry.h"

// Whole-buffer operations that the image classes share. A buffer is
// width x height pixels of one type, row by row with no padding.

// Copies the area two buffers share: one block when the sizes match,
// otherwise row by row over the common width and height.
template <typename Pixel>
void sxCopySharedArea(Pixel* destination, int width, int height, const Pixel* source, int sourceWidth,
                      int sourceHeight) noexcept
{
    if (sourceWidth == width && sourceHeight == height)
    {
        std::memcpy(destination, source,
                    static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(Pixel));
        return;
    }
    const int w = std::min(width, sourceWidth);
    const int h = std::min(height, sourceHeight);
    for (int y = 0; y < h; ++y)
        std::memcpy(destination + static_cast<std::ptrdiff_t>(y) * width,
                    source + static_cast<std::ptrdiff_t>(y) * sourceWidth,
                    static_cast<size_t>(w) * sizeof(Pixel));
}

// Inclusive bounds of the pixels for which passes(pixel) holds, or
// (width, height, 0, 0) when there are none (a null buffer has none).
template <typename Pixel, typename Passes>
SxFloatRect sxBoundsWhere(const Pixel* pixels, int width, int height, Passes passes) noexcept
{
    int minX = width, minY = height, maxX = -1, maxY = -1;
    if (pixels != nullptr)
    {
        for (int y = 0; y < height; ++y)
        {
            const Pixel* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width; ++x)
            {
                if (passes(row[x]))
                {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = y;
                }
            }
        }
    }
    if (maxX < 0)
        return {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX),
            static_cast<float>(maxY)};
}
