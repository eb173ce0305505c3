// Times the batched sprite renderers on the GPU (Mesa's llvmpipe here): the
// painting effects' load of 100,000 brush dabs into a 4000 x 3000 picture,
// plain and lit with colour spill over a canvas texture; and the relief light
// of such a picture.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "benchmarks/support/SpriteBenchmarkScene.h"
#include "foundation/SxBase64.h"
#include "foundation/SxPropertySet.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteRendererVBOTextured_Spill.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The two dab benchmarks prepare a session, a render scope, a sprite sheet and one list of dabs,
// then draw that whole list into the same target in each round with a newly built renderer. The
// relief benchmark needs neither sheet nor dabs: it lights a flat picture through a canvas.
// Everything is local to its benchmark, so they share only the constants.
constexpr int targetWidth = 4000;
constexpr int targetHeight = 3000;
constexpr int dabCount = 100000;

using GpuSession = GpuBenchmarkSession;

void BM_BatchedDabs(benchmark::State& state)
{
    const GpuSession session;
    const ScopedGpuRender render;
    auto sheet = makeSheet();
    // The dabs are made from the sheet, which is declared first and so outlives them.
    Dabs dabs(*sheet, dabCount, targetWidth, targetHeight);
    SxImageRgbaBytes target(targetWidth, targetHeight);
    for (auto _ : state)
    {
        // Building and destroying the renderer falls inside the loop, so its setup cost is part of
        // the measured time.
        SpriteRendererVBOTextured renderer(sheet.get(), nullptr, 1.0f);
        if (!renderer.renderSprites(&target, &dabs.list, 0, 0, true, nullptr, true, true, 0, 1, false))
            state.SkipWithError("the GPU could not render");
    }
    // Lets the library report dabs per second: three rounds count as 300,000 items.
    state.SetItemsProcessed(state.iterations() * dabCount);
}

void BM_LitSpillDabs(benchmark::State& state)
{
    const GpuSession session;
    const ScopedGpuRender render;
    auto sheet = makeSheet();
    Dabs dabs(*sheet, dabCount, targetWidth, targetHeight);
    // A raw pointer that this function must give up itself, with the release at the end. A return
    // added in between would have to release it too.
    SxImageAlphaByte* canvas = makeCanvas();
    SxImageRgbaBytes photo(2000, 1500);
    photo.fill(SxRgbaPixel::fromArgb(255, 120, 140, 160));
    SxImageRgbaBytes target(targetWidth, targetHeight);
    for (auto _ : state)
    {
        // The renderer gets plain pointers to the canvas and the photo. It ends with each round,
        // before either of them goes.
        SpriteRendererVBOTextured_Spill renderer(sheet.get(), canvas, 1.5f, &photo, 0.5f, -45.0f, 55.0f, 1.0f,
                                                 SxRgbaPixel::fromWord(0xffffffffu));
        if (!renderer.renderSprites(&target, &dabs.list, 0, 0, true, nullptr, true, true, 0, 1, false))
            state.SkipWithError("the GPU could not render");
    }
    state.SetItemsProcessed(state.iterations() * dabCount);
    canvas->release();
}

void BM_ReliefLightRepeatedCanvas(benchmark::State& state)
{
    const GpuSession session;
    const ScopedGpuRender render;
    SxImageAlphaByte* canvas = makeCanvas();
    SxImageRgbaBytes picture(targetWidth, targetHeight);
    // Filled once, so a later round gets the picture as the one before left it.
    picture.fill(SxRgbaPixel::fromArgb(255, 200, 190, 170));
    for (auto _ : state)
        if (!applyReliefLight(&picture, canvas, 1.0f, 1.0f, 1.0f, 1.0f))
            state.SkipWithError("the GPU could not render");
    canvas->release();
}
} // namespace

BENCHMARK(BM_BatchedDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LitSpillDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReliefLightRepeatedCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
