#pragma once

#include <cstdint>

// Small numeric helpers of the image operations.

// Truncates toward zero into lo..hi; NaN gives lo. Safe for any float, so
// arguments from outside never reach an out-of-range conversion.
constexpr int sxTruncClamped(double v, int lo, int hi) noexcept
{
    if (!(v > static_cast<double>(lo)))
        return lo;
    if (!(v < static_cast<double>(hi)))
        return hi;
    return static_cast<int>(v);
}

// Truncates toward zero within the range of a coordinate (about +-2^30).
constexpr int sxTruncCoordinate(double v) noexcept
{
    return sxTruncClamped(v, -(1 << 30), 1 << 30);
}

// Truncates toward zero and clamps into a byte.
constexpr std::uint8_t sxTruncByte(double v) noexcept
{
    return static_cast<std::uint8_t>(sxTruncClamped(v, 0, 255));
}

constexpr std::uint8_t sxClampByte(int v) noexcept
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The running-sum radius of a blur: trunc(radius + 0.5), at most limit (a
// window wider than the image gives the same result as one just as wide).
constexpr int sxBoxRadius(float radius, int limit) noexcept
{
    return sxTruncClamped(static_cast<double>(radius + 0.5f), -(1 << 30), limit);
}
