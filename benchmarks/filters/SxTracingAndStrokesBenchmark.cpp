// Outline tracing and the stroke generators on a 12-megapixel (4000 x 3000)
// picture of many overlapping shapes over gradients and grain, so the masks
// hold outlines all over the picture as a photo's do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxOutlineStrokes.h"
#include "filters/SxOutlineTracing.h"
#include "filters/SxSegmentStrokes.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The blur-like size arguments below are written for a picture 1024 wide and scaled by width, so
// changing it changes them too: 4000 / 1024 * 24 is 93.75 and 4000 / 1024 * 12 is 46.875.
constexpr int width = 4000;
constexpr int height = 3000;

// The picture is built on the first call and kept in a static for the rest of the run. Fixed seeds
// for both generators give the same picture each time, so timings can be compared between runs.
const SxImageRgbaBytes& shapesPhoto()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(width, height);
        // Multiplying before dividing keeps the integer ramps smooth: the second value runs from
        // 60 to 60 + 3999 * 150 / 4000 = 209 across, the third from 90 to 209 down.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p->setPixel(SxRgbaPixel{255, std::uint8_t(60 + x * 150 / width), std::uint8_t(90 + y * 120 / height),
                                        std::uint8_t(170)},
                            x, y);
        std::mt19937 random(5);
        for (int shape = 0; shape < 900; ++shape)
        {
            const int cx = int(random() % width), cy = int(random() % height);
            const int r = 20 + int(random() % 160);
            // Braced initialisers are evaluated left to right, so the order of the random draws is
            // fixed. Each cast keeps the low eight bits.
            const SxRgbaPixel colour{255, std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
            const bool disc = random() % 2 == 0;
            // The box is cut to the picture before any pixel is set: with cx = 10 and r = 50, x
            // runs from 0 to 59. A disc fills only pixels nearer than r to its centre. Later
            // shapes cover earlier ones.
            for (int y = std::max(0, cy - r); y < std::min(height, cy + r); ++y)
                for (int x = std::max(0, cx - r); x < std::min(width, cx + r); ++x)
                    if (!disc || std::hypot(x - cx, y - cy) < r)
                        p->setPixel(colour, x, y);
        }
        std::mt19937 grain(9);
        // The offset runs from -6 to 6 and the sum is clamped as an int before it is narrowed, so
        // 253 + 6 becomes 255 and does not wrap to 3.
        const auto jitter = [&grain](std::uint8_t& v) { v = std::uint8_t(std::clamp(int(v) + int(grain() % 13) - 6, 0, 255)); };
        SxRgbaPixel* pixels = p->getData();
        for (size_t i = 0; i < size_t(width) * height; ++i)
        {
            jitter(pixels[i].red);
            jitter(pixels[i].green);
            jitter(pixels[i].blue);
        }
        return p;
    }();
    return *image;
}

// The sketch generator's mask: local contrast, then the contrast curve.
const SxImageAlphaByte& contrastMask()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(width, height);
        computeLocalContrastMaskFromRgba(shapesPhoto(), *m, width / 1024.0f * 24.0f, 0.95f, 0.05f);
        // The mask is both the object and the argument, so the curve works in place.
        m->applyContrastCurve(m.get(), -0.25f, 0.95f);
        return m;
    }();
    return *mask;
}

const SxImageAlphaByte& greyMask()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(width, height);
        m->setFromRgbaAverage(shapesPhoto());
        return m;
    }();
    return *mask;
}

void traceContrastMask(benchmark::State& state)
{
    // Fetching the mask before the loop keeps building it, and the picture under it, out of the
    // timing.
    const SxImageAlphaByte& mask = contrastMask();
    size_t curves = 0;
    for (auto _ : state)
    {
        // A fresh list each pass means curves never pile up; freeing them is part of the timed
        // work.
        std::vector<std::unique_ptr<SxBezierCurve>> out;
        traceAlphaOutlines(out, mask, 10, sxTraceThreshold, 255);
        curves = out.size();
    }
    state.counters["curves"] = double(curves);
}

// Each pass hands the generator an empty list, and the counter reports the length after the last
// pass.
template <typename Generate>
void timeStrokes(benchmark::State& state, Generate&& generate)
{
    // The results are dropped on purpose: the calls only force the statics to be built before
    // timing starts.
    shapesPhoto();
    greyMask();
    size_t strokes = 0;
    for (auto _ : state)
    {
        SxStrokeList out;
        generate(out);
        strokes = out.size();
    }
    state.counters["strokes"] = double(strokes);
}

void sketchStrokes(benchmark::State& state)
{
    timeStrokes(state, [](SxStrokeList& out) { traceSketchStrokes(shapesPhoto(), out, 4.0f, 0.5f, 30.0f); });
}

void edgeStrokes(benchmark::State& state)
{
    timeStrokes(state, [](SxStrokeList& out)
                { traceEdgeStrokes(shapesPhoto(), out, width / 1024.0f * 12.0f, 4.0f, 0.5f, 30.0f); });
}

void maskContourStrokes(benchmark::State& state)
{
    timeStrokes(state, [](SxStrokeList& out)
                { traceMaskContourStrokes(shapesPhoto(), contrastMask(), out, 4.0f, 0.5f, 30.0f); });
}

void maskBandStrokes(benchmark::State& state)
{
    timeStrokes(state,
                [](SxStrokeList& out) { traceMaskBandStrokes(shapesPhoto(), greyMask(), 100, 160, out); });
}

void chainEdgeSegments(benchmark::State& state)
{
    timeStrokes(state, [](SxStrokeList& out)
                { chainEdgeSegmentStrokes(shapesPhoto(), out, 2000, 1, width / 1024.0f * 12.0f, 8.0f); });
}

void chainToneSegments(benchmark::State& state)
{
    timeStrokes(state, [](SxStrokeList& out) { chainToneSegmentStrokes(shapesPhoto(), out, 2000, 1, 8.0f, 0.5f); });
}
} // namespace

// One pass per benchmark, measured by wall clock, so work done on other threads counts as elapsed
// time.
#define VELUMBRA_TRACING_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)

VELUMBRA_TRACING_TIMED(traceContrastMask);
VELUMBRA_TRACING_TIMED(sketchStrokes);
VELUMBRA_TRACING_TIMED(edgeStrokes);
VELUMBRA_TRACING_TIMED(maskContourStrokes);
VELUMBRA_TRACING_TIMED(maskBandStrokes);
VELUMBRA_TRACING_TIMED(chainEdgeSegments);
VELUMBRA_TRACING_TIMED(chainToneSegments);
