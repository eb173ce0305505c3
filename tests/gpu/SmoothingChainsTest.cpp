#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <functional>

#include "gpu/GPURenderGlobals.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/passes/BilateralPasses.h"
#include "gpu/passes/GpuTileRules.h"
#include "gpu/passes/StreamlinePasses.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxTensorField.h"
#include "tests/gpu/OpenCvImages.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ImageComparison.h"

namespace smoothing_chains_test
{
class SmoothingChainsTest : public GpuTest
{
};

// The mean difference of red, green and blue.
double meanColourDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const SxRgbaPixel p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

// Pixels of the rectangle (inclusive) whose colours differ by more than one level.
int pixelsApart(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, const SxFloatRect& rect)
{
    int apart = 0;
    for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y)
        for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x)
        {
            const SxRgbaPixel p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.red - q.red) > 1 || std::abs(p.green - q.green) > 1 || std::abs(p.blue - q.blue) > 1)
                ++apart;
        }
    return apart;
}

// Values rising from 80 on the left to 255 on the right.
void fillRamp(SxImageAlphaByte& mask)
{
    const int width = mask.getWidth(), height = mask.getHeight();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.getRowPointer(y)[x] = static_cast<std::uint8_t>(80 + 175 * x / std::max(width - 1, 1));
}

SxTensorField greyTensors(const SxImageRgbaBytes& image)
{
    const SxImageAlphaByte grey(image);
    return computeStructureTensors(&grey);
}

// Tile edges and margins: the chain's reach raises the margins; the tensor
// image's tiles follow each axis by its own ratio and are never empty.
TEST(SmoothingChainTiles, MarginsCoverTheReachAndTensorTilesMapPerAxis)
{
    // A 4000 x 3000 picture on 8 processors with a 16384 limit: tiles of 2000,
    // 2 x 2 of them, margin 25 x 3.90625 = 97 (beyond the walk's reach).
    EXPECT_EQ(anisotropicBlurMargin(4000, 3000, 30.0f, 1.0f), 97);
    EXPECT_EQ(gpuTileEdge(GpuTilePass::motionBlur, 8, 16384, 97), 2000);
    int columns = 0, rows = 0;
    getTileCounts(SxStrokePoint(4000.0f, 3000.0f), 2000, columns, rows);
    EXPECT_EQ(columns * 10 + rows, 22);
    // A long walk on a small picture: the margin is the walk's reach.
    EXPECT_EQ(anisotropicBlurMargin(500, 400, 500.0f, 2.0f), static_cast<int>(streamlineReach(500.0f, 2.0f)));
    EXPECT_GT(streamlineReach(500.0f, 2.0f), 25.0 * 500 / 1024);

    // Edge flow, length 10 at docScale 1.5: margin 30; a tensor image of half
    // the width has tiles of T / 2 with margin 15 across and the image's down.
    EXPECT_EQ(anisotropicSmoothMargin(10.0f, 1.5f, 1), 30.0);
    const SxFloatRect half =
        getTensorTileRect(SxStrokePoint(4000.0f, 3000.0f), SxStrokePoint(2000.0f, 3000.0f), 2000, 1, 0, 30.0);
    EXPECT_EQ(half.left, 1000.0f - 15.0f);
    EXPECT_EQ(half.right, 1999.0f);
    EXPECT_EQ(half.top, 0.0f);
    EXPECT_EQ(half.bottom, 1999.0f + 30.0f);

    // Equal ratios give the tensor's own tiles of int(T x ratio), margin int(97 x ratio).
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    {
        const SxFloatRect mapped =
            getTensorTileRect(SxStrokePoint(4000.0f, 3000.0f), SxStrokePoint(1000.0f, 750.0f), 2000, column, row, 97.0);
        SxFloatRect own, margins;
        getTileRectWithMargin(own, SxStrokePoint(1000.0f, 750.0f), 500, column, row, 24, margins);
        EXPECT_EQ(mapped.left, own.left);
        EXPECT_EQ(mapped.top, own.top);
        EXPECT_EQ(mapped.right, own.right);
        EXPECT_EQ(mapped.bottom, own.bottom);
    }

    // Another aspect, or a tensor so small that T x ratio is below one pixel:
    // rectangles inside the tensor, at least one pixel, never inverted.
    const struct
    {
        float tensorWidth, tensorHeight;
    } tensors[] = {{10.0f, 1000.0f}, {1.0f, 1.0f}, {3.0f, 2.0f}, {8000.0f, 20.0f}};
    for (const auto& t : tensors)
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 2; ++row)
            {
                const SxFloatRect r = getTensorTileRect(SxStrokePoint(4000.0f, 3000.0f),
                                                        SxStrokePoint(t.tensorWidth, t.tensorHeight), 2000, column,
                                                        row, 97.0);
                EXPECT_GE(r.left, 0.0f);
                EXPECT_GE(r.top, 0.0f);
                EXPECT_GE(r.right, r.left);
                EXPECT_GE(r.bottom, r.top);
                EXPECT_LE(r.right, t.tensorWidth - 1.0f);
                EXPECT_LE(r.bottom, t.tensorHeight - 1.0f);
            }
}

