#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "image/SxRecursiveGaussian.h"

namespace
{
SxRecursiveGaussianCoefficients recursiveGaussianFor(double sigma)
{
    SxRecursiveGaussianCoefficients c;
    computeRecursiveGaussianCoefficients(c.causal, c.antiCausal, c.causalDenominators, c.antiCausalDenominators,
                                         c.causalBoundary, c.antiCausalBoundary, sigma);
    return c;
}
} // namespace

// The first numerator is the Gaussian's peak 1 / (s sqrt(2 pi)) for every
// sigma; both passes share their denominators; a constant signal keeps its
// level through both passes (their steady states add up to about 1); the
// boundary sets are those steady states times the denominators.
TEST(SxRecursiveGaussian, CoefficientsOfSeveralSigmas)
{
    for (const double sigma : {0.6, 1.0, 3.3, 15.0, 300.0})
    {
        const auto c = recursiveGaussianFor(sigma);
        EXPECT_NEAR(c.causal[0], 1.0 / (sigma * std::sqrt(2.0 * M_PI)), 1e-12) << sigma;
        EXPECT_EQ(c.causal[4], 0.0);
        EXPECT_EQ(c.antiCausal[0], 0.0);
        EXPECT_EQ(c.causalDenominators[0], 0.0);
        double sumD = 0.0, sumN = 0.0, sumM = 0.0;
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(c.causalDenominators[i], c.antiCausalDenominators[i]);
            sumD += c.causalDenominators[i];
            sumN += c.causal[i];
            sumM += c.antiCausal[i];
        }
        EXPECT_DOUBLE_EQ(c.antiCausal[4], -c.causalDenominators[4] * c.causal[0]);
        const double P = sumN / (1.0 + sumD), Q = sumM / (1.0 + sumD);
        EXPECT_NEAR(P + Q, 1.0, 0.002) << sigma;
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(c.causalBoundary[i], P * c.causalDenominators[i], 1e-12);
            EXPECT_NEAR(c.antiCausalBoundary[i], Q * c.causalDenominators[i], 1e-12);
        }
    }
}

// Sums are clamped to 0..255 and truncated, stored every stride bytes; a
// count of 0 stores nothing.
TEST(SxRecursiveGaussian, StoresClampedTruncatedSumsAtTheStride)
{
    const std::vector<double> causal{200.0, -3.0, 100.4, 0.2, 1e9};
    const std::vector<double> antiCausal{100.0, 1.0, 27.5, 0.7, 0.0};
    std::vector<std::uint8_t> bytes(10, 9);
    storeRecursiveGaussianLine(causal.data(), antiCausal.data(), bytes.data(), 2, 5);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{255, 9, 0, 9, 127, 9, 0, 9, 255, 9}));

    std::vector<std::uint8_t> untouched(3, 9);
    storeRecursiveGaussianLine(causal.data(), antiCausal.data(), untouched.data(), 1, 0);
    EXPECT_EQ(untouched, (std::vector<std::uint8_t>(3, 9)));
}
