#pragma once

#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

// Edge maps of the mosaic tile filter (image/SxMosaic.h): a horizontal and a
// vertical gradient of a colour image, each a separable 7-tap Gaussian
// derivative over all four bytes reduced to the byte that deviates most from
// 128, and their magnitude.

// The three maps of one image, width x height bytes each, row after row.
// Gradients: 128 no change, above 128 an increase toward larger x or y.
struct SxMosaicGradientMaps
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> horizontal;
    std::vector<std::uint8_t> vertical;
    std::vector<std::uint8_t> magnitude;
};

// Seven integer taps curve[-3..3] (index k + 3), running sums sum[-3..3] and
// the normaliser of a pass.
struct SxSevenTapKernel
{
    int curve[7] = {};
    int sum[7] = {};
    int normaliser = 1;

    int tap(int k) const noexcept { return curve[k + 3]; }
    int runningSum(int k) const noexcept { return sum[k + 3]; }
};

// The smoothing kernel 255 x exp(-i^2 / (2 sigma^2)), truncated.
SxSevenTapKernel makeSevenTapGaussianKernel(float sigma);
// Its derivative 255 x exp(-i^2 / (2 sigma^2)) x i / sigma^2, truncated and odd.
SxSevenTapKernel makeGaussianDerivativeKernel(float sigma);

// The area x1, y1, width x height of source filtered into destination (both
// of one size, which the area lies within; they may be one image): direction
// 0 gives d/dx of a vertically smoothed image, 1 d/dy of a horizontally
// smoothed one, offset by 128 and clamped. Beyond the area's first and last
// rows and columns the edge pixel repeats.
void filterMosaicGradient(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int direction,
                          float sigma, int x1, int y1, int width, int height);

// Per pixel of the area x1, y1, width x height of filtered, the byte (alpha,
// red, green, blue in this order; a later one only when strictly further)
// furthest from 128, as it stands, into map (width x height, row after row).
void storeMaxChannelDeviation(const SxImageRgbaBytes& filtered, int x1, int y1, int width, int height,
                              std::uint8_t* map);

// The maps of the area x1, y1, width x height of image (the area must lie
// inside it): both gradients, and a magnitude of 5 on the area's border
// rows and columns and trunc(sqrt((v - 128)^2 + (h - 128)^2)) inside.
void findMosaicGradients(const SxImageRgbaBytes& image, float sigma, int x1, int y1, int width, int height,
                         SxMosaicGradientMaps& maps);
