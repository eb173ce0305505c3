/*
 * Prepares and finishes a blur that runs over a line twice, once forwards and once backwards.
 * Sigma is turned into the input and feedback weights of both passes plus the weights for the line
 * ends; once a caller has run the passes, their outputs are summed sample by sample into bytes.
 * Nothing is kept between calls.
 */
#include "image/SxRecursiveGaussian.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
// The published constants of the two damped cosine terms.
constexpr double termA0 = 1.6803, termA1 = 3.735, termB0 = 1.783, termW0 = 0.6318;
constexpr double termC0 = -0.6803, termC1 = -0.2598, termB1 = 1.723, termW1 = 1.997;
} // namespace

void computeRecursiveGaussianCoefficients(double* causal, double* antiCausal, double* causalDenominators,
                                          double* antiCausalDenominators, double* causalBoundary,
                                          double* antiCausalBoundary, double sigma)
{
    // Sigma must be above 0, as it divides every exponent and angle below.
    const double s = sigma;
    const double g = s * std::sqrt(2.0 * 3.14159265358979323846);
    const double A0 = termA0 / g, A1 = termA1 / g, C0 = termC0 / g, C1 = termC1 / g;
    const double cw0 = std::cos(termW0 / s), sw0 = std::sin(termW0 / s);
    const double cw1 = std::cos(termW1 / s), sw1 = std::sin(termW1 / s);
    // The decays as exponents: products of exponentials are taken as one
    // exponential of the summed exponents.
    const double x0 = -termB0 / s, x1 = -termB1 / s;
    const double e0 = std::exp(x0), e1 = std::exp(x1);

    double* n = causal;
    n[0] = A0 + C0;
    n[1] = e0 * (A1 * sw0 - (2.0 * C0 + A0) * cw0) + e1 * (C1 * sw1 - (2.0 * A0 + C0) * cw1);
    n[2] = 2.0 * std::exp(x0 + x1) * ((A0 + C0) * cw1 * cw0 - cw1 * A1 * sw0 - cw0 * C1 * sw1)
           + C0 * std::exp(2.0 * x0) + A0 * std::exp(2.0 * x1);
    n[3] = std::exp(x0 + 2.0 * x1) * (A1 * sw0 - A0 * cw0) + std::exp(2.0 * x0 + x1) * (C1 * sw1 - C0 * cw1);
    n[4] = 0.0;

    double* d = causalDenominators;
    // Index 0 would be the current output itself, so it holds 0 and D adds its weight of 1
    // separately.
    d[0] = 0.0;
    d[1] = -2.0 * e1 * cw1 - 2.0 * e0 * cw0;
    d[2] = 4.0 * cw1 * cw0 * std::exp(x0 + x1) + std::exp(2.0 * x1) + std::exp(2.0 * x0);
    d[3] = -2.0 * cw0 * std::exp(x0 + 2.0 * x1) - 2.0 * cw1 * std::exp(2.0 * x0 + x1);
    d[4] = std::exp(2.0 * x0 + 2.0 * x1);
    std::copy(d, d + 5, antiCausalDenominators);

    double* m = antiCausal;
    // The backward pass leaves out the current sample, whose weight n[0] the forward pass already
    // carries; otherwise it would count twice.
    m[0] = 0.0;
    for (int i = 1; i <= 4; ++i)
        m[i] = n[i] - d[i] * n[0];

    // A line taken as constant beyond its ends: the steady states of the two
    // passes for a unit signal are P and Q.
    const double D = 1.0 + d[1] + d[2] + d[3] + d[4];
    const double P = (n[0] + n[1] + n[2] + n[3] + n[4]) / D;
    const double Q = (m[1] + m[2] + m[3] + m[4]) / D;
    for (int i = 0; i <= 4; ++i)
    {
        // Scaled by the end sample, P x d[i] is the feedback that a pass already settled on that
        // sample would supply.
        causalBoundary[i] = P * d[i];
        antiCausalBoundary[i] = Q * d[i];
    }
}

void storeRecursiveGaussianLine(const double* causal, const double* antiCausal, uint8_t* destination, int stride,
                                int count)
{
    for (int k = 0; k < count; ++k)
    {
        const double sum = causal[k] + antiCausal[k];
        // Truncation gives 254 for 254.9, and a NaN sum fails the first test and stores 0.
        destination[static_cast<std::ptrdiff_t>(k) * stride] =
            sum > 0.0 ? (sum < 255.0 ? static_cast<uint8_t>(sum) : uint8_t(255)) : uint8_t(0);
    }
}
