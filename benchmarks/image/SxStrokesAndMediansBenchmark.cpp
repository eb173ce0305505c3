// The colour, square and threaded medians (radius 5) and the replay of 2000
// recorded strokes of 40 points on a 12-megapixel (4000 x 3000) picture; the
// medians beside OpenCV's of the same window.

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <random>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxStroke.h"

namespace
{
constexpr int strokesWidth = 4000;
constexpr int strokesHeight = 3000;
// Radius 5 means a window of 11 x 11 pixels. OpenCV takes the full width instead, so its calls
// pass 2 * 5 + 1 = 11.
constexpr int medianRadius = 5;

// Flat blocks, ramps and grain in every byte.
const SxImageRgbaBytes& speckledPhoto()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(strokesWidth, strokesHeight);
        std::mt19937 random(5);
        for (int y = 0; y < strokesHeight; ++y)
            for (int x = 0; x < strokesWidth; ++x)
            {
                // Grain from -10 to 10, drawn once per pixel and shared by its four bytes.
                const int grain = int(random() % 21) - 10;
                const auto byte = [](int v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                // A checkerboard of blocks 250 pixels wide and 200 high, whose hard edges a median
                // should keep.
                const bool block = (x / 250 + y / 200) % 2 == 0;
                // The first byte varies too, from 190 to 210, so none of the four channels is
                // constant. The ramp multiplies before dividing to keep its precision; 3999 * 255
                // is far below the int limit.
                p->setPixel({byte(200 + grain), byte((block ? 200 : 50) + grain), byte(x * 255 / strokesWidth + grain),
                             byte(128 + int(90 * std::sin(y * 0.01)) + grain)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

const SxImageAlphaByte& speckledMask()
{
    // Derived from the colour picture, so the first call here also builds that picture if nothing
    // has yet.
    static const std::unique_ptr<SxImageAlphaByte> mask = std::make_unique<SxImageAlphaByte>(speckledPhoto());
    return *mask;
}

// Wall-clock timing lets the threaded medians be compared with the others, since CPU time would by
// default leave out their worker threads.
#define VELUMBRA_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

void BM_MedianColour(benchmark::State& state)
{
    // The source is const and the result goes to its own image, so passes need no reset; the
    // square median below is set up the same way.
    SxImageRgbaBytes out(strokesWidth, strokesHeight);
    const SxImageRgbaBytes& source = speckledPhoto();
    for (auto _ : state)
        medianFilterColor(&source, &out, float(medianRadius));
}
VELUMBRA_TIMED(BM_MedianColour);

void BM_MedianSquare(benchmark::State& state)
{
    SxImageRgbaBytes out(strokesWidth, strokesHeight);
    const SxImageRgbaBytes& source = speckledPhoto();
    for (auto _ : state)
        medianFilterSquare(&source, &out, float(medianRadius));
}
VELUMBRA_TIMED(BM_MedianSquare);

void BM_MedianRgbaThreaded(benchmark::State& state)
{
    for (auto _ : state)
    {
        // This median overwrites its image. Without a fresh copy the second pass would filter an
        // already smoothed picture, so the copy is made while the timer is paused.
        state.PauseTiming();
        SxImageRgbaBytes image(speckledPhoto());
        state.ResumeTiming();
        image.medianFilterThreaded(medianRadius);
    }
}
VELUMBRA_TIMED(BM_MedianRgbaThreaded);

void BM_OpenCvMedianRgba11(benchmark::State& state)
{
    const SxImageRgbaBytes& source = speckledPhoto();
    // Views the pixels as four bytes each without copying them. OpenCV takes the median of each
    // channel separately, so the order of the channels does not affect the work. For windows wider
    // than 5 it accepts 8-bit data alone, which this is.
    const cv::Mat in(strokesHeight, strokesWidth, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData()));
    cv::Mat out;
    for (auto _ : state)
        cv::medianBlur(in, out, 2 * medianRadius + 1);
}
VELUMBRA_TIMED(BM_OpenCvMedianRgba11);

void BM_MedianAlphaThreaded(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Copied for the same reason as in the colour version: the filter writes its result into
        // the mask.
        SxImageAlphaByte mask(&speckledMask());
        state.ResumeTiming();
        mask.medianFilterThreaded(medianRadius);
    }
}
VELUMBRA_TIMED(BM_MedianAlphaThreaded);

void BM_OpenCvMedianAlpha11(benchmark::State& state)
{
    const SxImageAlphaByte& source = speckledMask();
    const cv::Mat in(strokesHeight, strokesWidth, CV_8UC1, const_cast<std::uint8_t*>(source.getData()));
    cv::Mat out;
    for (auto _ : state)
        cv::medianBlur(in, out, 2 * medianRadius + 1);
}
VELUMBRA_TIMED(BM_OpenCvMedianAlpha11);

// 2000 strokes of 40 points two pixels apart, diameters 10 to 40, a fifth
// of them erasing, spread over the picture.
void BM_PaintStrokeList(benchmark::State& state)
{
    // The list is prepared once before the loop, so the time covers painting and not the making of
    // strokes.
    SxStrokeList strokes;
    std::mt19937 random(8);
    for (int i = 0; i < 2000; ++i)
    {
        const float x = float(random() % strokesWidth), y = float(random() % strokesHeight);
        // Angles from 0 to 6.27 radians, almost a full turn, in steps of 0.01.
        const float angle = float(random() % 628) / 100.0f;
        SxStrokePointList line;
        // Each stroke is a straight line of 78 pixels (39 gaps of 2). It may start anywhere in the
        // picture, so some run past the border.
        for (int p = 0; p < 40; ++p)
            line.emplace_back(x + 2.0f * float(p) * std::cos(angle), y + 2.0f * float(p) * std::sin(angle));
        // Appended first and adjusted through back() afterwards, so both settings below must come
        // before the next stroke is added.
        strokes.emplace_back(line, SxRgbaPixel{255, 255, 255, 255}, 0.6f);
        strokes.back().setDiameter(float(10 + random() % 31));
        // Strokes 4, 9, 14 and so on get style 1, which makes 400 of the 2000.
        strokes.back().strokeStyle = i % 5 == 4 ? 1 : 0;
    }
    // Allocated once; the loop hands in the same mask again and does not clear it between passes.
    SxImageAlphaByte mask(strokesWidth, strokesHeight);
    for (auto _ : state)
        mask.paintStrokeList(strokes);
}
VELUMBRA_TIMED(BM_PaintStrokeList);
} // namespace
