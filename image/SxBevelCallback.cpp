/*
 * Defines the identity profile: position and scale have no effect.
 */
#include "image/SxBevelCallback.h"

SxBevelCallback::~SxBevelCallback() = default;

float SxBevelCallback::map(float value, float, float, float)
{
    return value;
}
