#pragma once

#include <cstdint>
#include <new>

// The one pixel-count cap of the image library. Every buffer whose size comes
// from outside (files, streams, payloads, constructor arguments) is checked
// against it, with the size computed in 64 bits, before anything is allocated.
inline constexpr std::int64_t sxMaxImagePixels = std::int64_t(1) << 28; // e.g. 16384 x 16384

// True when width x height is a size the library will allocate: both sides
// non-negative and the pixel count within the cap.
constexpr bool sxIsAcceptableImageSize(std::int64_t width, std::int64_t height) noexcept
{
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    return width <= sxMaxImagePixels && height <= sxMaxImagePixels / width;
}

// The pixel count of an acceptable size; throws std::bad_array_new_length
// (a std::bad_alloc) for a negative or oversized one, as a failed allocation.
inline std::int64_t sxCheckedPixelCount(std::int64_t width, std::int64_t height)
{
    if (!sxIsAcceptableImageSize(width, height))
        throw std::bad_array_new_length();
    return width * height;
}

// Truncates a float coordinate toward zero into a range where later integer
// arithmetic cannot overflow; NaN gives 0. Coordinates that far out lie
// outside every acceptable image anyway.
inline int sxTruncCoordinate(float v) noexcept
{
    constexpr float limit = 1.0e9f;
    if (!(v == v))
        return 0;
    if (v > limit)
        return static_cast<int>(limit);
    if (v < -limit)
        return -static_cast<int>(limit);
    return static_cast<int>(v);
}
