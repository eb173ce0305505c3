/*
 * Checks the GPU passes that turn a label image into brightness, identifier and edge maps, and the
 * wet fill that paints colours from those maps and a tensor image. The usual path is labelImage,
 * then RegionMaps::build, then wetFill with a tensor from tensorOf; the results are read at the
 * probe points or compared byte by byte. Tests of tiling build the untiled result first and lower
 * the texture limit afterwards, since the limit applies to the calls that follow it. Two further
 * tests check the pass count and the tensor tile rectangles by numbers alone.
 */
#include <cmath>
#include <vector>

#include "gpu/ProgramCache.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "gpu/passes/TensorPasses.h"
#include "gpu/passes/WatercolourPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/gpu/GpuTestSupport.h"

namespace
{
// The width divides into three bands of 150 pixels, which labelImage and the probes rely on.
constexpr int width = 450, height = 300;

// Labels: label 1 on the left third, 2 in the middle with a disc of 3 inside,
// on the right third 0 (no region) above and 7 (no colour) below.
SxImageRgbaBytes labelImage()
{
    SxImageRgbaBytes labels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t label = x < 150 ? 1 : x < 300 ? 2 : (y < 150 ? 0 : 7);
            // The disc spans x 175 to 275, so it stays within the middle band and borders on label
            // 2 alone.
            if (std::hypot(x - 225.0, y - 150.0) < 50.0)
                label = 3;
            // The label travels in the alpha byte; the other channels play no part in this
            // picture.
            labels.getData()[x + y * width].alpha = label;
        }
    return labels;
}

// Label n takes the colour at index n - 1, so label 0 has no entry and label 7 lies past the end
// of the list.
const std::vector<std::uint32_t> colours = {SxRgbaPixel::fromArgb(255, 200, 60, 40).toWord(),
                                            SxRgbaPixel::fromArgb(255, 70, 160, 90).toWord(),
                                            SxRgbaPixel::fromArgb(255, 40, 60, 190).toWord()};

// Root of the weighted squares of the channels; the weights add up to 1, so white gives 255. The
// first colour (200, 60, 40) gives sqrt(9640 + 2487.6 + 108.8) = 110.6, rounded to 111; the other
// two give 139 and 73, so a mix-up of regions shows.
int brightnessByte(std::uint32_t word)
{
    const SxRgbaPixel p = SxRgbaPixel::fromWord(word);
    const double r = p.red / 255.0, g = p.green / 255.0, b = p.blue / 255.0;
    return static_cast<int>(std::lround(std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) * 255.0));
}

struct RegionMaps
{
    // Empty until build succeeds; sameAs and wetFill dereference all three without a check.
    SxHeld<SxImageAlphaByte> brightness, id, edge;

    bool build(const SxImageRgbaBytes& labels, const std::vector<std::uint32_t>& list, float spread = 0.5f,
               float sizeFactor = 1.0f, float blurRadius = 3.0f)
    {
        // The blur radius goes before the spread here, while build takes it last; both are floats,
        // so a swap would compile.
        return buildRegionEdgeMaps(brightness, id, edge, labels, list, blurRadius, spread, 2.0f, false, sizeFactor);
    }
    bool sameAs(const RegionMaps& o) const
    {
        return sameBytes(*brightness, *o.brightness) && sameBytes(*id, *o.id) && sameBytes(*edge, *o.edge);
    }
};

// Interior points of each region of labelImage, 30 pixels or more from any edge.
struct Probe
{
    // label is what labelImage stores at (x, y) and must be kept in step with it.
    int x, y, label;
};
const Probe probes[] = {{40, 40, 1}, {120, 260, 1}, {180, 40, 2}, {270, 260, 2}, {225, 150, 3},
                        {240, 135, 3}, {400, 50, 0}, {400, 250, 7}};

SxImageRgbaBytes tensorOf(int w, int h)
{
    SxImageRgbaBytes tensor(*patternImage(w, h, 3));
    // Works in place: the pattern is the input and the same image then holds the tensor.
    EXPECT_TRUE(computeTensorAnglesGpu(&tensor, 1.5f, 4.0f, true));
    return tensor;
}

SxImageRgbaBytes wetFill(const RegionMaps& maps, const SxImageRgbaBytes& tensor, float sizeFactor,
                         const std::vector<std::uint32_t>& list = colours, float wetness = 1.0f)
{
    SxImageRgbaBytes out(width, height);
    EXPECT_TRUE(renderWetRegionFill(&out, tensor, *maps.brightness, *maps.id, *maps.edge, list, wetness, 0.5f, 1.0f,
                                    0, sizeFactor));
    return out;
}
} // namespace

class WatercolourPassesTest : public GpuTest
{
};

