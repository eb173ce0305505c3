// Sharpening by unsharp masking: blur, then push every byte away from its
// blurred value. SxImageRgbaBytes::unsharpMask blurs with a sampled gaussian
// below radius 10 and three running-sum box passes from 10 on; the box forms
// use the library's box blur at 1.75 x radius; the fractional forms accept a
// radius that is not whole. The members are declared with their classes in the
// "Unsharp mask" blocks; their bodies are in SxUnsharpMask.cpp.
#pragma once

#include <cstdint>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Normalised gaussian of standard deviation |radius| + 1, odd length, sampled
// by averaging 50 sub-samples per tap (51 for the centre).
std::vector<double> buildGaussianKernel(double radius);

// Convolves a line of count pixels of bytesPerPixel bytes each, every byte on
// its own. Taps that fall outside the line are left out and the remaining
// weights renormalised.
void gaussianBlurLine(const double* kernel, int length, const std::uint8_t* source, std::uint8_t* destination,
                      int count, int bytesPerPixel);

// One running-sum box pass of width boxWidth over a line. An even width needs
// an offset of +1 or -1 that says which way the window leans; odd widths take 0.
void boxBlurLine(int boxWidth, int offset, const std::uint8_t* source, std::uint8_t* destination, int count,
                 int bytesPerPixel);

// The box width of the three passes for a radius of 10 or more.
int unsharpBoxWidth(double radius);

// The box form with an explicit destination (the member does the same).
void unsharpMaskBox(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source, double radius, double amount);

// Box-blur unsharp mask of alpha images (radius x 1.75).
void unsharpMaskAlpha(SxImageAlphaByte* destination, const SxImageAlphaByte* source, float radius, float amount);

// Fractional-radius unsharp mask of colour images: red, green and blue are
// sharpened, the destination's alpha becomes the source's. `unused` takes no
// part in the result (callers pass a scratch image).
void unsharpMaskFractional(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source,
                           const SxImageRgbaBytes* unused, float amount, float radius);
