#pragma once

class SxImageRgbaBytes;

// GPU filters and short chains of them run over an image in place, tile by
// tile (tiles that read neighbours carry margins, so that they meet without
// seams; GpuTileRules.h). The caller holds the GPU render lock
// (ScopedGpuRender). Each returns false (logged) when the GPU could not do
// the work, the image then as it was; an image without pixels is left alone
// (true). The box blur, the resize and the mask blend are in GpuBlurPasses.h,
// ResizePass.h and CompositeTexturePasses.h.

// A motion blur of length pixels along the angle (radians; 0 along the
// rows); mode as GPUImageMotionBlur's (0 a centred box, 1 a trailing streak,
// 2 triangle weights, 3 the brightest pixel along the line).
bool motionBlurGpu(SxImageRgbaBytes* image, float length, float angle, int mode);

// Unsharp mask against a blur of the radius: c + (c - blurred) x intensity.
bool unsharpMaskGpu(SxImageRgbaBytes* image, float radius, float intensity);

// The unsharp mask in CIE L*a*b*, with one intensity each for L*, a* and b*
// (to RGB and back through the 8-bit Lab form of convertRgbToLabGpu).
bool unsharpMaskLabGpu(SxImageRgbaBytes* image, float radius, float intensityL, float intensityA,
                       float intensityB);

// Local contrast: the image sharpened with the intensity against a copy
// shrunk to an eighth, blurred by radius / 8 x 2.5 there and stretched back
// over it (each tile exactly over its own part of the small copy).
bool localContrastGpu(SxImageRgbaBytes* image, float radius, float intensity);

// Saturation (1 no change, 0 grey), then contrast and gamma (0 no change for
// both; the filter uses value + 1), the luminance weighted by lumaWeights[1]
// to [3] for red, green and blue.
bool saturateContrastGammaGpu(SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                              const float lumaWeights[4]);

// Every colour looked up in a 512 x 512 table of 8 x 8 tiles of 64 x 64
// (blue picks the tile, red runs across it, green down), mixed in by
// strength (0 leaves the image, 1 takes the table's colour).
bool applyColorLookupGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* lut, float strength);

// A 512 x 512 lookup table in that layout (the image is made that size):
// warmth 0 maps every colour to itself; above 0 red is lifted and blue
// lowered by up to warmth x 255 (most in the mid-tones).
void fillColorLookupTable(SxImageRgbaBytes& table, float warmth);
