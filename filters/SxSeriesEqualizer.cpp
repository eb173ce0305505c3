#include "filters/SxSeriesEqualizer.h"

#include "image/SxImageRgbaBytes.h"

void applyLocalHistogramEqualization(SxImageRgbaBytes&, const SxImageRgbaBytes&, float, float, float, float, float)
{
}
