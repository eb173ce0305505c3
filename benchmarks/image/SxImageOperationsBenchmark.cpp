// Painting-path image operations on a 12-megapixel (4000 x 3000) picture.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "image/SxAlphaFeathering.h"
#include "image/SxBoxBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"

namespace
{
constexpr int width = 4000;
constexpr int height = 3000;

// A repeatable photo-like picture: smooth gradients, hard-edged discs and a
// little grain.
const SxImageRgbaBytes& photo()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(width, height);
        // One generator supplies the grain first and the discs after it, so adding or removing a
        // draw in the pixel loop would also move and recolour the discs.
        std::mt19937 random(12345);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int grain = int(random() % 9) - 4;
                // The product stays between -1 and 1, so the first colour channel lies between 26
                // and 214 with its grain and never needs the clamp. The two ramps do: at x = 0 a
                // grain of -4 would go below zero.
                const double wave = std::sin(x * 0.004) * std::cos(y * 0.003);
                auto clampByte = [](double v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                p->setPixel(SxRgbaPixel{255, clampByte(120 + 90 * wave + grain), clampByte(x * 255.0 / width + grain),
                                        clampByte(y * 255.0 / height + grain)},
                            x, y);
            }
        // Discs are painted over the finished gradients, and later ones cover earlier ones.
        for (int k = 0; k < 60; ++k)
        {
            // Radii run from 40 to 339. Declarators in one declaration are initialised in order,
            // so the three draws always fall to cx, cy and r in turn.
            const int cx = int(random() % width), cy = int(random() % height), r = 40 + int(random() % 300);
            // Braced lists are evaluated left to right, which keeps the order of the draws fixed;
            // the casts keep the low eight bits of each.
            const SxRgbaPixel colour{255, std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
            // The disc's bounding box is clipped to the picture, so no pixel outside it is set.
            // With cy = 10 and r = 100 the rows run from 0 to 109.
            for (int y = std::max(cy - r, 0); y < std::min(cy + r, height); ++y)
                for (int x = std::max(cx - r, 0); x < std::min(cx + r, width); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                        p->setPixel(colour, x, y);
        }
        return p;
    }();
    return *image;
}

// A brush-sheet-like mask: many soft-edged dabs.
const SxImageAlphaByte& dabs()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(width, height);
        std::mt19937 random(777);
        for (int k = 0; k < 3000; ++k)
        {
            // Radii from 8 to 47, with centres anywhere in the picture, so dabs may overlap or be
            // cut by the border.
            const int cx = int(random() % width), cy = int(random() % height), r = 8 + int(random() % 40);
            for (int y = std::max(cy - r, 0); y < std::min(cy + r, height); ++y)
                for (int x = std::max(cx - r, 0); x < std::min(cx + r, width); ++x)
                {
                    // Distance from the centre as a fraction of the radius: 0 in the middle, 1 at
                    // the rim.
                    const double d = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))) / r;
                    // The value falls from 255 at the centre towards 0 at the rim, for example 191
                    // at d = 0.5. Pixels with d of 1 or more are left out, as the formula would
                    // reach zero or go negative. Taking the maximum stops a dab's soft edge from
                    // darkening one painted before.
                    if (d < 1.0)
                        m->setValue(x, y, std::max<std::uint8_t>(m->getValue(x, y), std::uint8_t(255 * (1 - d * d))));
                }
        }
        return m;
    }();
    return *mask;
}

void BM_BoxBlurRgba(benchmark::State& state)
{
    // Binding the reference here builds the picture before the timed loop begins.
    const auto& source = photo();
    SxImageRgbaBytes out(width, height);
    for (auto _ : state)
        source.boxBlur(&out, float(state.range(0)));
}
// The same blur with 3 and with 30 shows how the time depends on the amount.
BENCHMARK(BM_BoxBlurRgba)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_BoxBlurAlpha(benchmark::State& state)
{
    const auto& source = dabs();
    SxImageAlphaByte out(width, height);
    for (auto _ : state)
        boxBlurAlpha(&source, &out, float(state.range(0)));
}
BENCHMARK(BM_BoxBlurAlpha)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

// The amount 10.5 is deliberately not whole, to exercise the fractional blur.
void BM_BlurAlphaFractional(benchmark::State& state)
{
    const auto& source = dabs();
    SxImageAlphaByte out(width, height);
    for (auto _ : state)
        blurAlphaFractional(&source, &out, 10.5f);
}
BENCHMARK(BM_BlurAlphaFractional)->Unit(benchmark::kMillisecond);

// Outward feathering as the painting effect runs it, radius trunc(scale x 2.25).
void BM_FeatherAlphaEdges(benchmark::State& state)
{
    const auto& source = dabs();
    SxImageAlphaByte out(width, height);
    for (auto _ : state)
        featherAlphaEdges(&source, &out, int(state.range(0)), true);
}
BENCHMARK(BM_FeatherAlphaEdges)->Arg(2)->Arg(9)->Arg(30)->Unit(benchmark::kMillisecond);

// The shell's brush-direction field (working size) and the Soft Paint
// layer's full-size field.
void BM_DiffusionTensorsWorkingSize(benchmark::State& state)
{
    // The loop below gets a new field on each pass, so creating and destroying it is part of the
    // time. DoNotOptimize keeps the unused result from being discarded.
    const auto& source = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeDiffusionTensors(&source, 1.75f, 1.0f, false, false));
}
BENCHMARK(BM_DiffusionTensorsWorkingSize)->Unit(benchmark::kMillisecond);

void BM_DiffusionTensorsFullSize(benchmark::State& state)
{
    const auto& source = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeDiffusionTensors(&source, 1.75f, 0.0f, false, true));
}
// A fixed count replaces the library's own search for one, which keeps a slow benchmark short; the
// result is the mean of two passes.
BENCHMARK(BM_DiffusionTensorsFullSize)->Unit(benchmark::kMillisecond)->Iterations(2);

// Soft Paint's smoothing step: amplitude strength x 2.25, step 1.1, six
// directions, length factor = render scale, its cached full-size field.
void BM_SmoothAnisotropic(benchmark::State& state)
{
    // Static, because the function runs once for each argument: the field is computed on the first
    // run, before its timed loop, and reused by the next.
    static const SxTensorField field = computeDiffusionTensors(&photo(), 1.75f, 0.0f, false, true);
    // Arguments are integers, so strength is given in tenths: 5 means 0.5 and an amplitude of
    // 1.125, 10 means 1.0 and 2.25.
    const float strength = float(state.range(0)) / 10.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The smoothing works in place, so each pass gets its own clone, owned by the unique_ptr
        // and released at the end of the pass.
        std::unique_ptr<SxImageRgbaBytes> image(photo().clone());
        state.ResumeTiming();
        image->smoothAnisotropic(strength * 2.25f, 1.1f, 60.0f, 1.0f, &field, nullptr);
    }
}
BENCHMARK(BM_SmoothAnisotropic)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
