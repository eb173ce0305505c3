// Times each of the further sprite renderers drawing 20,000 brush dabs into a
// 4000 x 3000 picture over a canvas texture on the GPU (Mesa's llvmpipe here).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "benchmarks/support/SpriteBenchmarkScene.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/SpriteRenderer2ColorBrush.h"
#include "gpu/SpriteRendererCharcoal.h"
#include "gpu/SpriteRendererColorBrush.h"
#include "gpu/SpriteRendererTextured.h"
#include "gpu/SpriteRendererVBOTextured_Depth.h"

namespace
{
constexpr int targetWidth = 4000;
constexpr int targetHeight = 3000;
constexpr int dabCount = 20000;
const SxRgbaPixel white = SxRgbaPixel::fromWord(0xffffffffu);

// Owns nothing: the pointers refer to objects held by timeRenderer, and are good only until it
// returns.
struct Scene
{
    SpriteSheet* sheet;
    SxImageAlphaByte* canvas;
    SxImageRgbaBytes* photo;
    SxImageRgbaBytes* fade;
};
using Make = std::function<std::unique_ptr<SpriteRenderer>(const Scene&)>;

// Sets up one scene and times whichever renderer make builds from it, so the benchmarks differ
// only in the renderer and its arguments.
void timeRenderer(benchmark::State& state, const Make& make)
{
    const GpuBenchmarkSession session;
    const ScopedGpuRender render;
    auto sheet = makeSheet();
    Dabs dabs(*sheet, dabCount, targetWidth, targetHeight);
    // Every dab gets a second colour for every renderer, which keeps the input the same
    // throughout.
    for (Sprite* dab : dabs.list)
        dab->setColor2(SxRgbaPixel::fromArgb(255, 40, 90, 200));
    // A bare pointer that this function must give back itself, with the release() at the end.
    SxImageAlphaByte* canvas = makeCanvas();
    // Half the target's size each way and one flat colour.
    SxImageRgbaBytes photo(2000, 1500);
    photo.fill(SxRgbaPixel::fromArgb(255, 120, 140, 160));
    SxImageRgbaBytes fade(512, 256);
    for (int x = 0; x < 512; ++x)
        for (int y = 0; y < 256; ++y)
        {
            // A ramp from 0 to 254 that repeats every 128 columns, four times over the 512: x =
            // 127 gives 254, x = 128 gives 0 and x = 130 gives 4.
            const auto v = static_cast<std::uint8_t>((x % 128) * 2);
            fade.setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
        }
    const Scene scene{sheet.get(), canvas, &photo, &fade};
    SxImageRgbaBytes target(targetWidth, targetHeight);
    for (auto _ : state)
    {
        // The renderer is built and destroyed within each pass, so its set-up and clean-up count
        // in the time and none of its state carries over to the next pass.
        const std::unique_ptr<SpriteRenderer> renderer = make(scene);
        if (!renderer->renderSprites(&target, &dabs.list, targetWidth, targetHeight, true, nullptr, true, true, 0, 1,
                                     false))
            state.SkipWithError("the GPU could not render");
    }
    state.SetItemsProcessed(state.iterations() * dabCount);
    // Comes after the loop, when the last renderer given this canvas is already gone.
    canvas->release();
}

void BM_TexturedDabsOneByOne(benchmark::State& state)
{
    // The canvas and the 1.5f beside it are the same in all six benchmarks.
    timeRenderer(state, [](const Scene& s) { return std::make_unique<SpriteRendererTextured>(s.sheet, s.canvas, 1.5f); });
}

void BM_ColourBrushDabs(benchmark::State& state)
{
    timeRenderer(state,
                 [](const Scene& s) { return std::make_unique<SpriteRendererColorBrush>(s.sheet, 0.7f, s.canvas, 1.5f); });
}

void BM_TwoColourDabs(benchmark::State& state)
{
    timeRenderer(state, [](const Scene& s) {
        return std::make_unique<SpriteRenderer2ColorBrush>(s.sheet, s.canvas, 1.5f, s.photo, s.fade, 0.5f, -45.0f,
                                                           55.0f, 1.0f, white);
    });
}

void BM_NormalMapDabs(benchmark::State& state)
{
    timeRenderer(state, [](const Scene& s) {
        // The argument list matches the two-colour benchmark's exactly, so the two times can be
        // compared directly.
        return std::make_unique<SpriteRenderer2NormalBrush>(s.sheet, s.canvas, 1.5f, s.photo, s.fade, 0.5f, -45.0f,
                                                            55.0f, 1.0f, white);
    });
}

void BM_DepthDabs(benchmark::State& state)
{
    timeRenderer(state, [](const Scene& s) {
        // Takes neither the photo nor the fade picture, though timeRenderer makes both before the
        // timing starts.
        return std::make_unique<SpriteRendererVBOTextured_Depth>(s.sheet, s.canvas, 1.5f, -45.0f, 55.0f, 1.0f, white);
    });
}

void BM_CharcoalDabs(benchmark::State& state)
{
    timeRenderer(state, [](const Scene& s) {
        // The point is a fixed offset pair, so each pass is given the same one.
        return std::make_unique<SpriteRendererCharcoal>(s.sheet, s.canvas, 1.5f, SxStrokePoint(13.0f, 7.0f), s.photo,
                                                        0.5f);
    });
}
} // namespace

// Wall-clock time is used because llvmpipe draws on worker threads, whose work the main thread's
// CPU time would leave out.
BENCHMARK(BM_TexturedDabsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColourBrushDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TwoColourDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NormalMapDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DepthDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CharcoalDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
