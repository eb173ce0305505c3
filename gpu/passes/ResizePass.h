#pragma once

#include "foundation/SxGeometry.h"

class SxImageRgbaBytes;

// Resamples the image to newSize.x x newSize.y pixels on the GPU; the image
// object stays and takes over the new pixels. Mode 2 takes the nearest pixel
// when enlarging; any other mode, and every shrink, blends the four nearest
// source pixels at each output pixel's centre (no averaging of larger areas).
//
// Large pictures go tile by tile over the output (GpuTileRules.h,
// resizeTiles): each output tile reads exactly the source region it covers,
// per axis, so that tiles meet without seams whatever the two aspect ratios.
//
// The caller holds the GPU render lock (ScopedGpuRender). False (logged),
// the image as it was, for a size below one pixel, a picture without pixels,
// one too large for memory, or a GPU that could not do the work.
bool resizeGpu(SxImageRgbaBytes* image, SxStrokePoint newSize, int mode);