TEST_F(WatercolourPassesTest, RegionInteriorsCarryTheirBrightnessAndIdentifierUnlabelledOnesStayCleared)
{
    const SxImageRgbaBytes labels = labelImage();
    for (const float spread : {0.0f, 0.5f, 1.0f})
    {
        RegionMaps maps;
        ASSERT_TRUE(maps.build(labels, colours, spread));
        for (const Probe& p : probes)
        {
            SCOPED_TRACE(testing::Message() << "spread " << spread << " at " << p.x << ", " << p.y);
            const bool coloured = p.label >= 1 && p.label <= 3;
            // Labels 0 and 7 expect the cleared values: brightness 255, identifier 0 and edge 0.
            const int want = coloured ? brightnessByte(colours[p.label - 1]) : 255;
            EXPECT_NEAR(maps.brightness->getValue(p.x, p.y), want, 1);
            // Compared exactly, unlike the brightness, because an identifier off by one would name
            // another region.
            EXPECT_EQ(maps.id->getValue(p.x, p.y), coloured ? p.label : 0);
            EXPECT_NEAR(maps.edge->getValue(p.x, p.y), coloured ? want : 0, 1);
        }
    }
}

TEST_F(WatercolourPassesTest, EmptyColourListLeavesTheClearedMaps)
{
    RegionMaps maps;
    // The labels still mark regions, but with no colours none of them may be drawn.
    ASSERT_TRUE(maps.build(labelImage(), {}));
    EXPECT_TRUE(sameBytes(*maps.brightness, *filledMask(width, height, 255)));
    EXPECT_TRUE(sameBytes(*maps.id, *filledMask(width, height, 0)));
    EXPECT_TRUE(sameBytes(*maps.edge, *filledMask(width, height, 0)));
}

// A one-pixel line is lost to the blur and roughening: spread 0 still marks
// it whole in all three maps, spread 1 only in the edge brightness.
TEST_F(WatercolourPassesTest, SpreadChoosesWhetherTheWholeUnroughenedRegionIsMarked)
{
    SxImageRgbaBytes labels(width, height);
    for (int y = 0; y < height; ++y)
        labels.getData()[200 + y * width].alpha = 1;
    const int want = brightnessByte(colours[0]);
    for (const float spread : {0.0f, 1.0f})
    {
        RegionMaps maps;
        // A blur radius of 12 is far wider than the line, so the blurred shape can't keep it.
        ASSERT_TRUE(maps.build(labels, colours, spread, 1.0f, 12.0f));
        int marked = 0, edge = 0;
        for (int y = 0; y < height; ++y)
        {
            // A row counts only if the identifier and the brightness are both right.
            marked += maps.id->getValue(200, y) == 1 && std::abs(maps.brightness->getValue(200, y) - want) <= 1;
            edge += std::abs(maps.edge->getValue(200, y) - want) <= 1;
        }
        // The edge map must hold the line in all 300 rows at either spread.
        EXPECT_EQ(edge, height) << spread;
        if (spread == 0.0f)
            EXPECT_EQ(marked, height);
        else
            EXPECT_LT(marked, height / 2);
    }
}

TEST_F(WatercolourPassesTest, RegionMapsTiledEqualUntiledAndCompileOncePerRun)
{
    const SxImageRgbaBytes labels = labelImage();
    RegionMaps whole, tiled, again;
    ASSERT_TRUE(whole.build(labels, colours));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
    // Makes sure that tiling really happens: 450 x 300 is larger than 201 both ways. A tile with
    // margins of 150 pixels is 201 + 300 = 501 wide, which fits into 512.
    ASSERT_EQ(watercolourTileEdge(GPUImageOpenGLESContext::getMaxTextureSize()), 201);
    ASSERT_TRUE(tiled.build(labels, colours));
    // Taken after the first tiled run, so a program added by the repeat would raise the count.
    const int cached = getProgramCache().size();
    ASSERT_TRUE(again.build(labels, colours));
    EXPECT_TRUE(whole.sameAs(tiled));
    EXPECT_TRUE(again.sameAs(tiled));
    EXPECT_EQ(getProgramCache().size(), cached);
}

// The noise is kept between calls: a call after one of another size factor
// gives what a fresh run gives.
TEST_F(WatercolourPassesTest, KeptNoiseFollowsTheSizeFactor)
{
    const SxImageRgbaBytes labels = labelImage();
    RegionMaps first, afterOther, fresh;
    // Leaves noise for size factor 1 behind, which the next call must not reuse for factor 3.
    ASSERT_TRUE(first.build(labels, colours, 0.5f, 1.0f));
    ASSERT_TRUE(afterOther.build(labels, colours, 0.5f, 3.0f));
    // A restart of the rendering drops what was kept, so the next build starts afresh.
    stopGpuRendering();
    startGpuRendering();
    ASSERT_TRUE(fresh.build(labels, colours, 0.5f, 3.0f));
    EXPECT_TRUE(afterOther.sameAs(fresh));
    // If the size factor had no effect, the equality above would prove nothing.
    EXPECT_FALSE(first.sameAs(fresh));
}

