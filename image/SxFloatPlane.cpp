/*
 * Allocates, copies and fills planes of floats stored row by row without padding. Both sizing
 * constructors check the pixel count before allocating and then mark the memory as owned, which is
 * what makes the destructor free it. The copying and filling methods never resize a plane: they
 * work on the values both sides hold, or do nothing.
 */
#include "image/SxFloatPlane.h"

#include <algorithm>
#include <cstring>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxPixelMemory.h"

SxFloatPlane::SxFloatPlane(int w, int h)
{
    const auto count = sxCheckedPixelCount(w, h);
    data = static_cast<float*>(sxAllocatePixelMemory(static_cast<size_t>(count) * sizeof(float), true));
    width = w;
    height = h;
    ownsData = true;
}

SxFloatPlane::SxFloatPlane(const SxFloatPlane& other)
{
    const auto count = sxCheckedPixelCount(other.width, other.height);
    // Zeroed memory is requested only when other has no values, since otherwise the copy below
    // overwrites every float.
    data = static_cast<float*>(sxAllocatePixelMemory(static_cast<size_t>(count) * sizeof(float), other.data == nullptr));
    width = other.width;
    height = other.height;
    ownsData = true;
    if (count > 0 && other.data != nullptr)
        std::memcpy(data, other.data, static_cast<size_t>(count) * sizeof(float));
}

SxFloatPlane::~SxFloatPlane()
{
    if (ownsData)
        sxFreePixelMemory(data);
    data = nullptr;
}

SxStrokePoint SxFloatPlane::getRange() const noexcept
{
    // The seeds limit the result: lowest cannot exceed 65535 and highest cannot fall below -65535,
    // whatever the plane holds.
    float lowest = 65535.0f, highest = -65535.0f;
    if (data != nullptr)
    {
        const long count = static_cast<long>(width) * height;
        for (long i = 0; i < count; ++i)
        {
            lowest = std::min(lowest, data[i]);
            highest = std::max(highest, data[i]);
        }
    }
    return {lowest, highest};
}

void SxFloatPlane::copyAllFrom(const SxFloatPlane& source) noexcept
{
    if (source.width != width || source.height != height || data == nullptr || source.data == nullptr)
        return;
    std::memcpy(data, source.data, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(float));
}

void SxFloatPlane::copyRegionFrom(const SxFloatPlane& source, const SxFloatRect& rect, SxStrokePoint dest) noexcept
{
    if (data == nullptr || source.data == nullptr)
        return;
    // Destination column = source column + dx, and likewise for rows. With rect.left 10 and dest.x
    // 4, dx is -6, so column 4 reads source column 10.
    const int dx = static_cast<int>(dest.x - rect.left);
    const int dy = static_cast<int>(dest.y - rect.top);
    // The dx bound keeps the source column from going below 0, and the source.width bound in
    // lastCol keeps it inside the row. With dx -6, rect.right 19 and a source 15 wide, lastCol is
    // at most 8, which reads source column 14.
    const int firstCol = std::max(std::max(static_cast<int>(dest.x), 0), dx);
    const int lastCol = std::min(std::min(static_cast<int>(static_cast<float>(dx) + rect.right), width - 1),
                                 source.width + dx - 1);
    const int firstRow = std::max(std::max(static_cast<int>(dest.y), 0), dy);
    const int lastRow = std::min(std::min(static_cast<int>(static_cast<float>(dy) + rect.bottom), height - 1),
                                 source.height + dy - 1);
    if (source.width == width && source.height == height && firstCol == 0 && firstRow == 0 && lastCol == width - 1
        && lastRow == height - 1 && dest.x == 0.0f && dest.y == 0.0f)
    {
        copyAllFrom(source);
        return;
    }
    // This must come before the byte count: a negative span converted to size_t would become huge.
    // An empty row range needs no test, as the loop then does not run.
    if (firstCol > lastCol)
        return;
    const size_t rowBytes = static_cast<size_t>(lastCol - firstCol + 1) * sizeof(float);
    for (int r = firstRow; r <= lastRow; ++r)
        std::memcpy(data + firstCol + static_cast<long>(r) * width,
                    source.data + (firstCol - dx) + static_cast<long>(r - dy) * source.width, rowBytes);
}

void SxFloatPlane::setFromAlpha(const SxImageAlphaByte& alpha) noexcept
{
    if (data == nullptr || alpha.getData() == nullptr)
        return;
    const int w = std::min(width, alpha.getWidth());
    const int h = std::min(height, alpha.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* in = alpha.getRowPointer(y);
        float* out = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<float>(in[x]) / 255.0f;
    }
}