// The separable bilateral filter's spread: below 1 it narrows the window,
// above it spaces the taps; the margin reaches as far as the taps.
TEST(SmoothingChainTiles, BilateralSpreadAndMargin)
{
    const struct
    {
        float radius, spread, taps, multiply;
        int margin;
    } cases[] = {
        {6.0f, 0.5f, 3.0f, 1.0f, 6},  // margin int(radius)
        {6.0f, 2.0f, 6.0f, 2.0f, 13}, // int(radius) misses the 12 pixels the taps reach
        {5.0f, 1.5f, 5.0f, 1.5f, 9},
    };
    for (const auto& c : cases)
    {
        float taps = 0.0f, multiply = 0.0f;
        bilateralSpreadSettings(c.radius, c.spread, taps, multiply);
        EXPECT_EQ(taps, c.taps) << c.spread;
        EXPECT_EQ(multiply, c.multiply) << c.spread;
        EXPECT_EQ(bilateralFilterMargin(c.radius, c.spread, 16384), c.margin) << c.spread;
    }
}

// Below a 2000-pixel limit the smoothing runs on the CPU, the mask ignored;
// amplitude 0 leaves the picture alone.
TEST_F(SmoothingChainsTest, AnisotropicBlurFallsBackToTheCpu)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(160, 120);
    SxImageRgbaBytes gpu = source, cpu = source, masked = source, still = source;
    ASSERT_TRUE(anisotropicBlurGpu(&gpu, 30.0f, 1.0f, 30.0f, 1.0f, nullptr, nullptr));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(1024);
    ASSERT_TRUE(anisotropicBlurGpu(&cpu, 30.0f, 1.0f, 30.0f, 1.0f, nullptr, nullptr));
    const SxImageAlphaByte nothing(160, 120);
    ASSERT_TRUE(anisotropicBlurGpu(&masked, 30.0f, 1.0f, 30.0f, 1.0f, nullptr, &nothing));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    EXPECT_GT(meanColourDifference(gpu, source), 2.0);
    EXPECT_GT(meanColourDifference(cpu, source), 2.0);
    EXPECT_TRUE(sameBytes(masked, cpu));
    ASSERT_TRUE(anisotropicBlurGpu(&still, 0.0f, 1.0f, 30.0f, 1.0f, nullptr, nullptr));
    EXPECT_TRUE(sameBytes(still, source));
}

