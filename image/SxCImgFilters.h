#pragma once

#include "image/SxCImgBridge.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Finished filters run through the image-processing library, in place. The
// colour forms work on red, green and blue and keep alpha. s below is
// max(width, height) / 1024; the library's exceptions (allocation, bad
// arguments) pass through.

// Recursive gaussian of the colours; a negative sigma is -sigma percent of
// the longer side.
void gaussianBlurCImg(SxImageRgbaBytes& image, float sigma);

// Red, green and blue together reduced to levels steps over their joint
// range; fewer than 1 level leaves the image.
void quantizeLevels(SxImageRgbaBytes& image, int levels);

// The library's line-integral blur_anisotropic (nearest-neighbour steps, fast
// approximation) of every channel of planes along the tensor field (three
// planes a, b, c of the planes' size), each channel clamped to its own range
// as if blurred alone. The walks are shared by the channels and the rows run
// on the worker pool; the bytes are the library's. da <= 0 runs the library's
// iterated Laplacians; a step dl of 0 or less leaves the planes.
void blurAnisotropicPlanes(SxCImgBytes& planes, const SxCImgFloats& field, float amplitude, float dl, float da,
                           float gaussPrecision);

// Smoothing along the image's own structure (diffusion tensors at the working
// size, blur_anisotropic), passes times (at least once).
void smoothAnisotropicCImg(SxImageRgbaBytes& image, float sigmaBase, float alpha, int passes);
void smoothAnisotropicCImg(SxImageAlphaByte& mask, float sigmaBase, float alpha, int passes);
// The mask median-filtered, blurred and sharpened before its tensors are
// taken; optionally equalized afterwards.
void smoothAnisotropicSharpened(SxImageAlphaByte& mask, float sigmaBase, bool equalize);
// The smoothing passes of the styled mask smoothing (style 1, 2 or another
// value pick the spread of directions); the tensors are recomputed at full
// size before every pass after the first.
void smoothAnisotropicStyledPasses(SxImageAlphaByte& mask, float sigmaBase, int style, int passes);

// Gradient magnitude of every channel: optional blur (sigma > 0), gradients
// of scheme 3 (rotation invariant) or 2 (Sobel), sqrt(gx^2 + gy^2), then
// power and optional normalising to 0..1.
void gradientMagnitudeInPlace(SxCImgFloats& image, float sigma, float power, bool normalize, int scheme = 3);
// Of the colours (as 0..1): red, green and blue all become the mean of the
// three magnitudes times 255, clamped to 255; of a mask with Sobel gradients.
void gradientMagnitude(SxImageRgbaBytes& image, float sigma, float power, bool normalize);
void gradientMagnitude(SxImageAlphaByte& mask, float sigma, float power, bool normalize);

// The library's watershed(priority, 8-connected) of every channel of labels:
// the non-zero values spread over the zero ones, highest priority first,
// each pixel taking the value of the nearest seed among its labelled
// neighbours. The same values, the channels on threads of the worker pool;
// priority has labels' width and height and one channel or as many.
void seededWatershed(SxCImgFloats& labels, const SxCImgFloats& priority);

// Watershed regions of the mask seeded at the local minima of its gradient
// magnitude below threshold / 255; each region takes its seed's (blurred)
// value. Threshold 0 finds no seed: the mask becomes 0.
void watershedRegions(SxImageAlphaByte& mask, float threshold, float sigma);
// The same seeded from the grey image (threshold compared as it is), the
// regions taking the seeds' (blurred) colours.
void markGradientMinima(SxImageRgbaBytes& image, float threshold, float sigma);

// count bilateral blurs of the colours, each plane its own guide. A negative
// sigmaSpatial is a percentage of the longer side; the grid has
// trunc(-gridPercent) cells a side, or trunc(gridPercent) percent of the side
// when gridPercent is positive (0: the library's default), and 32 value cells.
void bilateralBlur(SxImageRgbaBytes& image, float sigmaSpatial, float sigmaRange, float gridPercent, int count);

// The image resized to trunc(width) x trunc(height) (at least 1 x 1) by
// Lanczos interpolation of all four bytes.
void resizeLanczos(SxImageRgbaBytes& image, float width, float height);
