// The edge, line and local-contrast masks on a 12-megapixel (4000 x 3000)
// picture; the Sobel mask beside OpenCV's |Sobel x| + |Sobel y| (the ratio of
// the two is the figure to watch).

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <random>

#include "image/SxEdgeMasks.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Despite its name, edgeSide is the width; edgeHigh is the height.
constexpr int edgeSide = 4000;
constexpr int edgeHigh = 3000;

// Rings, hard-edged stripes and grain in each channel; opaque. The first call
// builds it (and edgeGrey's mask): every benchmark calls both before its
// timed loop.
const SxImageRgbaBytes& edgePicture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = []
    {
        auto p = std::make_unique<SxImageRgbaBytes>(edgeSide, edgeHigh);
        // A fixed seed gives std::mt19937 the same sequence on each platform, so separate runs
        // work on the same grain.
        std::mt19937 random(7);
        for (int y = 0; y < edgeHigh; ++y)
            for (int x = 0; x < edgeSide; ++x)
            {
                // The remainder 0 to 8 becomes -4 to 4. The cast to int must come before the
                // subtraction: the generator returns an unsigned type, in which 2 - 4 would wrap
                // to a huge number. One draw per pixel serves the three colour channels.
                const int grain = int(random() % 9) - 4;
                // Rings around the picture's centre, one full wave about every 314 pixels (2 pi /
                // 0.02).
                const double ring = std::sin(std::hypot(x - 2000.0, y - 1500.0) * 0.02);
                // Diagonal stripes 180 pixels wide along x, moving one pixel left every two rows.
                // On row 0, x = 0 to 179 gives 0 and is a stripe, while x = 180 gives 1 and is
                // not.
                const bool stripe = (x + y / 2) / 180 % 2 == 0;
                // Clamps before narrowing, since converting an out-of-range double to a byte is
                // undefined. The ramp needs it at both ends: x = 0 with grain -4 becomes 0, and x
                // = 3999 with grain 4 gives about 258.9 and becomes 255.
                const auto byte = [](double v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                p->setPixel({255, byte(128 + 90 * ring + grain), byte((stripe ? 190 : 70) + grain),
                             byte(x * 255.0 / edgeSide + grain)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

// Building the mask calls edgePicture, so the first call here brings both images into being.
const SxImageAlphaByte& edgeGrey()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = []
    {
        auto m = std::make_unique<SxImageAlphaByte>(edgeSide, edgeHigh);
        m->setFromRgbaAverage(edgePicture());
        return m;
    }();
    return *mask;
}

// UseRealTime makes wall-clock time the measure. CPU time by default counts the benchmark's own
// thread, which would hide work done on other threads.
#define VELUMBRA_EDGE_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

//==== Sobel, beside OpenCV ======================================================
void BM_SobelEdgesAlpha(benchmark::State& state)
{
    SxImageAlphaByte out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        sobelEdgesAlpha(&edgeGrey(), &out);
}
VELUMBRA_EDGE_TIMED(BM_SobelEdgesAlpha);

// The same values: |gx| and |gy| saturated to bytes, added with saturation.
void BM_OpenCvSobelGrey(benchmark::State& state)
{
    // Wraps the mask's own bytes without copying, rows before columns, and assumes unpadded rows.
    // The constructor wants a non-const pointer, hence the cast; Sobel just reads from it.
    const cv::Mat in(edgeHigh, edgeSide, CV_8UC1, const_cast<std::uint8_t*>(edgeGrey().getData()));
    // These start empty. OpenCV allocates them on the first pass and reuses them afterwards, as
    // size and type stay the same.
    cv::Mat gx, gy, ax, ay, out;
    edgeGrey();
    edgePicture();
    for (auto _ : state)
    {
        // Signed 16-bit output keeps the direction and full size of the gradient: the 3 x 3 kernel
        // reaches 4 x 255 = 1020 either way, which a byte would cut off.
        cv::Sobel(in, gx, CV_16S, 1, 0, 3);
        cv::Sobel(in, gy, CV_16S, 0, 1, 3);
        // Takes the absolute value and saturates, so -300 becomes 255.
        cv::convertScaleAbs(gx, ax);
        cv::convertScaleAbs(gy, ay);
        // Byte addition in OpenCV saturates too: 200 + 100 gives 255 instead of wrapping to 44.
        cv::add(ax, ay, out);
    }
}
VELUMBRA_EDGE_TIMED(BM_OpenCvSobelGrey);

void BM_SobelEdgesRgba(benchmark::State& state)
{
    SxImageRgbaBytes out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        sobelEdgesRgba(&edgePicture(), &out);
}
VELUMBRA_EDGE_TIMED(BM_SobelEdgesRgba);

//==== Thresholds and blurs of masks ================================================
void BM_LocalMeanThresholdAlpha(benchmark::State& state)
{
    SxImageAlphaByte out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        edgeGrey().thresholdAgainstLocalMean(&out, 4.0f, 0.2f);
}
VELUMBRA_EDGE_TIMED(BM_LocalMeanThresholdAlpha);

// Takes the same 4.0 and 0.2 as the mask version above, so the two times can be set side by side.
void BM_LocalMeanThresholdRgba(benchmark::State& state)
{
    SxImageRgbaBytes out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        thresholdRgbaAgainstLocalMean(&edgePicture(), &out, 4.0f, 0.2f);
}
VELUMBRA_EDGE_TIMED(BM_LocalMeanThresholdRgba);

void BM_DifferenceOfBlurs(benchmark::State& state)
{
    SxImageAlphaByte out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        differenceOfBlursMask(&edgeGrey(), &out, 5.0f);
}
VELUMBRA_EDGE_TIMED(BM_DifferenceOfBlurs);

//==== Glow and stylisation ============================================================
void BM_EdgeGlowAtSize500(benchmark::State& state)
{
    SxImageAlphaByte out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
        edgeGlowAtReducedSize(&edgeGrey(), &out, 1.0f, 500.0f);
}
VELUMBRA_EDGE_TIMED(BM_EdgeGlowAtSize500);

void BM_StylizeAlphaMaskAtSize1000(benchmark::State& state)
{
    SxImageAlphaByte mask(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
    {
        // The mask is stylised in place, so it has to be refilled or the next pass would work on
        // its own result. The copy is part of the measured time.
        mask.copyPixelsFrom(&edgeGrey());
        stylizeAlphaMaskAtSize(&mask, 1.0f, 0.5f, 1000.0f);
    }
}
VELUMBRA_EDGE_TIMED(BM_StylizeAlphaMaskAtSize1000);

void BM_StylizeAlphaMaskFullSize(benchmark::State& state)
{
    SxImageAlphaByte work(edgeSide, edgeHigh), out(edgeSide, edgeHigh);
    edgeGrey();
    edgePicture();
    for (auto _ : state)
    {
        // Refilled so that each pass starts from the same input whatever the call leaves in work.
        // This copy is timed as well.
        work.copyPixelsFrom(&edgeGrey());
        stylizeAlphaMask(&work, &out, 1.0f, 0.5f, 1.0f, true, 1.0f);
    }
}
VELUMBRA_EDGE_TIMED(BM_StylizeAlphaMaskFullSize);
} // namespace
