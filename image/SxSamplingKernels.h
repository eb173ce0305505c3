#pragma once

#include <cmath>
#include <cstdint>

// Keys cubic convolution kernel with a = -0.5 (no cut-off at 2: callers never
// pass arguments beyond it).
inline float cubicConvolutionWeight(float s) noexcept
{
    const float t = std::fabs(s);
    if (t < 1.0f)
        return 1.5f * t * t * t - 2.5f * t * t + 1.0f;
    return -0.5f * t * t * t + 2.5f * t * t - 4.0f * t + 2.0f;
}

// Rounds a sampled channel, (int)(v + 0.5), clamped to 0..255; NaN gives 0.
inline std::uint8_t roundSampleToByte(float v) noexcept
{
    const float r = v + 0.5f;
    if (!(r > 0.0f))
        return 0;
    if (r >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(static_cast<int>(r));
}

// Clamps a sampling coordinate into [0, last]; NaN gives 0.
inline float clampSampleCoordinate(float v, int last) noexcept
{
    if (!(v > 0.0f))
        return 0.0f;
    const auto limit = static_cast<float>(last);
    return v > limit ? limit : v;
}
