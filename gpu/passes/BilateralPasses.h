#pragma once

class SxImageRgbaBytes;

// The bilateral filters of GPUImageBilateralFilters.h run over an image in
// place, tile by tile with margins of their reach (tiled equals untiled). The
// caller holds the GPU render lock (ScopedGpuRender). Each returns false
// (logged) when the GPU could not do the work, the image then as it was; an
// image without pixels is left alone (true). Alpha comes out 255, except from
// the edge filter, which keeps it.

// The separable filter: int(radius) taps each side along each axis, spread
// pixels apart; a spread below 1 keeps the taps a pixel apart and takes
// int(radius) x spread of them instead (bilateralSpreadSettings).
bool bilateralFilterGpu(SxImageRgbaBytes* image, float radius, float rangeSigma, float spread);

// The taps each side and the blur multiply bilateralFilterGpu draws with.
void bilateralSpreadSettings(float radius, float spread, float& taps, float& blurMultiply) noexcept;

// Its tile margin: int(radius), raised to what the two passes reach.
int bilateralFilterMargin(float radius, float spread, int maxTextureSize) noexcept;

// The window filters, passes times over (at least once): the plain one is
// the single-pass bilateral filter, the edge one the bilateral edge filter.
enum class BilateralWindow
{
    plain,   // GPUImageSinglePassBilateralFilter
    edge,    // GPUImageBilateralEdgeFilter: the range weight from alpha
    cartoon, // GPUImageCartoonBilateralFilter
    vectoon  // GPUImageVectoonBilateralFilter
};
bool bilateralWindowGpu(SxImageRgbaBytes* image, BilateralWindow window, float rangeSigma, float blurMultiply,
                        int passes);

// The farthest pixel the window filters read: 12.5 x blurMultiply (1.25 times
// that in the cartoon schedule's wider passes) and one pixel of bilinear
// spread a pass.
double bilateralWindowReach(BilateralWindow window, float blurMultiply, int passes);
