// The add-ons' render steps: replaying 50 strokes of 100 points (diameter
// 120) into a 1750 x 1167 mask, the same strokes carried to 12 MP, one live
// dab, and the ellipse add-on's mask of 4 ellipses at 12 MP, built and
// unchanged.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/extras/tools/AddonHostLayer.h"

namespace
{
// 50 gentle waves across the picture, 100 dabs each, from the brush-on tool.
void drawStrokes(BrushPointListAddon& addon, float width, float height)
{
    // The size belongs to the class, not to this add-on, so it keeps its value after the return;
    // liveDab sets it again and doesn't rely on this having run.
    BrushPointListAddon::sharedBrushSize = 120.0f;
    for (int s = 0; s < 50; ++s)
    {
        SxStrokePointList points;
        // Rows start at 5% of the height and the last, s = 49, lies at 93.2%. At height 1167 that
        // is about 58 to 1088, so the 40-pixel wave stays inside the picture.
        const float y0 = height * (0.05f + 0.9f * (float) s / 50.0f);
        for (int i = 0; i < 100; ++i)
        {
            // Divided by 99, not 100, so the last point has t = 1 and the stroke ends at 95% of
            // the width.
            const float t = (float) i / 99.0f;
            points.push_back({width * (0.05f + 0.9f * t), y0 + 40.0f * std::sin(t * 6.0f), 1.0f, 0, 0, 0});
        }
        addon.strokeCommitted(nullptr, points);
    }
}

void replayStrokes(benchmark::State& state)
{
    const bool fullSize = state.range(0) != 0;
    AddonHostLayer<BrushPointListAddon> layer(nullptr, false);
    drawStrokes(*layer.addon, 1750, 1167);
    SxImageRgbaBytes working(1750, 1167), full(4243, 2829);
    // The strokes were recorded at 1750 x 1167, so they must be carried to the big size before
    // they are rendered into the 4243 x 2829 mask.
    if (fullSize)
        layer.addon->rescaleToImage(&working, &full);
    SxImageAlphaByte mask(fullSize ? 4243 : 1750, fullSize ? 2829 : 1167);
    for (auto _ : state)
    {
        // Clearing is timed with the replay; without it every pass would start from the coverage
        // left by the one before.
        mask.clear();
        layer.addon->renderStrokes(mask, 0);
    }
    // Takes the same two images in the same order as rescaleToImage, while both are still alive.
    if (fullSize)
        layer.addon->restoreScale(&working, &full);
}
BENCHMARK(replayStrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void liveDab(benchmark::State& state)
{
    AddonHostLayer<BrushPointListAddon> layer(nullptr, false);
    BrushPointListAddon::sharedBrushSize = 120.0f;
    SxImageAlphaByte mask(1750, 1167);
    float x = 100.0f;
    for (auto _ : state)
    {
        layer.addon->stampDab(nullptr, {x, 500.0f, 1.0f, 0, 0, 0}, {x, 500.0f, 1.0f, 0, 0, 0}, nullptr, false);
        layer.addon->renderStrokes(mask, 1);
        // Dab centres run from 100 to 1612 in steps of 24, 64 places, then start over. With a
        // radius of 60 the dab stays inside the 1750-pixel width.
        x = x > 1600.0f ? 100.0f : x + 24.0f;
    }
}
BENCHMARK(liveDab)->Unit(benchmark::kMicrosecond);

void ellipseMask(benchmark::State& state)
{
    const bool unchanged = state.range(0) != 0;
    AddonHostLayer<EllipseAddon> layer(nullptr);
    SxImageRgbaBytes input(4243, 2829);
    LayerRenderParams params;
    params.inputImage = &input;
    auto& ellipses = layer.addon->getEllipses();
    // ellipses refers to the add-on's own list, so the shift inside the loop reaches process()
    // without being handed over again.
    ellipses = {hostEllipseAt(1000, 800, 600, 400, 0.2), hostEllipseAt(3000, 900, 500, 700, 0.2),
                hostEllipseAt(1500, 2000, 800, 500, 0.2), hostEllipseAt(3300, 2200, 400, 400, 0.2)};
    // This run before the timing makes the first mask, so the unchanged case doesn't include it.
    layer.addon->process(&params);
    for (auto _ : state)
    {
        if (!unchanged)
            ellipses[0].center.x += 1.0f;
        layer.addon->process(&params);
    }
}
BENCHMARK(ellipseMask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
