// Times the brush renderers on the GPU (Mesa's llvmpipe here): 20,000 round
// dabs into a 4000 x 3000 picture in colour, copied from a photo, and as
// strokes; and the brush mask generator's single dab on a 2000 x 1500 mask
// (the 95th percentile of its calls) and its replay of 5,000 dabs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "gpu/sprites/BrushMaskGenerator.h"
#include "gpu/sprites/BrushRenderer.h"
#include "gpu/sprites/StrokeRenderDrivers.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int targetWidth = 4000;
constexpr int targetHeight = 3000;
// Must stay a multiple of 5, since the stroke benchmark divides it into strokes of five points and
// still reports dabCount items.
constexpr int dabCount = 20000;

// The sprites belong to owned, while list holds the bare pointers the renderers take. Growing
// owned moves only the unique_ptrs, so the pointers in list stay valid as long as this object
// lives.
struct RoundDabs
{
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<Sprite*> list;

    explicit RoundDabs(SpriteSheet& sheet)
    {
        juce::Random random(42);
        for (int i = 0; i < dabCount; ++i)
        {
            auto dab = std::make_unique<Sprite>();
            dab->setSheetFrame(sheet, 0);
            const float size = 20.0f + 60.0f * random.nextFloat();
            dab->setSize(size, size);
            // Taking off half the size lets dabs hang over the left and top edges: a random x of
            // 10 with size 60 gives -20.
            dab->setPosition(random.nextFloat() * targetWidth - size * 0.5f,
                             random.nextFloat() * targetHeight - size * 0.5f);
            // The low byte is forced to 255 whatever was drawn; the other three stay random.
            dab->setColor(SxRgbaPixel::fromWord(static_cast<std::uint32_t>(random.nextInt()) | 0xffu));
            dab->setOpacity(0.9f);
            // The pointer is taken before the move, which leaves dab null.
            list.push_back(dab.get());
            owned.push_back(std::move(dab));
        }
    }
};

// The divisors keep each ramp within a byte: 3999 / 16, 2999 / 12 and 6998 / 28 all come to 249.
SxImageRgbaBytes makePhoto()
{
    SxImageRgbaBytes photo(targetWidth, targetHeight);
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            photo.setPixel(SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(x / 16), static_cast<std::uint8_t>(y / 12),
                                                 static_cast<std::uint8_t>((x + y) / 28)),
                           x, y);
    return photo;
}

void BM_BrushRendererDabs(benchmark::State& state)
{
    // Locals are destroyed in reverse order, so the renderer, dabs and sheet go while the session
    // and render scope still exist.
    const GpuBenchmarkSession session;
    const ScopedGpuRender render;
    auto sheet = makeRoundDabSheet(250);
    const RoundDabs dabs(*sheet);
    SxImageRgbaBytes target(targetWidth, targetHeight);
    BrushRenderer renderer(sheet.get());
    for (auto _ : state)
        if (!renderer.renderSprites(&target, &dabs.list, nullptr, true, true))
            state.SkipWithError("the GPU could not render");
    state.SetItemsProcessed(state.iterations() * dabCount);
}

void BM_BrushRendererSrcCopyDabs(benchmark::State& state)
{
    const GpuBenchmarkSession session;
    const ScopedGpuRender render;
    auto sheet = makeRoundDabSheet(250);
    const RoundDabs dabs(*sheet);
    SxImageRgbaBytes photo = makePhoto();
    SxImageRgbaBytes target(targetWidth, targetHeight);
    BrushRendererSrcCopy renderer(sheet.get());
    // The target is passed twice, as the first and the fourth argument; the photo is a separate
    // picture.
    for (auto _ : state)
        if (!renderer.renderSprites(&target, &photo, &dabs.list, &target, true, true))
            state.SkipWithError("the GPU could not render");
    state.SetItemsProcessed(state.iterations() * dabCount);
}

