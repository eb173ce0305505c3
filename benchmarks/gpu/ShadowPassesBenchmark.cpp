// Times the GPU shadow passes (Mesa's llvmpipe here) on a 4000 x 3000
// picture with a field of soft hills and plateaus; the drop shadow's subject
// is the picture inside an ellipse, lit by one light.

#include <benchmark/benchmark.h>

#include <cmath>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/ShadowPasses.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
constexpr int shadowWidth = 4000;
constexpr int shadowHeight = 3000;

SxImageRgbaBytes shadowPicture(bool subject)
{
    SxImageRgbaBytes image(shadowWidth, shadowHeight);
    for (int y = 0; y < shadowHeight; ++y)
        for (int x = 0; x < shadowWidth; ++x)
        {
            const bool inside = std::hypot((x - 2000.0) / 1500.0, (y - 1500.0) / 1100.0) < 1.0;
            image.getData()[x + y * shadowWidth] = SxRgbaPixel::fromArgb(
                subject && !inside ? 0 : 255, std::uint8_t(x * 200 / shadowWidth), std::uint8_t(y * 200 / shadowHeight),
                140);
        }
    return image;
}

// Heights 0..255 (the scale of a grey picture).
const SxFloatPlane& shadowField()
{
    static const SxFloatPlane field = [] {
        SxFloatPlane plane(shadowWidth, shadowHeight);
        for (int y = 0; y < shadowHeight; ++y)
            for (int x = 0; x < shadowWidth; ++x)
                plane.setValue(x, y, 100.0f + 80.0f * std::sin(x * 0.01f) * std::cos(y * 0.013f)
                                         + (((x / 300) + (y / 200)) % 3 == 0 ? 60.0f : 0.0f));
        return plane;
    }();
    return field;
}

void BM_ShadowPaperGpu(benchmark::State& state)
{
    const SxShading shading;
    timeGpuPass(state, shadowPicture(false), [&](SxImageRgbaBytes& image) {
        return renderShadowPaperGpu(&image, shadowField(), shading, 0, 1.0f);
    });
}

void BM_DropShadowGpu(benchmark::State& state)
{
    const SxShading shading;
    timeGpuPass(state, shadowPicture(true), [&](SxImageRgbaBytes& image) {
        return renderDropShadowGpu(&image, shadowField(), shading, 2.0f, 1.0f);
    });
}
} // namespace

BENCHMARK(BM_ShadowPaperGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DropShadowGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
