#include "tests/gpu/GpuTestSupport.h"

#include <cmath>

#include "gpu/GPUImageRawDataInput.h"
#include "gpu/filters/GPUImageTensorFlow.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxImageAlphaByte.h"
#include "tests/gpu/FilterRunSupport.h"

namespace
{
// Horizontal bands of height 8 alternating 60 and 190, with seeded noise of
// +-40 on every pixel.
SxImageRgbaBytes makeNoisyBands(int width, int height, juce::int64 seed)
{
    juce::Random random(seed);
    SxImageRgbaBytes image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int base = (y / 8) % 2 == 0 ? 60 : 190;
            const auto v = static_cast<std::uint8_t>(std::clamp(base + random.nextInt(81) - 40, 0, 255));
            image.setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
        }
    return image;
}

// A tensor image whose every pixel says: edges run along the rows (angle 0).
SxImageRgbaBytes rowTensor(int width, int height)
{
    SxImageRgbaBytes tensor(width, height);
    tensor.fill(SxRgbaPixel::fromArgb(255, 255, 128, 255));
    return tensor;
}

// The mean spread of the red values within each row, and the largest
// distance of a row's mean from the clean band value, over the rows two
// pixels or more from a band's border.
void rowStatistics(const SxImageRgbaBytes& image, double& spread, double& meanError)
{
    spread = 0.0;
    meanError = 0.0;
    int rows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        if (y % 8 < 2 || y % 8 > 5)
            continue;
        double sum = 0.0, squares = 0.0;
        for (int x = 20; x < image.getWidth() - 20; ++x)
        {
            const double v = image.getPixel(x, y).red;
            sum += v;
            squares += v * v;
        }
        const int n = image.getWidth() - 40;
        const double mean = sum / n;
        spread += std::sqrt(std::max(0.0, squares / n - mean * mean));
        meanError = std::max(meanError, std::abs(mean - ((y / 8) % 2 == 0 ? 60.0 : 190.0)));
        ++rows;
    }
    spread /= rows;
}

class TensorFlowTest : public GpuTest
{
};
} // namespace

TEST(TensorFlowText, TokensTakeTheLengthAndTheScale)
{
    struct LengthCase
    {
        float length;
        const char* text;
    };
    for (const LengthCase c : {LengthCase{0.4f, "1"}, LengthCase{7.9f, "7"}, LengthCase{1.0f, "1"},
                               LengthCase{-3.0f, "1"}, LengthCase{NAN, "1"}})
        EXPECT_EQ(GPUImageTensorFlowFilter::lengthLiteral(c.length), c.text) << c.length;
    struct ScaleCase
    {
        float scale;
        const char* text;
    };
    for (const ScaleCase c : {ScaleCase{1.0f, "1.00"}, ScaleCase{0.125f, "0.13"}, ScaleCase{-0.125f, "-0.13"},
                              ScaleCase{2.5f, "2.50"}, ScaleCase{0.004f, "0.00"}, ScaleCase{12.999f, "13.00"}})
        EXPECT_EQ(GPUImageTensorFlowFilter::docScaleLiteral(c.scale), c.text) << c.scale;
    EXPECT_EQ(GPUImageTensorFlowFilter::assembleText("int n = HARD_CODED_LENGTH; float s = DOC_SCALE; DOC_SCALE", 7.9f,
                                                     0.125f),
              "int n = 7; float s = 0.13; 0.13");
}

TEST(TensorFlowText, MarginCoversEveryPass)
{
    EXPECT_EQ(anisotropicSmoothMargin(7.0f, 1.0f, 1), 14.0);
    EXPECT_GE(anisotropicSmoothMargin(7.5f, 1.0f, 6), 6.0 * 8.0);
}

// Smoothing along the rows takes the noise out of each band and keeps the
// bands' values and borders.
TEST_F(TensorFlowTest, SmoothingFollowsTheTensorAndKeepsEdges)
{
    SxImageRgbaBytes image = makeNoisyBands(200, 96, 3);
    double spreadBefore = 0.0, errorBefore = 0.0, spreadAfter = 0.0, errorAfter = 0.0;
    rowStatistics(image, spreadBefore, errorBefore);
    const SxImageRgbaBytes tensor = rowTensor(50, 24); // a quarter of the size
    ASSERT_TRUE(anisotropicSmoothGpu(&image, &tensor, 7.0f, 1.0f, 3));
    rowStatistics(image, spreadAfter, errorAfter);
    EXPECT_LT(spreadAfter, spreadBefore / 3.0);
    EXPECT_LT(errorAfter, errorBefore + 1.0);
    // The border rows stay apart: no smoothing across the bands.
    for (int x = 20; x < 180; x += 13)
        EXPECT_GT(std::abs(image.getPixel(x, 8).red - image.getPixel(x, 7).red), 80) << x;
}

TEST_F(TensorFlowTest, NoPassesDrawOne)
{
    const SxImageRgbaBytes source = makeNoisyBands(120, 64, 5);
    const SxImageRgbaBytes tensor = rowTensor(120, 64);
    SxImageRgbaBytes none(source), one(source);
    ASSERT_TRUE(anisotropicSmoothGpu(&none, &tensor, 5.0f, 1.0f, 0));
    ASSERT_TRUE(anisotropicSmoothGpu(&one, &tensor, 5.0f, 1.0f, 1));
    EXPECT_TRUE(sameBytes(none, one));
    EXPECT_FALSE(sameBytes(none, source));
}