TEST_F(WatercolourPassesTest, WetPassCounts)
{
    struct Case
    {
        int colours;
        float wetness;
        int wetMode;
        int passes;
    };
    // Modes 0 and 2 agree at 45 passes while mode 1 takes 112. With 24 colours the count per
    // colour falls, though more wetness raises it from 2 to 8, and no colours means no passes.
    for (const Case& c : {Case{1, 0.0f, 0, 45}, Case{1, 0.0f, 2, 45}, Case{1, 0.0f, 1, 112}, Case{24, 2.0f, 0, 8},
                          Case{24, 0.0f, 0, 2}, Case{0, 1.0f, 0, 0}})
        EXPECT_EQ(wetPassesPerColour(c.colours, c.wetness, c.wetMode), c.passes)
            << c.colours << " colours, wetness " << c.wetness << ", mode " << c.wetMode;
}

// The tensor tile of the wet fill is mapped per axis: a tensor twice the
// size has tiles of twice the edge with 300-pixel margins; other aspects and
// a one-pixel tensor keep tiles inside the tensor.
TEST_F(WatercolourPassesTest, TensorTilesAreMappedPerAxis)
{
    struct Case
    {
        float tensorWidth, tensorHeight;
        SxFloatRect want;
    };
    const SxStrokePoint image(1000.0f, 1000.0f);
    for (const Case& c : {Case{2000, 2000, {102, 102, 1103, 1103}}, Case{2000, 500, {102, 25, 1103, 274}},
                          Case{1, 1, {0, 0, 0, 0}}})
    {
        // Tile (1, 1), edge 201, margin 150. At tensor width 2000 the edge is 402 and the margin
        // 300: 402 - 300 = 102 and 803 + 300 = 1103. At height 500 the edge is 100.5 cut to 100
        // and the margin 75: 100 - 75 = 25 and 199 + 75 = 274.
        const SxFloatRect got =
            getTensorTileRect(image, SxStrokePoint(c.tensorWidth, c.tensorHeight), 201, 1, 1, 150);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.right, c.want.right);
        EXPECT_EQ(got.bottom, c.want.bottom);
    }
}

TEST_F(WatercolourPassesTest, EmptyColourListPaintsWhite)
{
    RegionMaps maps;
    ASSERT_TRUE(maps.build(labelImage(), {}));
    const SxImageRgbaBytes out = wetFill(maps, tensorOf(width, height), 1.0f, {});
    EXPECT_TRUE(sameBytes(out, *filledImage(width, height, SxRgbaPixel::fromArgb(255, 255, 255, 255))));
}

TEST_F(WatercolourPassesTest, WetFillKeepsEachColourInItsRegion)
{
    const SxImageRgbaBytes labels = labelImage();
    RegionMaps maps;
    ASSERT_TRUE(maps.build(labels, colours));
    const SxImageRgbaBytes out = wetFill(maps, tensorOf(width, height), 1.0f);
    for (const Probe& p : probes)
    {
        const bool coloured = p.label >= 1 && p.label <= 3;
        // Areas without a colour of their own keep the white ground.
        const SxRgbaPixel want = coloured ? SxRgbaPixel::fromWord(colours[p.label - 1])
                                          : SxRgbaPixel::fromArgb(255, 255, 255, 255);
        EXPECT_TRUE(nearColour(out.getData()[p.x + p.y * width], want, 6)) << p.x << ", " << p.y;
    }
}

// The wet passes sample between texels; a tile's own coordinates may still
// round the odd sample differently where two colours meet, while a seam or a
// misplaced tensor tile differs along whole tile edges. A small size factor
// keeps the passes' reach within the tile margin.
TEST_F(WatercolourPassesTest, WetFillTiledEqualsUntiled)
{
    RegionMaps maps;
    ASSERT_TRUE(maps.build(labelImage(), colours));
    // Neither tensor has the size of the image, so both runs go through the mapping of tensor
    // tiles.
    const SxImageRgbaBytes twice = tensorOf(2 * width, 2 * height);
    const SxImageRgbaBytes dot = tensorOf(1, 1);
    const SxImageRgbaBytes whole = wetFill(maps, twice, 0.1f, colours, 0.0f);
    const SxImageRgbaBytes wholeDot = wetFill(maps, dot, 0.1f, colours, 0.0f);
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
    // Pairs of pointers, so the images are not copied into the list.
    for (const auto& [tensor, untiled] : {std::pair{&twice, &whole}, std::pair{&dot, &wholeDot}})
    {
        const SxImageRgbaBytes tiled = wetFill(maps, *tensor, 0.1f, colours, 0.0f);
        int differing = 0;
        for (long i = 0; i < static_cast<long>(width) * height; ++i)
            differing += !nearColour(tiled.getData()[i], untiled->getData()[i], 1);
        // A seam would run for hundreds of pixels, so a limit of 8 lets stray rounding through but
        // no tile edge.
        EXPECT_LE(differing, 8) << tensor->getWidth();
        EXPECT_LE(maxByteDifference(tiled, *untiled), 16) << tensor->getWidth();
    }
}
