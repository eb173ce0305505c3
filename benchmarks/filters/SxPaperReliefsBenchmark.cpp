// Paper emboss and reliefs, the oil paint with its edge mask, the bevel styles
// and flecks on a 12-megapixel (4000 x 3000) picture. The reliefs read their
// textures from the generated pack beside the program.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "benchmarks/support/BenchmarkPictures.h"
#include "filters/SxBevelRenderer.h"
#include "filters/SxPaperEmboss.h"
#include "filters/SxPaperReliefs.h"
#include "filters/SxSoftSegments.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"

namespace
{
constexpr int width = 4000;
constexpr int height = 3000;

const SxImageRgbaBytes& picture()
{
    // Made on the first call and then shared by the benchmarks below. It is const, so those that
    // change pixels have to copy it first.
    static const std::unique_ptr<SxImageRgbaBytes> image = makeRampNoisePicture(width, height, 41);
    return *image;
}

const SxImageAlphaByte& canvas()
{
    // The unique_ptr takes over the loaded image and keeps it until the program ends. The return
    // dereferences it, so the generated pack must hold this texture.
    static const std::unique_ptr<SxImageAlphaByte> texture(loadResourcePackAlpha("Oil_Effect_General", "Canvas"));
    return *texture;
}

void embossTexture(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The emboss changes its image in place, so every pass needs a new copy, and the copy is
        // part of the time.
        SxImageRgbaBytes image(picture());
        embossWithTexture(image, canvas(), 1.0f, 135.0f, 45.0f, 1.0f, 100.0f);
    }
}
// Wall-clock time is reported, because work done on other threads would not show in the main
// thread's CPU time.
BENCHMARK(embossTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

void embossLight(benchmark::State& state)
{
    for (auto _ : state)
    {
        SxImageRgbaBytes image(picture());
        embossWithLight(image, canvas(), nullptr, 0.5f, -45.0f, 55.0f, 8.0f, 0.0f, 0.35f, nullptr);
    }
}
BENCHMARK(embossLight)->Unit(benchmark::kMillisecond)->UseRealTime();

void paperRelief(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        SxImageRgbaBytes image(picture());
        // Kinds 0 and 1 are tested by number and every other value falls to the realism relief, so
        // a new kind needs its own branch as well as a wider range below.
        if (kind == 0)
            embossRandomPaper(image, 1, 0.5f, "Paper_Textures", "Realism-", 1.0f);
        else if (kind == 1)
            embossGoucheRelief(image, 1, 0.5f, 1.0f, "Paper_Textures", false, 1.0f);
        else
            embossRealismRelief(image, 1, 0.5f, 1.0f, "Paper_Textures");
    }
}
// DenseRange includes both ends: kinds 0, 1 and 2.
BENCHMARK(paperRelief)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void oilPaintEdges(benchmark::State& state)
{
    SxImageAlphaByte kernel(64, 64);
    // A hard round brush. The centre 31.5 lies between the middle pixels of 0 to 63, so the disc
    // is symmetric: the middle of an edge is about 31.5 away and gets 255, a corner about 44.5
    // away and gets 0.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            kernel.setValue(x, y, std::hypot(x - 31.5f, y - 31.5f) <= 32.0f ? 255 : 0);
    for (auto _ : state)
    {
        SxImageRgbaBytes image(picture());
        // Starts empty and is passed as the owner itself, so a mask put there is freed at the end
        // of the pass.
        std::unique_ptr<SxImageAlphaByte> edges;
        oilPaintWithEdgeMask(image, edges, &kernel, 0.5f, 0.5f, 0.5f, 2.0f, true);
    }
}
BENCHMARK(oilPaintEdges)->Unit(benchmark::kMillisecond)->UseRealTime();

void bevel(benchmark::State& state)
{
    const int style = static_cast<int>(state.range(0));
    SxImageAlphaByte shape(width, height);
    // Corners at 400 and at 3599 x 2599: counted inclusively, that leaves a margin of 400 pixels
    // on all four sides, room for a bevel on either side of the outline.
    shape.fillRect({400.0f, 400.0f, width - 401.0f, height - 401.0f}, 255);
    for (auto _ : state)
    {
        // The cut is made anew from the untouched shape, so a pass can't inherit changes from the
        // one before. This copy and the empty target are timed.
        SxImageAlphaByte cut(&shape);
        SxImageRgbaBytes target(width, height);
        renderBevel(target, picture(), cut, nullptr, nullptr, 0.5f, 0.5f, SxRgbaPixel::fromArgb(255, 250, 248, 240), 1,
                    style, 1.0f, 3.9f);
    }
}
BENCHMARK(bevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void flecks(benchmark::State& state)
{
    // Converted once before the loop, so the time covers the picture copy and the flecks but not
    // the making of the mask.
    const SxImageAlphaByte mask(picture());
    for (auto _ : state)
    {
        SxImageRgbaBytes image(picture());
        scatterFlecks(image, nullptr, mask, 9.0f, 27.0f, false, SxRgbaPixel::fromArgb(255, 70, 60, 50), 0.6f, 1.0f);
    }
}
BENCHMARK(flecks)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
