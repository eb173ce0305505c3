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
constexpr int targetWidth = 4000;
constexpr int targetHeight = 3000;
constexpr int dabCount = 100000;

using GpuSession = GpuBenchmarkSession;

// A 512 x 256 sheet of eight 128 x 128 soft, streaky dabs.
std::unique_ptr<SpriteSheet> makeSheet()
{
    auto* image = new SxImageRgbaBytes(512, 256);
    SxPropertySet atlas;
    atlas.setIntValue("count", 8);
    for (int f = 0; f < 8; ++f)
    {
        const int ox = (f % 4) * 128, oy = (f / 4) * 128;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                const float dx = (x - 64.0f) / 60.0f, dy = (y - 64.0f) / 40.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float streak = 0.75f + 0.25f * std::sin(y * (0.9f + 0.1f * f));
                const float a = d < 1.0f ? (1.0f - d * d) * streak : 0.0f;
                image->setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(255 * a), 255, 255, 255), ox + x,
                                oy + y);
            }
        const juce::String n(f + 1);
        atlas.setIntValue(n + "_x", ox);
        atlas.setIntValue(n + "_y", oy);
        atlas.setIntValue(n + "_width", 128);
        atlas.setIntValue(n + "_height", 128);
    }
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->load(image, atlas.createXml()->toString(), 1.0f);
    return sheet;
}

struct Dabs
{
    std::vector<std::unique_ptr<Sprite>> owned;
    SpriteList list;

    explicit Dabs(SpriteSheet& sheet)
    {
        juce::Random random(42);
        for (int i = 0; i < dabCount; ++i)
        {
            auto dab = std::make_unique<Sprite>();
            dab->setTextureStrength(0.3f);
            dab->setSheetFrame(sheet, random.nextInt(8));
            const float size = 20.0f + 60.0f * random.nextFloat();
            dab->setSize(size, size * 0.7f);
            dab->setPosition(random.nextFloat() * targetWidth - size * 0.5f,
                             random.nextFloat() * targetHeight - size * 0.5f);
            dab->setOrientation(random.nextFloat() * 6.28f);
            dab->setColor(SxRgbaPixel::fromWord(static_cast<std::uint32_t>(random.nextInt()) | 0xffu));
            dab->setOpacity(0.9f);
            dab->setOptions(random.nextFloat(), 0.0f, 0.0f);
            list.push_back(dab.get());
            owned.push_back(std::move(dab));
        }
    }
};

SxImageAlphaByte* makeCanvas()
{
    auto* canvas = new SxImageAlphaByte(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            canvas->setValue(x, y, static_cast<std::uint8_t>(127.5 + 127.0 * std::sin(x * 0.39) * std::sin(y * 0.39)));
    return canvas;
}

void BM_BatchedDabs(benchmark::State& state)
{
    const GpuSession session;
    const ScopedGpuRender render;
    auto sheet = makeSheet();
    Dabs dabs(*sheet);
    SxImageRgbaBytes target(targetWidth, targetHeight);
    for (auto _ : state)
    {
        SpriteRendererVBOTextured renderer(sheet.get(), nullptr, 1.0f);
        if (!renderer.renderSprites(&target, &dabs.list, 0, 0, true, nullptr, true, true, 0, 1, false))
            state.SkipWithError("the GPU could not render");
    }
    state.SetItemsProcessed(state.iterations() * dabCount);
}

void BM_LitSpillDabs(benchmark::State& state)
{
    const GpuSession session;
    const ScopedGpuRender render;
    auto sheet = makeSheet();
    Dabs dabs(*sheet);
    SxImageAlphaByte* canvas = makeCanvas();
    SxImageRgbaBytes photo(2000, 1500);
    photo.fill(SxRgbaPixel::fromArgb(255, 120, 140, 160));
    SxImageRgbaBytes target(targetWidth, targetHeight);
    for (auto _ : state)
    {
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
