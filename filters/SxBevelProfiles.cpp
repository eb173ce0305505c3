#include "filters/SxBevelProfiles.h"

float SxBevelStraightSoft::map(float value, float, float, float)
{
    return value < 0.2f ? value / 0.2f : 1.0f;
}