// The two paths smooth alike. The CPU path truncates the sum at every
// direction, half a level lost per direction on average, where the GPU's
// framebuffer rounds: the GPU result is brighter by that much, and once that
// offset is taken away the two lie within 4 levels on average.
TEST_F(SmoothingChainsTest, AnisotropicBlurMatchesItsCpuPath)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(160, 120);
    for (const float angleStep : {30.0f, 60.0f, 90.0f})
    {
        SxImageRgbaBytes gpu = source, cpu = source;
        ASSERT_TRUE(anisotropicBlurGpu(&gpu, 30.0f, 1.0f, angleStep, 1.0f, nullptr, nullptr));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(1024);
        ASSERT_TRUE(anisotropicBlurGpu(&cpu, 30.0f, 1.0f, angleStep, 1.0f, nullptr, nullptr));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        const int channels = 3 * source.getWidth() * source.getHeight();
        const auto differences = [&](double offset) {
            double signedSum = 0.0, absoluteSum = 0.0;
            for (int y = 0; y < source.getHeight(); ++y)
                for (int x = 0; x < source.getWidth(); ++x)
                {
                    const SxRgbaPixel p = gpu.getPixel(x, y), q = cpu.getPixel(x, y);
                    for (const int d : {p.red - q.red, p.green - q.green, p.blue - q.blue})
                    {
                        signedSum += d;
                        absoluteSum += std::abs(d - offset);
                    }
                }
            return std::pair{signedSum / channels, absoluteSum / channels};
        };
        const double truncationLoss = 0.5 * 360.0 / angleStep;
        EXPECT_NEAR(differences(0.0).first, truncationLoss, 1.0) << angleStep;
        EXPECT_LE(differences(truncationLoss).second, 4.0) << angleStep;
        EXPECT_GT(meanColourDifference(gpu, source), 2.0) << angleStep;
    }
}

// Each tile of the single-tile routine equals that tile of the whole-image
// smoothing with the same field and mask, and nothing else changes; the
// tensor image may be of any size.
TEST_F(SmoothingChainsTest, TileRoutineEqualsTheWholeSmoothing)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(150, 120);
    SxImageAlphaByte mask(150, 120);
    fillRamp(mask);
    const SxTensorField field = greyTensors(source);
    SxImageRgbaFloat tensor(150, 120);
    tensorFieldToImage(field, tensor);
    SxImageRgbaBytes whole = source;
    ASSERT_TRUE(anisotropicBlurGpu(&whole, 30.0f, 0.8f, 30.0f, 1.0f, &field, &mask));
    const SxStrokePoint size(150.0f, 120.0f);
    for (const auto& [column, row] : {std::pair{0, 0}, {2, 1}, {1, 0}})
    {
        SxImageRgbaBytes one = source;
        ASSERT_TRUE(anisotropicBlurTileGpu(&one, 30.0f, 0.8f, 30.0f, 1.0f, &tensor, &mask, &column, &row, 64));
        SxFloatRect interior;
        getTileRect(interior, size, 64, column, row);
        // A walk's places are reckoned from its texture's own coordinates: a
        // few samples land a hair apart.
        const int tilePixels =
            static_cast<int>((interior.right - interior.left + 1) * (interior.bottom - interior.top + 1));
        EXPECT_LE(pixelsApart(one, whole, interior), tilePixels / 100) << column << "," << row;
        const int changed = pixelsApart(one, source, SxFloatRect::ofImage(150, 120));
        EXPECT_LE(changed, tilePixels);
        EXPECT_GT(changed, 0);
    }
    for (const auto& [w, h] : {std::pair{10, 100}, {1, 1}, {300, 7}})
    {
        SxImageRgbaFloat other(w, h);
        for (int i = 0; i < w * h; ++i)
            other.getData()[i] = {0.0f, 1.0f, 0.0f, 0.1f};
        SxImageRgbaBytes image = source;
        const int column = 2, row = 1;
        EXPECT_TRUE(anisotropicBlurTileGpu(&image, 30.0f, 0.8f, 30.0f, 1.0f, &other, &mask, &column, &row, 64))
            << w << " x " << h;
    }
}

