#pragma once

#include <vector>

// The settings behind applyLocalHistogramEqualization (SxSeriesEqualizer.h),
// open for the tests: the window, the series terms and their coefficients.
struct SxSeriesEqualizerSettings
{
    // Half-window sizes of the cosine and sine fields, already shrunk so that
    // a whole window fits inside the picture.
    int halfWidth = 0;
    int halfHeight = 0;
    int termCount = 0;        // N
    double power = 0.0;       // p: 0 is full equalisation
    float passThrough = 0.0f; // t: the share of the grey image kept
    float smootherWidth = 0.0f;
    double prescale = 1.0;
    double tolerance = 0.0025;
    // Indexed 1 .. termCount (entry 0 unused): the series coefficients and
    // the add-back coefficients, both windowed and quantised.
    std::vector<double> coefficients;
    std::vector<double> addBack;
};

// 2^(p+1) times the integral of x^p sin((k - 1/2) pi x) over 0..1: the k-th
// coefficient of the sine series of sign(x) (2|x|)^p on -1..1 (p > -1).
double seriesEqualizerTermIntegral(int k, double power);

// Step one of the filter for a picture of this size: window, term count,
// power, pass-through and the windowed, quantised coefficients.
SxSeriesEqualizerSettings makeSeriesEqualizerSettings(int width, int height, float strength, float heAmount,
                                                      float termScale, float smoothing, float mix);

// The highest term worth running: the terms above it add up (in magnitude)
// to less than the tolerance.
int countSeriesEqualizerActiveTerms(const SxSeriesEqualizerSettings& settings);
