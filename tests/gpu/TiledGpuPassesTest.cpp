/*
 * Checks how an image is cut into tiles, drawn tile by tile through a filter chain and put
 * together again. The TileGrid tests work on plain numbers and byte buffers, without the fixture
 * or a render scope. The others open a ScopedGpuRender first, then lower the texture size limit so
 * that small random images already need several tiles. runFilter ties these together: it sets the
 * limit, runs the chain on a copy and returns that copy, to be compared with the source or with an
 * untiled run.
 */
#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/TestFilters.h"

#include <cstring>

#include "gpu/TiledGpuPasses.h"

namespace
{
// Edges are inclusive, so left == right is a rectangle one pixel wide.
struct Rect
{
    int left, top, right, bottom;
};

void expectRect(const SxFloatRect& r, Rect e, const char* what)
{
    EXPECT_EQ(r.left, float(e.left)) << what;
    EXPECT_EQ(r.top, float(e.top)) << what;
    EXPECT_EQ(r.right, float(e.right)) << what;
    EXPECT_EQ(r.bottom, float(e.bottom)) << what;
}

// Runs the filter over a copy of the image, tiled as the limit says.
SxImageRgbaBytes runFilter(GPUImageFilter& filter, const SxImageRgbaBytes& image, float margin, int limit)
{
    // The chain writes its result into the image it is given, so the caller's image stays intact
    // for comparison.
    SxImageRgbaBytes out(image);
    // The limit outlives this call; a limit of 0 lifts an earlier one.
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(limit);
    // The requested edge of 1 << 20 is far above any limit used here, so the texture limit alone
    // decides the tile size.
    EXPECT_TRUE(runTiledFilterChain(&out, &filter, &filter, margin, 1 << 20));
    return out;
}
} // namespace

