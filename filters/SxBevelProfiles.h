#pragma once

#include "image/SxBevelCallback.h"
#include "image/SxNoise.h"

// A hard edge: full wherever the soft edge has begun (a level that is not a
// number counts as full).
class SxBevelStraight : public SxBevelCallback
{
public:
    float map(float value, float x, float y, float scale) override;
};

// A bevel that rises straight over the first fifth of the soft edge and is
// flat beyond it.
class SxBevelStraightSoft : public SxBevelCallback
{
public:
    float map(float value, float x, float y, float scale) override;
};

// Torn edges: the soft edge cut hard where its level passes fractal noise
// sampled at the pixel (cells of noiseScale x 12 pixels at scale 1), so the
// rim frays. Full and empty levels stay as they are without sampling.
class SxBevelRipInside : public SxBevelCallback
{
public:
    float map(float value, float x, float y, float scale) override;

    SxFractalNoise noise;
    float noiseScale = 1.0f;
};

// As SxBevelRipInside, but a level equal to the noise counts as full.
class SxBevelRipOutside : public SxBevelCallback
{
public:
    float map(float value, float x, float y, float scale) override;

    SxFractalNoise noise;
    float noiseScale = 1.0f;
};
