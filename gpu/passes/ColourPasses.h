#pragma once

#include <cstdint>

class SxImageRgbaBytes;

// Whole-image colour passes on the GPU. The caller holds the GPU render lock
// (ScopedGpuRender) unless a function says otherwise. Each returns false
// (logged) when the GPU could not do the work, the image then as it was; an
// image without pixels is left alone (true).

// RGB to CIE L*a*b* in place, in the 8-bit form of SxImageRgbaBytes::toLabBytes
// (alpha, L* x 2.55, a* + 128, b* + 128 in place of alpha, red, green, blue).
bool convertRgbToLabGpu(SxImageRgbaBytes* image);
// The reverse of convertRgbToLabGpu; there and back gives the colour within 3.
bool convertLabToRgbGpu(SxImageRgbaBytes* image);

// Sends the whole image up to the GPU, through a pass-through program and back
// (it comes back unchanged): the upload, draw and read-back road in one.
// Takes the GPU render lock itself, and no other lock: a caller may hold the
// render lock already, but never takes the message-manager lock inside it.
// An image larger than the GL limit fails.
bool copyThroughGpu(SxImageRgbaBytes* image);

// How dark one pixel (the four bytes alpha, red, green, blue) looks, 0 for
// white up to 1 for black: 1 - sqrt(0.241 r^2 + 0.691 g^2 + 0.068 b^2) with the
// channels 0..1. Alpha is ignored.
float pixelDarkness(const std::uint8_t* pixel);
