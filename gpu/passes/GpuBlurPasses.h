#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Blurs of images in main memory on the GPU, in place, tiled with margins of
// neighbouring pixels so that tiles meet without seams.
//
// The caller holds the GPU render lock (ScopedGpuRender). Each returns false
// (logged) when the GPU could not do the work, the picture then as it was; a
// picture with no pixels is left alone (true).

// A blur close to a Gaussian of the given radius (GPUImageGaussianBlur with 2
// rounds a member): about the look of a Gaussian of sigma radius / 2.
// premultiplied weights every pixel by its alpha and keeps each pixel's alpha.
bool gaussianBlurGpu(SxImageRgbaBytes* image, float radius, bool premultiplied);
// The same for a mask (blurred as an opaque grey picture).
bool gaussianBlurGpu(SxImageAlphaByte* mask, float radius, bool premultiplied);

// A box blur: every pixel the mean of the square of 2 x radius + 1 pixels
// around it (radius up to 12, whole radii exact when even; an odd or
// fractional radius softens the box's ends), repeated passes times.
bool boxBlurGpu(SxImageRgbaBytes* image, float radius, int passes);

// Tile rules (pure): the edge of the blurs' tiles, 2000 (768 on a machine of
// one processor) within the GL limit with room for the margin; and the
// margin a Gaussian blur of that radius takes (twice the radius, clamped).
int gaussianBlurTileEdge(int maxTextureSize, int processorCount, int margin);
int gaussianBlurMargin(float radius, int maxTextureSize);
// The margin of a box blur: the pixels its rounds reach.
int boxBlurMargin(float radius, int passes, int maxTextureSize);
