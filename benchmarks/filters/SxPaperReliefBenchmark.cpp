// Paper creases, a fold, the relief light, the three shadow papers, drop
// shadows and the two warps on a 12-megapixel (4000 x 3000) sheet.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "filters/SxDropShadows.h"
#include "filters/SxPaperCreases.h"
#include "filters/SxReliefLight.h"
#include "filters/SxShadowPaper.h"
#include "filters/SxSurfaceWarps.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
constexpr int width = 4000;
constexpr int height = 3000;

// Returned by value, so a caller may change its sheet without touching another benchmark's.
SxImageRgbaBytes sheet()
{
    SxImageRgbaBytes image(width, height);
    // The ramps stay within a byte: the first colour runs from 30 to 229, the second from 40 to
    // 219. The third switches between 100 and 160 in blocks of 50 x 40 pixels, which gives the
    // filters hard edges as well as smooth tone.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(SxRgbaPixel{255, std::uint8_t(x * 200 / width + 30), std::uint8_t(y * 180 / height + 40),
                                       std::uint8_t(((x / 50 + y / 40) % 2) * 60 + 100)},
                           x, y);
    return image;
}

// Takes fractions of the sheet, not pixels. Values below 0 or above 1 are allowed and put the end
// point off the sheet: -0.1 across is x = -400.
SxSegment line(float x1, float y1, float x2, float y2)
{
    return SxSegment(SxStrokePoint(x1 * width, y1 * height), SxStrokePoint(x2 * width, y2 * height));
}

// Ten broad creases across the sheet.
void creases(std::vector<SxSegment>& segments, std::vector<SxCreaseData>& records)
{
    for (int i = 0; i < 10; ++i)
    {
        // Both ends lie beyond the top and bottom edges, so each crease crosses the full height.
        // Crease 0 goes from (-400, -300) to (800, 3300), crease 9 from (3200, -300) to (3680,
        // 3300).
        segments.push_back(line(-0.1f + 0.1f * i, -0.1f, 0.2f + 0.08f * i, 1.1f));
        SxCreaseData c;
        c.mWidth = 0.05f;
        // Alternates between 0 and 1 along the row, and the seed is the index, so each run gets
        // the same ten records. The two lists are filled in step: record i goes with segment i.
        c.mWayup = i % 2;
        c.mSeed = i;
        records.push_back(c);
    }
}

// Made on the first call and kept until the program ends. The relief, shadow and warp benchmarks
// share it, hence the const reference.
const SxFloatPlane& creasePlane()
{
    static const std::unique_ptr<SxFloatPlane> plane = [] {
        auto p = std::make_unique<SxFloatPlane>(width, height);
        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> records;
        creases(segments, records);
        renderPaperCreases(*p, nullptr, segments, records, nullptr);
        return p;
    }();
    return *plane;
}

void lowLight(SxShading& shading)
{
    // Changes the first light alone; its other settings stay as SxShading made them.
    shading.lights[0]->elevation = 0.3f;
}

void BM_TenCreases(benchmark::State& state)
{
    std::vector<SxSegment> segments;
    std::vector<SxCreaseData> records;
    creases(segments, records);
    for (auto _ : state)
    {
        // A new plane for each pass, so no crease is drawn over an earlier pass's result. Its
        // allocation is part of the time.
        SxFloatPlane plane(width, height);
        renderPaperCreases(plane, nullptr, segments, records, nullptr);
        benchmark::DoNotOptimize(plane.data);
    }
}
BENCHMARK(BM_TenCreases)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Fold(benchmark::State& state)
{
    SxCreaseData fold;
    fold.mCreaseType = 3;
    for (auto _ : state)
    {
        // The sheet is filled again inside the timed loop, so setting 12 million pixels counts
        // towards the figure.
        SxImageRgbaBytes image = sheet(), flap(width, height);
        SxFloatPlane plane(width, height);
        // The fold runs from (2000, -300) to (4400, 1800). It enters the sheet at the top near x =
        // 2343 and leaves at the right edge near y = 1450, cutting off the top right corner.
        renderPaperFolds(image, flap, plane, {line(0.5f, -0.1f, 1.1f, 0.6f)}, {fold}, nullptr, 1.0f);
        benchmark::DoNotOptimize(plane.data);
    }
}
BENCHMARK(BM_Fold)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IlluminateRelief(benchmark::State& state)
{
    SxImageRgbaBytes image = sheet();
    SxShading shading;
    SxMaterial material;
    // The material is prepared before the shading, which takes it as an argument. Both happen
    // once, ahead of the loop, so the time is for the lighting and not for this set-up.
    material.prepare(nullptr, false);
    shading.prepare(image, material, true);
    for (auto _ : state)
        illuminateRelief(shading, image, image, nullptr, creasePlane(), material, 1.0f, nullptr);
}
BENCHMARK(BM_IlluminateRelief)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ShadowPaper(benchmark::State& state)
{
    SxImageRgbaBytes image = sheet();
    SxShading shading;
    lowLight(shading);
    // Fetched before the loop, so that building the creases can't fall into the timed part.
    const SxFloatPlane& plane = creasePlane();
    for (auto _ : state)
        switch (state.range(0))
        {
        case 0: renderSoftShadowPaper(shading, image, nullptr, plane, 1.0f); break;
        case 1: renderShadowPaper(shading, image, nullptr, plane, 1.0f); break;
        // The dual-depth paper takes two planes; the same one serves for both here.
        default: renderShadowPaperDualDepth(shading, image, nullptr, plane, plane, 1.0f); break;
        }
}
// 0 soft, 1 crisp, 2 dual depth.
BENCHMARK(BM_ShadowPaper)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DropShadows(benchmark::State& state)
{
    SxImageRgbaBytes base = sheet();
    // Pixels more than 1000 from the centre are reset, which leaves a disc 2000 pixels across. The
    // plain sheet fills the picture to its borders and would have no outline inside it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::hypot(x - width / 2.0, y - height / 2.0) > 1000.0)
                base.setPixel(SxRgbaPixel{}, x, y);
    SxShading shading;
    lowLight(shading);
    const SxFloatPlane flat(width, height);
    for (auto _ : state)
    {
        // Each pass works on a copy, so shadows from one pass don't become part of the next one's
        // shape. The copy is timed.
        SxImageRgbaBytes image(base);
        renderDropShadowsWholeImage(shading, image, flat, nullptr, 4.0f, 1.0f);
    }
}
BENCHMARK(BM_DropShadows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Warp(benchmark::State& state)
{
    SxImageRgbaBytes image = sheet();
    SxMaterial material;
    // Unlike in the relief benchmark, the material is prepared from the crease plane. This call
    // also makes sure that the plane exists before the timing starts.
    material.prepare(&creasePlane(), false);
    material.displacementStrength = 0.5f;
    for (auto _ : state)
        if (state.range(0) == 0)
            renderPerspective(image, creasePlane(), material, SxStrokePoint(width / 2.0f, height / 2.0f));
        else
            applyMaterialDisplacement(image, creasePlane(), material);
}
// 0 perspective, 1 material displacement.
BENCHMARK(BM_Warp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
