#pragma once

#include <memory>

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
struct SxFloatPlane;

// Blurs with their own weights: triangular (stack blur), raised cosine (Hann),
// an integer gaussian and a line (motion blur). Each works on the area common
// to source and destination; the source may be the destination.

// StackBlur of all four bytes (alpha blurred like the colours) with
// R = trunc(radius): triangular weights 1 .. R + 1 .. 1 over 2R + 1 pixels,
// the weighted mean truncated, rows then columns, borders repeating the edge
// pixel. R < 1 copies.
void stackBlur(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius);

// Raised-cosine weights (cos(i / (R + 1) * pi) + 1) / 2 over -R .. R,
// R = trunc(radius + 0.5), rows and columns; pixels outside the plane are left
// out and the weights renormalised. Only values inside the clip (inclusive;
// null for the whole common area) are written.
void hannBlurFloatPlane(const SxFloatPlane* source, SxFloatPlane* destination, float radius,
                        const SxFloatRect* clip = nullptr);

// The integer gaussian kernel: 2 * halfWidth + 1 weights
// trunc(255 * exp(-i^2 / (2 sigma^2))) for i = -halfWidth .. halfWidth, where
// halfWidth = ceil(sqrt(-ln(1/255) * 2 sigma^2)) (the weight falls to 1/255).
struct SxGaussianKernel
{
    std::unique_ptr<int[]> weights;
    int halfWidth = 0;

    int weight(int offset) const noexcept { return weights[offset + halfWidth]; }
};
SxGaussianKernel makeGaussianKernel(double sigma);

// Columns then rows through the integer gaussian whose weight falls to 1/255 at
// |1.35 * radius| + 1 pixels (taps -f .. f - 1), edges repeated, results
// truncated. radius <= 0 leaves the mask.
void gaussianBlurAlpha(SxImageAlphaByte* image, double radius);

// Each pixel the mean of trunc(length) samples along a Bresenham line toward
// (cos angle, sin angle) * trunc(length) (radians), starting at the pixel,
// and as many backward when bothDirections (the pixel then counts twice);
// samples stop at the first one outside the image. Colours are weighted by
// alpha; a pixel whose mean alpha is 0 keeps its colour bytes. length < 1
// leaves the destination.
void motionBlur(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float length, float angle,
                bool bothDirections);
