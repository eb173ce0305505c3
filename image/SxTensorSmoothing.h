#pragma once

#include "image/SxCImgBridge.h"

class SxImageAlphaByte;
class SxTensorField;

// Streamline smoothing of a planar image in place (the colour images use it
// through SxImageRgbaBytes::smoothAnisotropic). For each direction, starting
// at directionStep / 2 of the remainder of 360 by the step, every pixel takes
// the mean of the values met when walking from it along the field-rotated
// direction, in steps of step, for a length of sqrt(2 * amplitude) x
// lengthFactor (x mask / 255 with a mask); the means of all directions are
// averaged. The field may have any size; image positions read it by the ratio
// of the sizes. A pixel whose streamline has no length keeps its value.
void smoothAlongStreamlines(SxCImgBytes& image, const SxTensorField& field, float amplitude, float step,
                            float directionStep, float lengthFactor, const SxImageAlphaByte* mask = nullptr);