TEST(TileGrid, CountsAndRectanglesOfTheWorkedExamples)
{
    int columns = 0, rows = 0;
    getTileCounts(SxStrokePoint(2000, 2000), 2000, columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 1);
    // One pixel past the tile edge opens a second column that holds only x = 2000.
    getTileCounts(SxStrokePoint(2001, 2000), 2000, columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
    SxFloatRect rect;
    expectRect(getTileRect(rect, SxStrokePoint(2001, 2000), 2000, 1, 0), {2000, 0, 2000, 1999}, "one pixel wide");

    // 2500 x 1000, tile 2000, margin 20.
    const SxStrokePoint size(2500, 1000);
    getTileCounts(size, 2000, columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
    SxFloatRect margins;
    // Column 0 owns 0 to 1999 and gains 20 pixels on the right only; the other sides lie on the
    // image border, so their margins are 0.
    expectRect(getTileRectWithMargin(rect, size, 2000, 0, 0, 20, margins), {0, 0, 2019, 999}, "column 0");
    expectRect(margins, {0, 0, 20, 0}, "column 0 margins");
    expectRect(getTileRectWithMargin(rect, size, 2000, 1, 0, 20, margins), {1980, 0, 2499, 999}, "column 1");
    expectRect(margins, {20, 0, 0, 0}, "column 1 margins");

    // A margin larger than the tile is clamped to the image.
    expectRect(getTileRectWithMargin(rect, SxStrokePoint(30, 30), 10, 1, 1, 50, margins), {0, 0, 29, 29}, "big margin");
    // Tile (1, 1) owns 10 to 19, so only 10 of the 50 margin pixels exist on each side.
    expectRect(margins, {10, 10, 10, 10}, "big margin margins");
}

TEST(TileGrid, InteriorCopyBackSkipsTheMargins)
{
    // A 4 x 3 read-back of rect (1, 0)-(4, 2) with one margin column each side
    // and one margin row below: the interior is columns 2..3, rows 0..1.
    std::uint8_t buffer[3][16];
    // Each byte holds 16 * row + offset, so a misplaced copy shows where it came from.
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 16; ++i)
            buffer[y][i] = std::uint8_t(16 * y + i);
    SxImageRgbaBytes image(6, 3);
    image.copyTileInteriorFrom(&buffer[0][0], 16, SxFloatRect(1, 0, 4, 2), SxFloatRect(1, 0, 1, 1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool written = (x == 2 || x == 3) && y < 2;
            // Image column x is buffer column x - 1, and alpha is the first byte of a pixel: (3,
            // 1) expects 16 + 2 * 4 = 24. The smallest written value is 4, so it can't be mistaken
            // for an untouched 0.
            const std::uint8_t expected = written ? std::uint8_t(16 * y + (x - 1) * 4) : 0;
            EXPECT_EQ(image.getPixel(x, y).alpha, expected) << x << "," << y;
        }
}

using TiledGpuPassesTest = GpuTest;

TEST_F(TiledGpuPassesTest, TileEdgeFollowsTheLoweredTextureLimit)
{
    const ScopedGpuRender render;
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(64);
    EXPECT_EQ(getTileEdge(1 << 20), 60);
    // A request below the limit is kept as it is.
    EXPECT_EQ(getTileEdge(17), 17);
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    EXPECT_EQ(getTileEdge(1 << 20), 2000);
}

TEST_F(TiledGpuPassesTest, SwizzlePassIsExactPlainAndTiled)
{
    const ScopedGpuRender render;
    CopyTestFilter filter;
    filter.useProgramCache = true;
    filter.init();
    const SxImageRgbaBytes image = makeRandomImage(131, 97, 11);

    EXPECT_TRUE(sameBytes(runFilter(filter, image, 0.0f, 0), image));
    EXPECT_TRUE(sameBytes(runFilter(filter, image, 0.0f, 40), image)); // tiles of 38: 4 x 3
    EXPECT_TRUE(sameBytes(runFilter(filter, image, 0.5f, 40), image)); // margin 0 through the margin branch
    EXPECT_TRUE(sameBytes(runFilter(filter, image, 6.0f, 40), image));
    filter.cleanUp();
}

// A filter that reads two pixels around each pixel gives the same picture in
// tiles of 38 as in one tile when the margin covers its reach; without a
// margin the seams show.
TEST_F(TiledGpuPassesTest, NeighbourFilterMatchesAcrossTileSeamsWithAMargin)
{
    const ScopedGpuRender render;
    NeighbourAverageTestFilter filter;
    filter.init();
    const SxImageRgbaBytes image = makeRandomImage(101, 83, 5);

    const SxImageRgbaBytes whole = runFilter(filter, image, 0.0f, 0);
    // Without a visible change the comparisons below would pass even if the filter did nothing.
    EXPECT_GT(maxByteDifference(whole, image), 20) << "the filter must change the picture";
    const SxImageRgbaBytes tiled = runFilter(filter, image, 2.0f, 40);
    EXPECT_LE(maxByteDifference(tiled, whole), 1);
    // With no margin, pixels at a tile's edge can't reach their neighbours in the next tile, which
    // proves that the margin above matters.
    const SxImageRgbaBytes seams = runFilter(filter, image, 0.0f, 40);
    EXPECT_GT(maxByteDifference(seams, whole), 1);
    filter.cleanUp();
}

TEST_F(TiledGpuPassesTest, FailedChainLeavesTheImageUnchanged)
{
    const ScopedGpuRender render;
    GPUImageFilter unready; // never initialised: no program
    SxImageRgbaBytes image = makeRandomImage(90, 70, 9);
    const SxImageRgbaBytes before(image);
    // 90 x 70 exceeds this limit both ways, so the failure happens on the tiled path.
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(64);
    EXPECT_FALSE(runTiledFilterChain(&image, &unready, &unready, 4.0f, 1 << 20));
    EXPECT_TRUE(sameBytes(image, before));
    unready.cleanUp();
}

TEST_F(TiledGpuPassesTest, ClearedFramebufferIsTransparentAndUnbound)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    GLuint framebuffer = 0, texture = 0;
    ASSERT_TRUE(createClearedFramebuffer(framebuffer, texture, 5.9f, 3.0f));
    // Starts at -1 so that a query that writes nothing is not taken for the default framebuffer 0.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::uint8_t pixels[5 * 3 * 4];
    // A read-back that does nothing leaves 0xab behind and fails the check for zeros.
    std::memset(pixels, 0xab, sizeof pixels);
    glReadPixels(0, 0, 5, 3, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (auto b : pixels)
        EXPECT_EQ(b, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}
