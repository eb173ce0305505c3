#pragma once

#include "image/SxBevelCallback.h"

// A bevel that rises straight over the first fifth of the soft edge and is
// flat beyond it.
class SxBevelStraightSoft : public SxBevelCallback
{
public:
    float map(float value, float x, float y, float scale) override;
};
