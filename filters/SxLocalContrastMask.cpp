#include "filters/SxLocalContrastMask.h"

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

void computeLocalContrastMask(const SxImageAlphaByte&, SxImageAlphaByte&, float, float, float) {}
void computeLocalContrastMaskFromRgba(const SxImageRgbaBytes&, SxImageAlphaByte&, float, float, float) {}
void computeLocalContrastRgba(const SxImageRgbaBytes&, SxImageRgbaBytes&, float, float, float) {}