void BM_PaintStrokeListDabs(benchmark::State& state)
{
    juce::Random random(7);
    SxStrokeList strokes;
    // 20,000 / 5 gives 4,000 strokes of five points, so an item in the reported rate is one stroke
    // point.
    for (int i = 0; i < dabCount / 5; ++i)
    {
        SxStrokePointList line;
        const float x = random.nextFloat() * targetWidth, y = random.nextFloat() * targetHeight;
        // Points step 8 across and 3 down, so the last lies 32 and 12 from the first and may fall
        // outside the picture: a start at x = 3990 ends at 4022.
        for (int k = 0; k < 5; ++k)
            line.push_back(SxStrokePoint(x + 8.0f * k, y + 3.0f * k));
        strokes.emplace_back(line, SxRgbaPixel::fromArgb(255, 200, 120, 40), 0.8f);
        strokes.back().setDiameter(20.0f + 40.0f * random.nextFloat());
    }
    const SxImageRgbaBytes photo = makePhoto();
    timeGpuPass(state, photo, [&](SxImageRgbaBytes& image) { return paintStrokeListGpu(&image, strokes, true, nullptr); });
    state.SetItemsProcessed(state.iterations() * dabCount);
}

// A generator of round dabs over a 2000 x 1500 mask, its framebuffer made.
struct MaskGeneratorSession
{
    // Members are built in this order and destroyed in reverse: the session and render scope must
    // come before the generator, and so must field, whose address it is given.
    GpuBenchmarkSession session;
    ScopedGpuRender render;
    SxFloatPlane field{200, 150};
    BrushMaskGenerator generator{&field};
    SxImageAlphaByte mask{2000, 1500};

    MaskGeneratorSession()
    {
        // release() gives up the unique_ptr's ownership, so the sheet is not freed at the end of
        // this statement.
        generator.setSpriteSheet(makeRoundDabSheet(128).release());
        generator.renderMask(&mask, false);
    }
};

void BM_MaskGeneratorAddDab(benchmark::State& state)
{
    MaskGeneratorSession m;
    BrushMaskGenerator& generator = m.generator;
    SxImageAlphaByte& mask = m.mask;
    juce::Random random(3);
    // Each call is also timed by itself, because the library reports an average, which hides the
    // slow calls.
    std::vector<double> milliseconds;
    for (auto _ : state)
    {
        const SxStrokePoint p(random.nextFloat() * 2000.0f, random.nextFloat() * 1500.0f);
        // The clock starts after the random point is made, so only addDab is measured.
        const auto start = std::chrono::steady_clock::now();
        generator.addDab(&p, &mask, 60.0f, 0.8f, false, nullptr);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // With 200 samples the index is 200 * 95 / 100 = 190, the 191st smallest. The index stays
    // below the size for any list that is not empty.
    if (!milliseconds.empty())
        state.counters["p95_ms"] = milliseconds[milliseconds.size() * 95 / 100];
}

void BM_MaskGeneratorReplay(benchmark::State& state)
{
    MaskGeneratorSession m;
    BrushMaskGenerator& generator = m.generator;
    SxImageAlphaByte& mask = m.mask;
    juce::Random random(5);
    // 50 strokes of 100 dabs make the 5,000 items reported below; change the numbers together.
    // They are laid down before the loop, so only renderMask is timed.
    for (int stroke = 0; stroke < 50; ++stroke)
    {
        for (int i = 0; i < 100; ++i)
        {
            const SxStrokePoint p(random.nextFloat() * 2000.0f, random.nextFloat() * 1500.0f);
            // The flag is true for strokes 4, 9 and so on up to 49, which is ten strokes or 1,000
            // dabs.
            generator.addDab(&p, &mask, 20.0f + 60.0f * random.nextFloat(), 0.8f, stroke % 5 == 4, nullptr);
        }
        generator.commitStroke();
    }
    for (auto _ : state)
        generator.renderMask(&mask, false);
    state.SetItemsProcessed(state.iterations() * 5000);
}
} // namespace

BENCHMARK(BM_BrushRendererDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BrushRendererSrcCopyDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PaintStrokeListDabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// More passes than the others, as a 95th percentile needs many samples.
BENCHMARK(BM_MaskGeneratorAddDab)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_MaskGeneratorReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
