#pragma once

// A bevel profile: turns the soft edge level of a mask pixel into a new level.
// The mask operations call map with the pixel's level as a fraction 0..1, its
// column and row, and a scale of 1; they expect a level in 0..1 back. The base
// profile returns the level unchanged; derived profiles give straight rises,
// bevels or torn edges.
class SxBevelCallback
{
public:
    SxBevelCallback() noexcept = default;
    virtual ~SxBevelCallback();

    virtual float map(float value, float x, float y, float scale);
};