// The tile routine without a mask (or a tensor, or with a tile outside the
// grid) refuses, says why and leaves the picture alone.
TEST_F(SmoothingChainsTest, TileRoutineRefusesWhatItCannotDraw)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(150, 120);
    SxImageAlphaByte mask(150, 120);
    fillRamp(mask);
    const SxImageAlphaByte small(20, 20);
    SxImageRgbaFloat tensor(150, 120);
    tensorFieldToImage(greyTensors(source), tensor);
    const int zero = 0, three = 3;
    const struct
    {
        const SxImageRgbaFloat* tensor;
        const SxImageAlphaByte* mask;
        const int* column;
        int tile;
    } cases[] = {{&tensor, nullptr, &zero, 64}, {nullptr, &mask, &zero, 64}, {&tensor, &mask, &three, 64},
                 {&tensor, &small, &zero, 64}, {&tensor, &mask, &zero, 0},  {&tensor, &mask, nullptr, 64}};
    int n = 0;
    for (const auto& c : cases)
    {
        CapturingLogger logger;
        juce::Logger::setCurrentLogger(&logger);
        SxImageRgbaBytes image = source;
        EXPECT_FALSE(anisotropicBlurTileGpu(&image, 30.0f, 0.8f, 30.0f, 1.0f, c.tensor, c.mask, c.column, &zero,
                                            c.tile))
            << "case " << n;
        juce::Logger::setCurrentLogger(nullptr);
        EXPECT_TRUE(sameBytes(image, source)) << "case " << n;
        EXPECT_EQ(logger.snapshot().size(), 1) << "case " << n++;
    }
}

// Tiles carry each chain's whole reach: tiled equals untiled.
TEST_F(SmoothingChainsTest, ChainsTiledEqualUntiled)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(300, 270);
    SxImageRgbaBytes tensor = source;
    ASSERT_TRUE(computeTensorAnglesGpu(&tensor, 1.5f, 4.0f, true));
    const SxTensorField field = greyTensors(source);
    SxImageAlphaByte mask(300, 270);
    fillRamp(mask);
    const std::function<bool(SxImageRgbaBytes*)> passes[] = {
        [&](SxImageRgbaBytes* i) {
            return anisotropicSmoothSharpenGpu(i, i, &tensor, 5.0f, 6.0f, 0.5f, 2.0f, 0.6f, 3.0f, 0.8f, 1.0f);
        },
        [&](SxImageRgbaBytes* i) { return anisotropicBlurSinglePassGpu(i, 30.0f, 0.8f, 1.0f, &field, &mask, 0.7f); },
    };
    int n = 0;
    for (const auto& pass : passes)
    {
        SxImageRgbaBytes untiled = source, tiled = source;
        ASSERT_TRUE(pass(&untiled));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
        ASSERT_TRUE(pass(&tiled));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_GT(maxByteDifference(untiled, source), 10) << "pass " << n;
        EXPECT_LE(pixelsApart(tiled, untiled, SxFloatRect::ofImage(300, 270)), 300 * 270 / 1000) << "pass " << n++;
    }
}

// The sharpened smoothing into another destination equals it in place and
// leaves the source alone; sizes that differ are refused.
TEST_F(SmoothingChainsTest, SmoothSharpenWritesTheDestination)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(120, 90);
    SxImageRgbaBytes tensor = source;
    ASSERT_TRUE(computeTensorAnglesGpu(&tensor, 1.5f, 4.0f, false));
    SxImageRgbaBytes inPlace = source, input = source, destination(120, 90);
    ASSERT_TRUE(anisotropicSmoothSharpenGpu(&inPlace, &inPlace, &tensor, 5.0f, 4.0f, 0.0f, 2.0f, 0.6f, 3.0f, 0.8f, 1.0f));
    ASSERT_TRUE(anisotropicSmoothSharpenGpu(&destination, &input, &tensor, 5.0f, 4.0f, 0.0f, 2.0f, 0.6f, 3.0f, 0.8f, 1.0f));
    EXPECT_TRUE(sameBytes(input, source));
    EXPECT_TRUE(sameBytes(destination, inPlace));
    SxImageRgbaBytes wrong(60, 90);
    const SxImageRgbaBytes wrongBefore = wrong;
    EXPECT_FALSE(anisotropicSmoothSharpenGpu(&wrong, &input, &tensor, 5.0f, 4.0f, 0.0f, 2.0f, 0.6f, 3.0f, 0.8f, 1.0f));
    EXPECT_TRUE(sameBytes(wrong, wrongBefore));
}
} // namespace smoothing_chains_test
