// The pencil drivers and the three stroke painters (10 000 strokes each) on a
// 12-megapixel (4000 x 3000) picture, at the registry's default pencil for that
// size (2 px at 1024, so 7 px here), all worker threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "filters/SxPencilBrush.h"
#include "filters/SxPencilDrivers.h"
#include "filters/SxStrokePainters.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int width = 4000;
constexpr int height = 3000;
constexpr float pencil = 7.0f;

// Dark and coloured discs on ramps with noise: edges and tone to draw.
const SxImageRgbaBytes& pencilPhoto()
{
    // Built on the first call and shared from then on; the fixed seed gives the same noise in
    // every run.
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(width, height);
        std::mt19937 random(3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Offsets from the centre of a 400 x 300 tile. The disc's radius of 110 is less
                // than half of either side, so discs never touch: the picture holds ten across and
                // ten down.
                const int dx = x % 400 - 200, dy = y % 300 - 150;
                const bool disc = dx * dx + dy * dy < 110 * 110;
                const int noise = static_cast<int>(random() % 16);
                // Discs get 40 to 55 and the ramp 120 to 234, so this value needs no mask. Adding
                // the vertical ramp can pass 255, and the & 255 below then wraps it: 234 + 59 =
                // 293 becomes 37.
                const int v = disc ? 40 + noise : 120 + x * 100 / width + noise;
                p->setPixel(SxRgbaPixel{255, std::uint8_t(v), std::uint8_t((v + y * 60 / height) & 255),
                                        std::uint8_t(disc ? 160 : 255 - v)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

// 10 000 strokes of 12 points, about 80 pixels long, bending a little.
const SxStrokeList& tenThousandStrokes()
{
    // Built once, on the first call. The three painters get the same list, so their times are for
    // the same paths.
    static const SxStrokeList strokes = [] {
        SxStrokeList list;
        std::mt19937 random(8);
        // The generator's raw numbers are fixed by the C++ standard but this distribution's are
        // not, so the strokes repeat within one build and may differ with another standard
        // library.
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 10000; ++i)
        {
            SxStrokePointList line;
            // The start lies on the picture, but the walk isn't clamped, so a stroke begun near a
            // border can run off it. The painters are therefore given points outside the target
            // too.
            float x = unit(random) * width, y = unit(random) * height;
            float angle = unit(random) * 6.28f;
            for (int j = 0; j < 12; ++j)
            {
                line.push_back(SxStrokePoint(x, y));
                // Turns by at most 0.15 radians a step, which keeps the path smooth. Twelve points
                // have eleven gaps of 7 pixels, so the path is 77 pixels long.
                angle += (unit(random) - 0.5f) * 0.3f;
                x += 7.0f * std::cos(angle);
                y += 7.0f * std::sin(angle);
            }
            list.emplace_back(line, SxRgbaPixel{255, 60, 60, 60}, 1.0f);
        }
        return list;
    }();
    return strokes;
}

// One pass per benchmark, by wall clock. The semicolon is left to the line that uses the macro,
// and further settings could be chained there.
#define VELUMBRA_PENCIL_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)

void drawPencilSketchAt12MP(benchmark::State& state)
{
    // Copied before the loop, which also gets the photo built outside the timing.
    SxImageRgbaBytes source(pencilPhoto());
    for (auto _ : state)
    {
        // The random generator is shared by the whole program and moves on with use. Seeding it
        // inside the loop gives every pass the same start, whatever ran before.
        SxSystemRandom::setSeed(1);
        SxImageRgbaBytes target(width, height);
        // The length is given for a width of 1024 and scaled to this picture: 30 * 4000 / 1024 is
        // about 117.2.
        drawPencilSketch(&source, &target, 2000, 1, 30.0f * width / 1024.0f, 0.5f, pencil, 45.0f, 0.0f, nullptr,
                         1.0f);
    }
}
VELUMBRA_PENCIL_TIMED(drawPencilSketchAt12MP);

void drawPencilEdgeStrokesAt12MP(benchmark::State& state)
{
    SxImageRgbaBytes source(pencilPhoto());
    for (auto _ : state)
    {
        SxSystemRandom::setSeed(1);
        // A new empty target for each pass, so strokes don't pile up; its allocation is timed.
        SxImageRgbaBytes target(width, height);
        drawPencilEdgeStrokes(&source, &target, 2000, 1, pencil, 0.0f, nullptr, 1.0f);
    }
}
VELUMBRA_PENCIL_TIMED(drawPencilEdgeStrokesAt12MP);

void drawPencilToneStrokesAt12MP(benchmark::State& state)
{
    SxImageRgbaBytes source(pencilPhoto());
    for (auto _ : state)
    {
        SxSystemRandom::setSeed(1);
        SxImageRgbaBytes target(width, height);
        // 0x3c is 60, the same grey as the strokes in tenThousandStrokes().
        drawPencilToneStrokes(&source, &target, 2000, 1, pencil, 0.0f, nullptr, 1.0f, 0x3c3c3cffu, 0.5f);
    }
}
VELUMBRA_PENCIL_TIMED(drawPencilToneStrokesAt12MP);

void paintPencilStrokesTenThousand(benchmark::State& state)
{
    SxPencilBrush brush(pencil, 1.0f, 1.0f);
    SxImageAlphaByte tooth(width, height);
    // The grain covers the whole picture and is made once, so the loop times its use and not its
    // making.
    tooth.generateGrain(15.0f, 0.5f, 1);
    for (auto _ : state)
    {
        SxSystemRandom::setSeed(1);
        // The stroke painters work over a copy of the photo, where the drivers above start from an
        // empty target. The copy is part of the time.
        SxImageRgbaBytes target(pencilPhoto());
        paintPencilStrokes(target, tenThousandStrokes(), brush, 0.8f, &tooth, 1.0f, true);
    }
}
VELUMBRA_PENCIL_TIMED(paintPencilStrokesTenThousand);

void paintBrushStrokesTenThousand(benchmark::State& state)
{
    SxPencilBrush brush(pencil, 0.5f, 1.0f);
    for (auto _ : state)
    {
        SxSystemRandom::setSeed(1);
        SxImageRgbaBytes target(pencilPhoto());
        paintBrushStrokes(target, tenThousandStrokes(), brush, true);
    }
}
VELUMBRA_PENCIL_TIMED(paintBrushStrokesTenThousand);

void paintPickupStrokesTenThousand(benchmark::State& state)
{
    // The size is a whole number here: 7 * 3 gives 21, three times the pencil.
    SxBrush brush(static_cast<int>(pencil * 3.0f), 0.5f, 1.0f);
    for (auto _ : state)
    {
        SxImageRgbaBytes target(pencilPhoto());
        paintPickupStrokes(target, tenThousandStrokes(), brush, 1.0f, 1, true, 0.5f);
    }
}
VELUMBRA_PENCIL_TIMED(paintPickupStrokesTenThousand);
} // namespace
