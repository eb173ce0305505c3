// The SUSAN edges, the line thinning and the warp field on a 12-megapixel
// (4000 x 3000) picture; the thinning beside OpenCV's (Zhang-Suen) on the
// same line art.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxSusanEdges.h"
#include "image/SxWarpField.h"

namespace
{
// Generated inputs are built once from fixed seeds and shared by the benchmarks as read-only
// pictures. Edge detection and thinning work in place, so their loops first copy the input back
// into a work picture, and that copy is part of the time. The warp benchmark reads the shared
// colour picture through a shared field into a separate output. Shared inputs are requested once
// before the loops, which keeps their construction out of the figures.
constexpr int side = 4000;
constexpr int high = 3000;

// Soft rings, hard stripes and grain: edges of every direction and strength.
const SxImageAlphaByte& greyPicture()
{
    static const std::unique_ptr<SxImageAlphaByte> image = []
    {
        auto p = std::make_unique<SxImageAlphaByte>(side, high);
        std::mt19937 random(3);
        for (int y = 0; y < high; ++y)
            for (int x = 0; x < side; ++x)
            {
                // The sine of the distance from the centre repeats about every 314 pixels (2 pi /
                // 0.02).
                const double ring = std::sin(std::hypot(x - 2000.0, y - 1500.0) * 0.02);
                // Stripes are 180 pixels wide and slant by one pixel every two rows, so their
                // edges are neither upright nor level.
                const bool stripe = (x + y / 2) / 180 % 2 == 0;
                // The sum stays between 6 (60 - 50 - 4) and 204 (60 + 50 + 90 + 4), so the clamp
                // does not flatten any part of the picture.
                const int v = 60 + int(50 * ring) + (stripe ? 90 : 0) + int(random() % 9) - 4;
                p->setValue(x, y, std::uint8_t(std::clamp(v, 0, 255)));
            }
        return p;
    }();
    return *image;
}

// Line art: a few thousand pen strokes 2 to 10 pixels wide in 255 on 0.
const SxImageAlphaByte& lineArt()
{
    static const std::unique_ptr<SxImageAlphaByte> image = []
    {
        auto p = std::make_unique<SxImageAlphaByte>(side, high);
        // The matrix is only a view of the picture's own bytes, so the lines drawn below land
        // directly in p. It assumes rows that follow each other without padding.
        cv::Mat mat(high, side, CV_8UC1, p->getData());
        std::mt19937 random(5);
        for (int k = 0; k < 3000; ++k)
        {
            const cv::Point a(int(random() % side), int(random() % high));
            // The end lies up to 150 pixels from the start on each axis and may fall outside the
            // picture; cv::line clips the stroke to the matrix.
            const cv::Point b(a.x + int(random() % 301) - 150, a.y + int(random() % 301) - 150);
            cv::line(mat, a, b, 255, 2 + int(random() % 9));
        }
        return p;
    }();
    return *image;
}

const SxImageRgbaBytes& colourPicture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = []
    {
        auto p = std::make_unique<SxImageRgbaBytes>(side, high);
        const SxImageAlphaByte& grey = greyPicture();
        for (int y = 0; y < high; ++y)
            for (int x = 0; x < side; ++x)
            {
                const std::uint8_t v = grey.getValue(x, y);
                p->setPixel({255, v, std::uint8_t(255 - v), std::uint8_t(x * 255 / side)}, x, y);
            }
        return p;
    }();
    return *image;
}

#define VELUMBRA_SUSAN_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

void BM_DetectSusanEdges(benchmark::State& state)
{
    SxImageAlphaByte work(side, high);
    // Builds the picture now; otherwise the first timed iteration would pay for it.
    greyPicture();
    for (auto _ : state)
    {
        // Restores the grey input, since the previous iteration left its result in work. The cast
        // makes the product a std::size_t before it is used as the byte count.
        std::memcpy(work.getData(), greyPicture().getData(), (std::size_t) side * high);
        work.detectSusanEdges();
    }
}
VELUMBRA_SUSAN_TIMED(BM_DetectSusanEdges);

void BM_DetectSusanEdgesLarge(benchmark::State& state)
{
    SxImageAlphaByte work(side, high);
    greyPicture();
    for (auto _ : state)
    {
        std::memcpy(work.getData(), greyPicture().getData(), (std::size_t) side * high);
        detectSusanEdgesLarge(work);
    }
}
VELUMBRA_SUSAN_TIMED(BM_DetectSusanEdgesLarge);

void BM_ThinLinesOfLineArt(benchmark::State& state)
{
    SxImageAlphaByte work(side, high);
    lineArt();
    for (auto _ : state)
    {
        // Lines that are already thin would give the next pass much less to do, so the full
        // strokes are put back each time.
        std::memcpy(work.getData(), lineArt().getData(), (std::size_t) side * high);
        work.thinLines();
    }
}
VELUMBRA_SUSAN_TIMED(BM_ThinLinesOfLineArt);

void BM_OpenCvThinningOfLineArt(benchmark::State& state)
{
    // Wraps the shared line art without copying it. The const_cast is there because the cv::Mat
    // constructor takes a non-const pointer; thinning only reads its input and writes to out, so
    // the line art needs no restoring between iterations.
    const cv::Mat in(high, side, CV_8UC1, const_cast<std::uint8_t*>(lineArt().getData()));
    cv::Mat out;
    for (auto _ : state)
        cv::ximgproc::thinning(in, out, cv::ximgproc::THINNING_ZHANGSUEN);
}
VELUMBRA_SUSAN_TIMED(BM_OpenCvThinningOfLineArt);

// A field twirled and pushed across the middle.
const SxWarpField& warpField()
{
    static const std::unique_ptr<SxWarpField> field = []
    {
        auto f = std::make_unique<SxWarpField>(side, high);
        f->applyStroke({{{800.0f, 1500.0f}, {3200.0f, 1400.0f}}, 900.0f, warpTwirl, 1.0f}, 0);
        // The push is applied to the field that the twirl has already changed, so the order of the
        // two strokes matters to the result.
        f->applyStroke({{{1000.0f, 800.0f}, {3000.0f, 2200.0f}}, 400.0f, warpPush, 1.0f}, 0);
        return f;
    }();
    return *field;
}

void BM_WarpFrom(benchmark::State& state)
{
    // The source and the field stay unchanged, so one output picture can be reused without a
    // reset.
    SxImageRgbaBytes out(side, high);
    colourPicture();
    warpField();
    for (auto _ : state)
        out.warpFrom(colourPicture(), warpField(), 1.0f);
}
VELUMBRA_SUSAN_TIMED(BM_WarpFrom);

// A stroke of size 200 whose dabs (every 40 pixels) number 100, in the
// mode given: 1 push, 4 twirl.
void BM_WarpStrokeOf100Dabs(benchmark::State& state)
{
    SxWarpField field(side, high);
    // The 99 gaps of 40 pixels take the stroke from x = 20 to x = 3980, which makes 100 dabs and
    // keeps both end points inside the 4000-pixel width.
    const SxWarpStroke stroke{{{20.0f, 1500.0f}, {20.0f + 99.0f * 40.0f, 1500.0f}}, 200.0f, (int) state.range(0), 1.0f};
    for (auto _ : state)
        field.applyStroke(stroke, 0);
}
BENCHMARK(BM_WarpStrokeOf100Dabs)->Arg(warpPush)->Arg(warpTwirl)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
