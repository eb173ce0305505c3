#pragma once

// How the GPU passes over images cut a picture into tiles: pure functions of
// the picture's size, the number of processors and the GL limit (the largest
// texture edge, GPUImageOpenGLESContext::getMaxTextureSize), so that they can
// be checked without a GPU.
//
// Every tile, grown by its margin on both sides, fits the GL limit: the edge
// is lowered for that, but never below minimumTileEdge (capTileEdge and
// clampTileMargin of TiledGpuPasses.h).

enum class GpuTilePass
{
    lab,           // RGB to Lab and back: 2000 on one processor, else 4000
    motionBlur,    // 1000 on one processor, else min(2000, 0.95 x the limit)
    unsharp,       // min(2000, 0.95 x the limit), both unsharp masks
    localContrast, // as motionBlur
    colour         // min(2000, the limit): saturation, contrast and gamma; mask blend
};

// The edge of the square tiles of a pass whose tiles carry margin pixels of
// neighbours on each side.
int gpuTileEdge(GpuTilePass pass, int processorCount, int maxTextureSize, int margin);

// The tiles of a resize from a source of sourceWidth x sourceHeight to
// targetWidth x targetHeight. f is the smaller of the two axes' scales.
// Shrinking (f <= 1): source tiles of min(2000, 2000 / f), output tiles of
// that times f. Enlarging: a margin of 20 source pixels (20 f output pixels)
// is kept off the 2000-pixel budget: source tiles of (2000 - 20 f) / f and
// output tiles of that times f. The output tiles are walked; each reads its
// exact source region per axis plus a border of resizeSourceBorder pixels,
// which together fit the GL limit (the output tile is lowered for that; when
// even one output pixel's region does not fit, the caller refuses).
struct GpuResizeTiles
{
    int sourceTile = 0;
    int outputTile = 0;
    int outputMargin = 0; // 20 f when enlarging, else 0
    int sourceMargin = 0; // 20 when enlarging, else 0
};
constexpr int resizeSourceBorder = 2;
GpuResizeTiles resizeTiles(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, int maxTextureSize);
