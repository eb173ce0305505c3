#pragma once

#include <cstdint>

// The fourth-order recursive approximation of the Gaussian (the causal and
// anti-causal sums of two damped cosine terms).
struct SxRecursiveGaussianCoefficients
{
    double causal[5] = {};
    double antiCausal[5] = {};
    double causalDenominators[5] = {};
    double antiCausalDenominators[5] = {};
    // The coefficients a pass uses where the signal is taken as constant
    // beyond its ends.
    double causalBoundary[5] = {};
    double antiCausalBoundary[5] = {};
};

void computeRecursiveGaussianCoefficients(double* causal, double* antiCausal, double* causalDenominators,
                                          double* antiCausalDenominators, double* causalBoundary,
                                          double* antiCausalBoundary, double sigma);
// Stores trunc(clamp(causal[k] + antiCausal[k], 0, 255)) at destination + k * stride.
void storeRecursiveGaussianLine(const double* causal, const double* antiCausal, uint8_t* destination, int stride,
                                int count);
