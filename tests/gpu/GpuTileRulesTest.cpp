#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpu/TiledGpuPasses.h"
#include "gpu/passes/GpuTileRules.h"

namespace gpu_tile_rules_test
{
int columnsOf(int width, int tile)
{
    int columns = 0, rows = 0;
    getTileCounts(SxStrokePoint(static_cast<float>(width), 10.0f), tile, columns, rows);
    return columns;
}
} // namespace gpu_tile_rules_test

using namespace gpu_tile_rules_test;

TEST(GpuTileRules, EdgesByPassProcessorsLimitAndMargin)
{
    const struct
    {
        GpuTilePass pass;
        int processors, limit, margin, edge;
    } cases[] = {
        {GpuTilePass::lab, 4, 16384, 0, 4000},
        {GpuTilePass::lab, 1, 16384, 0, 2000},
        {GpuTilePass::lab, 4, 3000, 0, 3000},      // the GL limit caps it
        {GpuTilePass::motionBlur, 1, 16384, 100, 1000},
        {GpuTilePass::motionBlur, 8, 16384, 100, 2000},
        {GpuTilePass::motionBlur, 8, 2048, 0, 1945}, // 0.95 x the limit
        {GpuTilePass::unsharp, 1, 16384, 40, 2000},
        {GpuTilePass::localContrast, 1, 16384, 0, 1000},
        {GpuTilePass::colour, 8, 1500, 0, 1500},   // no 0.95 factor
        {GpuTilePass::unsharp, 8, 256, 50, 156},   // tile + 2 margins = the limit
        {GpuTilePass::unsharp, 8, 256, 120, 64},   // never below 64
        {GpuTilePass::lab, 8, 4000, 0, 4000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gpuTileEdge(c.pass, c.processors, c.limit, c.margin), c.edge)
            << int(c.pass) << " " << c.processors << " " << c.limit << " " << c.margin;
}

// Margins clamped for any reach keep the passes' tiles within the limit.
TEST(GpuTileRules, TilesWithClampedMarginsFitTheLimit)
{
    for (const int limit : {256, 2048, 16384})
        for (const double reach : {0.0, 10.0, 500.0, 1.0e9})
        {
            const int margin = clampTileMargin(reach, limit);
            for (const auto pass : {GpuTilePass::motionBlur, GpuTilePass::unsharp, GpuTilePass::colour})
                EXPECT_LE(gpuTileEdge(pass, 8, limit, margin) + 2 * margin, limit) << limit << " " << reach;
        }
}

// The Lab passes: 4100 x 100 in tiles of 4000 and 100, or of 2000, 2000 and
// 100 on one processor; 4001 pixels in 4000 and 1, or 2000, 2000 and 1.
TEST(GpuTileRules, LabTilesFollowTheProcessorCount)
{
    EXPECT_EQ(columnsOf(4100, gpuTileEdge(GpuTilePass::lab, 4, 16384, 0)), 2);
    EXPECT_EQ(columnsOf(4100, gpuTileEdge(GpuTilePass::lab, 1, 16384, 0)), 3);
    EXPECT_EQ(columnsOf(4001, gpuTileEdge(GpuTilePass::lab, 2, 16384, 0)), 2);
    EXPECT_EQ(columnsOf(4001, gpuTileEdge(GpuTilePass::lab, 1, 16384, 0)), 3);
    EXPECT_EQ(columnsOf(3000, 2000), 2);
}

TEST(GpuTileRules, ResizeTilesOfUniformScalesAndTheirLimits)
{
    // Shrinking by 4: source tiles of 2000 and output tiles of 500, a 2 x 2 grid.
    const GpuResizeTiles down = resizeTiles(4000, 3000, 1000, 750, 16384);
    EXPECT_EQ(down.sourceTile, 2000);
    EXPECT_EQ(down.outputTile, 500);
    EXPECT_EQ(columnsOf(1000, down.outputTile), 2);
    // Enlarging by 3: an output margin of 60, source tiles of 646, output tiles of 1938.
    const GpuResizeTiles up = resizeTiles(1000, 1000, 3000, 3000, 16384);
    EXPECT_EQ(up.outputMargin, 60);
    EXPECT_EQ(up.sourceMargin, 20);
    EXPECT_EQ(up.sourceTile, 646);
    EXPECT_EQ(up.outputTile, 1938);

    const struct
    {
        int sw, sh, tw, th, limit;
    } cases[] = {{10, 10, 1000, 1000, 16384}, {10, 10, 5000, 20, 16384}, {4000, 3000, 1, 1, 16384},
                 {600, 300, 250, 500, 256}, {4000, 3000, 1000, 750, 256}, {100, 100, 300, 300, 256}};
    for (const auto& c : cases)
    {
        const GpuResizeTiles t = resizeTiles(c.sw, c.sh, c.tw, c.th, c.limit);
        const double f = std::min(double(c.tw) / c.sw, double(c.th) / c.sh);
        EXPECT_GE(t.outputTile, 1);
        EXPECT_LE(t.outputTile, std::min(2000, c.limit));
        // The source region of a whole output tile, with its border, fits the limit.
        EXPECT_LE(std::ceil(t.outputTile / f) + 2 * resizeSourceBorder + 1, c.limit)
            << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th;
    }
    EXPECT_EQ(resizeTiles(100, 100, 0, 50, 16384).outputTile, 0);
}
