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
