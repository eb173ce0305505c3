/*
 * Holds the memory handling and the two copying loops of a plane of 16-bit values. Both
 * constructors take zeroed memory from one helper and then fill it, and the destructor frees it.
 * The copying methods clip to the smaller width and height, so sizes may differ and values outside
 * the shared area stay as they were.
 */
#include "image/SxUShortPlane.h"

#include <algorithm>
#include <cstring>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"

namespace
{
std::uint16_t* allocateValues(int width, int height)
{
    const auto count = sxCheckedPixelCount(width, height);
    return new std::uint16_t[static_cast<size_t>(count)]();
}
} // namespace

SxUShortPlane::SxUShortPlane(const SxImageAlphaByte& alpha)
    : data(allocateValues(alpha.getWidth(), alpha.getHeight())), width(alpha.getWidth()), height(alpha.getHeight())
{
    setFromAlpha(alpha);
}

SxUShortPlane::SxUShortPlane(const SxUShortPlane& other)
    : data(allocateValues(other.width, other.height)), width(other.width), height(other.height)
{
    if (other.data != nullptr)
        std::memcpy(data, other.data, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(std::uint16_t));
}

SxUShortPlane::~SxUShortPlane()
{
    delete[] data;
}

void SxUShortPlane::setFromAlpha(const SxImageAlphaByte& alpha) noexcept
{
    const int w = std::min(width, alpha.getWidth());
    const int h = std::min(height, alpha.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* in = alpha.getRowPointer(y);
        std::uint16_t* out = data + static_cast<long>(y) * width;
        // A mask value of 128 becomes 33023; dividing by 256 gives 128 back.
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<std::uint16_t>(in[x] * 256 + 255);
    }
}

void SxUShortPlane::copyPixelsFrom(const SxUShortPlane& other) noexcept
{
    // memcpy must not be given overlapping ranges.
    if (&other == this)
        return;
    const int w = std::min(width, other.width);
    const int h = std::min(height, other.height);
    // Row by row, because different widths put the same y at different offsets.
    for (int y = 0; y < h; ++y)
        std::memcpy(data + static_cast<long>(y) * width, other.data + static_cast<long>(y) * other.width,
                    static_cast<size_t>(w) * sizeof(std::uint16_t));
}
