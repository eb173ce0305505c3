#pragma once

class SxImageRgbaBytes;

// The orientation field of an image on the GPU, in place: the image becomes
// its "tensor image" (red, green = 0.5 + 0.5 (cos, sin) of the edge
// direction in [0, pi), rows downwards; blue the coherence; alpha 255).
// blurRadius above 0 blurs the image first (the Gaussian pass); tensorBlur
// sets how far the tensor terms are averaged (GPUImageBlurTensors::settingsFor).
// Unless keepSize is set the image is first resampled (bilinear) so that its
// longer side is 1000 pixels, small images enlarged, and keeps that size.
//
// Runs in tiles whose margin covers every pixel the chain reads, so tiles
// never show. The caller holds the GPU render lock (ScopedGpuRender). False
// (logged) when the GPU could not do the work; the image is then as it was.
// An image with no pixels is left alone (true).
bool computeTensorAnglesGpu(SxImageRgbaBytes* image, float blurRadius, float tensorBlur, bool keepSize);

// The size computeTensorAnglesGpu works at without keepSize: width x height
// fitted centred into a 1000 x 1000 box (the longer side 1000).
void getTensorAnglesWorkingSize(int width, int height, int& workingWidth, int& workingHeight) noexcept;

// The tile margin of the tensor chain: (2 tensorBlur + 5) x max side / 1024,
// raised to what the pre-blur, the differences and the tensor blur reach.
double tensorAnglesMargin(float blurRadius, float tensorBlur, int width, int height) noexcept;

// Smooths the image in place along the edge directions of a tensor image
// (any size: it is stretched over the image, each axis by its own ratio):
// int(length) steps of docScale pixels to each side, passes times (below 2:
// once). Runs in tiles whose margins cover the whole reach, so tiles never
// show. The caller holds the GPU render lock. False (logged) when the GPU
// could not do the work or the tensor image has no pixels; the image is then
// as it was. An image with no pixels is left alone (true).
bool anisotropicSmoothGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float docScale,
                          int passes);

// The tile margin of anisotropicSmoothGpu: 2 x length x docScale, raised to
// the pixels its passes reach.
double anisotropicSmoothMargin(float length, float docScale, int passes) noexcept;

class SxImageAlphaByte;

// Turns a grey mask into soft lines that follow its flow: the mask's tensor
// image is computed at the working size (tensorBlur, no pre-blur), the mask
// smoothed along it (int(iterations x 5 + 1) passes of length 7.5), its dark
// lines picked out against the local mean (radius lineRadius, in 1024ths of
// the longer side) and inverted (lines 255 on 0), then smoothed once more
// along the flow to soften them. The caller holds the GPU render lock. False
// (logged) when the GPU could not do the work; the mask is then as it was.
// A mask with no values is left alone (true).
bool makeFlowLineMask(SxImageAlphaByte* mask, float iterations, float lineRadius, float tensorBlur);

// Edge flow (GPUImageEdgeFlow) over the whole image in tiles, as
// anisotropicSmoothGpu runs the smoothing: passes alternate smoothing along
// the tensor's edges and sharpening across them.
bool edgeFlowGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float docScale, int passes);

// Edge-aware smoothing (GPUImageEdgeFlowEdgeAware) over the whole image in
// tiles; the edge map has the image's size (else false, logged).
bool edgeFlowEdgeAwareGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, const SxImageAlphaByte* edgeMap,
                          float length, float sigma, float docScale, int passes);

// Smoothing along the tensor image's edges (GPUImageAnisotropicSmooth, one
// pass), then a motion blur of motionLength pixels along motionAngle
// (radians, a centred box), an unsharp mask (sharpenRadius, sharpenAmount)
// and an unsharp mask of the Lab lightness alone (lightnessRadius,
// lightnessAmount): the source's pixels so treated land in the destination
// (the source's size; it may be the source itself). Tiles carry the chain's
// whole reach. False (logged) when the sizes differ, the tensor image is
// missing or the GPU could not do the work; the destination then as it was.
bool anisotropicSmoothSharpenGpu(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source,
                                 const SxImageRgbaBytes* tensor, float length, float motionLength, float motionAngle,
                                 float sharpenRadius, float sharpenAmount, float lightnessRadius,
                                 float lightnessAmount, float docScale);

// Its tile margin: 2.1 x the largest of the lengths and radii (the smoothing
// length x docScale), raised to the sum of the chain members' reaches.
double anisotropicSmoothSharpenMargin(float length, float motionLength, float sharpenRadius, float lightnessRadius,
                                      float docScale, int maxTextureSize) noexcept;
