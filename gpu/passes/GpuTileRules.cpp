#include "gpu/passes/GpuTileRules.h"

#include <algorithm>
#include <cmath>

#include "gpu/TiledGpuPasses.h"

namespace
{
// min(2000, 0.95 x the limit), the float 0.95 as the passes have always used it.
int belowTheLimit(int maxTextureSize)
{
    return static_cast<int>(std::min(2000.0f, 0.95f * static_cast<float>(maxTextureSize)));
}
} // namespace

int gpuTileEdge(GpuTilePass pass, int processorCount, int maxTextureSize, int margin)
{
    const bool one = processorCount < 2;
    int edge = 0;
    switch (pass)
    {
        case GpuTilePass::lab: edge = one ? 2000 : 4000; break;
        case GpuTilePass::motionBlur:
        case GpuTilePass::localContrast: edge = one ? 1000 : belowTheLimit(maxTextureSize); break;
        case GpuTilePass::unsharp: edge = belowTheLimit(maxTextureSize); break;
        case GpuTilePass::colour: edge = std::min(2000, maxTextureSize); break;
    }
    return capTileEdge(edge, margin, maxTextureSize);
}

GpuResizeTiles resizeTiles(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, int maxTextureSize)
{
    GpuResizeTiles tiles;
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 || maxTextureSize <= 0)
        return tiles;
    const double f = std::min(static_cast<double>(targetWidth) / sourceWidth,
                              static_cast<double>(targetHeight) / sourceHeight);
    const int budget = std::min(2000, maxTextureSize);
    if (f <= 1.0)
    {
        tiles.sourceTile = static_cast<int>(std::min(static_cast<double>(budget), budget / f));
        tiles.outputTile = static_cast<int>(tiles.sourceTile * f);
    }
    else
    {
        // Enlarging by more than the budget allows still leaves a tile of one source pixel.
        const double margin = std::min(f * 20.0, std::max(0.0, budget - f));
        tiles.outputMargin = static_cast<int>(margin);
        tiles.sourceMargin = 20;
        tiles.sourceTile = std::max(1, static_cast<int>((budget - margin) / f));
        tiles.outputTile = std::min(budget, static_cast<int>(tiles.sourceTile * f));
    }
    tiles.outputTile = std::max(tiles.outputTile, std::min(minimumTileEdge, budget));
    // The source region of an output tile with its border fits the limit,
    // which comes before the smallest edge.
    const int room = maxTextureSize - 2 * resizeSourceBorder - 1;
    if (tiles.outputTile / f > room)
        tiles.outputTile = std::max(1, static_cast<int>(room * f));
    return tiles;
}
