#include "image/SxFloatPlane.h"

#include <algorithm>
#include <cstring>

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
