// What a light drop costs: the dropped bulb's direction, the shading prepared
// again and the relief of a 1750 x 1167 working image lit anew (worker pool).
#include <benchmark/benchmark.h>

#include <cmath>

#include "extras/tools/SxLightTool.h"
#include "filters/SxReliefLight.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
constexpr int width = 1750;
constexpr int height = 1167;

void BM_LightDropRelief(benchmark::State& state)
{
    SxImageRgbaBytes painting(width, height);
    SxFloatPlane heights(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto wave = 0.5f + 0.25f * std::sin((float)x * 0.03f) + 0.25f * std::cos((float)y * 0.05f);
            heights.setValue(x, y, wave);
            painting.setPixel(SxRgbaPixel{255, std::uint8_t(x * 200 / width + 30), std::uint8_t(wave * 200.0f),
                                          std::uint8_t(y * 180 / height + 40)},
                              x, y);
        }
    SxImageRgbaBytes lit(painting);
    SxShading shading;
    SxMaterial material;
    material.prepare(nullptr, false);
    int drop = 0;
    for (auto _ : state)
    {
        // A different drop each time: a point on a circle around the centre.
        const float turn = 0.7f * (float)drop++;
        SxLightTool::setLightDirection(shading.getLight(0), {0.8f * std::cos(turn), 0.8f * std::sin(turn)}, true);
        shading.prepare(lit, material, true);
        illuminateRelief(shading, painting, lit, nullptr, heights, material, 1.0f, nullptr);
        benchmark::DoNotOptimize(lit.getPixel(width / 2, height / 2));
    }
}
BENCHMARK(BM_LightDropRelief)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