// Tiles of 256 give what one tile gives, for tensors of the image's size, of
// another aspect, and so small that a tile's share of it rounds to nothing.
TEST_F(TensorFlowTest, TiledEqualsUntiledForAnyTensorSize)
{
    const SxImageRgbaBytes source = makeOpaqueRandomImage(600, 420, 11);
    struct Case
    {
        int width, height;
    };
    for (const Case c : {Case{600, 420}, Case{100, 150}, Case{3, 2}})
    {
        // A smooth field: in a field of random directions the lines are chaotic,
        // and the last bit of a coordinate would decide them.
        SxImageRgbaBytes tensor = makeOpaqueRandomImage(c.width, c.height, 12);
        ASSERT_TRUE(computeTensorAnglesGpu(&tensor, 8.0f, 20.0f, true));
        SxImageRgbaBytes whole(source), tiled(source);
        ASSERT_TRUE(anisotropicSmoothGpu(&whole, &tensor, 6.0f, 1.5f, 2));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
        ASSERT_TRUE(anisotropicSmoothGpu(&tiled, &tensor, 6.0f, 1.5f, 2));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_LE(maxByteDifference(whole, tiled), 1) << c.width << " x " << c.height;
    }
}

TEST_F(TensorFlowTest, MissingTensorFailsAndKeepsTheImage)
{
    const SxImageRgbaBytes source = makeNoisyBands(64, 32, 2);
    SxImageRgbaBytes image(source);
    SxImageRgbaBytes empty;
    EXPECT_FALSE(anisotropicSmoothGpu(&image, nullptr, 5.0f, 1.0f, 1));
    EXPECT_FALSE(anisotropicSmoothGpu(&image, &empty, 5.0f, 1.0f, 1));
    EXPECT_TRUE(sameBytes(image, source));
}

// Edge flow cleans the bands along the rows too, and keeps them apart.
TEST_F(TensorFlowTest, EdgeFlowDrawsLinesAlongTheTensor)
{
    const SxImageRgbaBytes source = makeNoisyBands(200, 96, 4);
    const SxImageRgbaBytes tensor = rowTensor(200, 96);
    GPUImageEdgeFlow flow;
    ASSERT_TRUE(flow.setup(&tensor, 7.0f, 4, 1.0f));
    const SxImageRgbaBytes out = drawnOnce(flow, source);
    double spreadBefore = 0.0, errorBefore = 0.0, spreadAfter = 0.0, errorAfter = 0.0;
    rowStatistics(source, spreadBefore, errorBefore);
    rowStatistics(out, spreadAfter, errorAfter);
    EXPECT_LT(spreadAfter, spreadBefore / 2.0);
    EXPECT_LT(errorAfter, 12.0);
    flow.cleanUp();
}

// Across a region border of the edge map the edge-aware smoothing does not
// mix colours; the plain one does.
TEST_F(TensorFlowTest, EdgeAwareSmoothingStopsAtTheEdgeMap)
{
    constexpr int width = 100, height = 40;
    SxImageRgbaBytes source(width, height);
    SxImageAlphaByte regions(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            source.setPixel(x < 50 ? SxRgbaPixel::fromArgb(255, 220, 30, 30) : SxRgbaPixel::fromArgb(255, 30, 30, 220),
                            x, y);
            regions.setValue(x, y, x < 50 ? 0 : 255);
        }
    const SxImageRgbaBytes tensor = rowTensor(width, height);
    GPUImageEdgeFlowEdgeAware aware;
    ASSERT_TRUE(aware.setup(&tensor, &regions, 8.0f, 0.05f, 1.0f));
    const SxImageRgbaBytes kept = drawnOnce(aware, source);
    GPUImageAnisotropicSmooth plain;
    ASSERT_TRUE(plain.setup(&tensor, 8.0f, 1.0f));
    const SxImageRgbaBytes mixed = drawnOnce(plain, source);
    EXPECT_TRUE(nearColour(kept.getPixel(48, 20), source.getPixel(48, 20), 3));
    EXPECT_TRUE(nearColour(kept.getPixel(51, 20), source.getPixel(51, 20), 3));
    EXPECT_FALSE(nearColour(mixed.getPixel(48, 20), source.getPixel(48, 20), 30));
    aware.cleanUp();
    plain.cleanUp();
}

// Dark rings on a light mask become soft bright lines on dark, along the rings.
TEST_F(TensorFlowTest, FlowLineMaskTracesDarkLines)
{
    constexpr int width = 300, height = 200;
    SxImageAlphaByte mask(width, height);
    auto ringDistance = [](int x, int y) {
        const float dx = x - 150.0f, dy = y - 100.0f;
        return std::fmod(std::sqrt(dx * dx + dy * dy), 16.0f); // a dark ring where this is below 3
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.setValue(x, y, ringDistance(x, y) < 3.0f ? 40 : 220);
    ASSERT_TRUE(makeFlowLineMask(&mask, 1.0f, 6.0f, 4.0f));
    ASSERT_EQ(mask.getWidth(), width);
    ASSERT_EQ(mask.getHeight(), height);
    double onLines = 0.0, between = 0.0;
    int lineCount = 0, betweenCount = 0;
    for (int y = 20; y < height - 20; ++y)
        for (int x = 20; x < width - 20; ++x)
        {
            const float d = ringDistance(x, y);
            if (d > 0.5f && d < 2.5f)
                onLines += mask.getValue(x, y), ++lineCount;
            else if (d > 7.0f && d < 12.0f)
                between += mask.getValue(x, y), ++betweenCount;
        }
    EXPECT_GT(onLines / lineCount, 150.0);
    EXPECT_LT(between / betweenCount, 60.0);

    SxImageAlphaByte empty;
    EXPECT_TRUE(makeFlowLineMask(&empty, 1.0f, 6.0f, 4.0f));
    EXPECT_FALSE(makeFlowLineMask(nullptr, 1.0f, 6.0f, 4.0f));
}
