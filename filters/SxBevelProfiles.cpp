/*
 * Turns the level of a soft edge into the level of the finished edge, pixel by pixel. The straight
 * profiles use the level alone, while the torn ones compare it with noise at the pixel's position.
 */
#include "filters/SxBevelProfiles.h"

#include <cmath>

float SxBevelStraight::map(float value, float, float, float)
{
    if (std::isnan(value))
        return 1.0f;
    return value > 0.0f ? 1.0f : 0.0f;
}

float SxBevelStraightSoft::map(float value, float, float, float)
{
    // A level of 0.1 gives 0.5, and both branches meet at 1 for 0.2.
    return value < 0.2f ? value / 0.2f : 1.0f;
}

namespace
{
float sampleRipNoise(const SxFractalNoise& noise, float noiseScale, float x, float y, float scale) noexcept
{
    const float cell = noiseScale * 12.0f;
    // Dividing by scale ties the tears to the picture and not to the pixels: x = 240 at scale 2
    // samples the same place as x = 120 at scale 1.
    return noise.sample(x / scale / cell + 100.0f, y / scale / cell + 100.0f);
}
} // namespace

float SxBevelRipInside::map(float value, float x, float y, float scale)
{
    if (value >= 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    return value > sampleRipNoise(noise, noiseScale, x, y, scale) ? 1.0f : 0.0f;
}

float SxBevelRipOutside::map(float value, float x, float y, float scale)
{
    if (value >= 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    return value >= sampleRipNoise(noise, noiseScale, x, y, scale) ? 1.0f : 0.0f;
}
