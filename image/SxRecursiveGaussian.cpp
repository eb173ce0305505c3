#include "image/SxRecursiveGaussian.h"

void computeRecursiveGaussianCoefficients(double*, double*, double*, double*, double*, double*, double) {}

void storeRecursiveGaussianLine(const double*, const double*, uint8_t*, int, int) {}
