// Times the watercolour region maps and wet fill (Mesa's llvmpipe here) on
// 24 wavy regions of a 4000 x 3000 picture, and the wet fill at 2 MP.

#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/TensorPasses.h"
#include "gpu/passes/WatercolourPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int regionCount = 24;

// Six by four cells with wavy borders, labelled 1..24, and their colours.
SxImageRgbaBytes labelPicture(int width, int height)
{
    SxImageRgbaBytes labels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double u = x + 0.04 * width * std::sin(y * 0.01), v = y + 0.04 * height * std::sin(x * 0.013);
            const int column = std::clamp(static_cast<int>(u * 6 / width), 0, 5);
            const int row = std::clamp(static_cast<int>(v * 4 / height), 0, 3);
            labels.getData()[x + static_cast<long>(y) * width].alpha = static_cast<std::uint8_t>(1 + column + row * 6);
        }
    return labels;
}

std::vector<std::uint32_t> regionColours()
{
    std::vector<std::uint32_t> words;
    for (int i = 0; i < regionCount; ++i)
        words.push_back(SxRgbaPixel::fromArgb(255, std::uint8_t(40 + i * 9), std::uint8_t(230 - i * 7),
                                              std::uint8_t((i * 67) % 200 + 40))
                            .toWord());
    return words;
}

struct RegionMaps
{
    SxHeld<SxImageAlphaByte> brightness, id, edge;
};

bool buildMaps(const SxImageRgbaBytes& labels, RegionMaps& maps)
{
    return buildRegionEdgeMaps(maps.brightness, maps.id, maps.edge, labels, regionColours(), 3.0f, 0.5f, 1.0f, false,
                               1.0f);
}

void BM_RegionEdgeMaps(benchmark::State& state)
{
    const SxImageRgbaBytes labels = labelPicture(4000, 3000);
    const GpuBenchmarkSession session;
    for (auto _ : state)
    {
        RegionMaps maps;
        if (!buildMaps(labels, maps))
            state.SkipWithError("the GPU could not do the work");
    }
}

// The wet fill of a picture of that size, its maps and tensor image made untimed.
void BM_WetRegionFill(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    const SxImageRgbaBytes labels = labelPicture(width, height);
    const GpuBenchmarkSession session;
    RegionMaps maps;
    // The tensor image of the regions painted in their colours.
    SxImageRgbaBytes tensor(labels);
    const std::vector<std::uint32_t> words = regionColours();
    for (long i = 0; i < static_cast<long>(width) * height; ++i)
        tensor.getData()[i] = SxRgbaPixel::fromWord(words[tensor.getData()[i].alpha - 1]);
    const ScopedGpuRender render;
    if (!buildMaps(labels, maps) || !computeTensorAnglesGpu(&tensor, 1.5f, 4.0f, true))
    {
        state.SkipWithError("the GPU could not make the inputs");
        return;
    }
    SxImageRgbaBytes out(width, height);
    for (auto _ : state)
        if (!renderWetRegionFill(&out, tensor, *maps.brightness, *maps.id, *maps.edge, regionColours(), 1.0f, 0.5f,
                                 1.0f, 0, 1.0f))
            state.SkipWithError("the GPU could not do the work");
}
} // namespace

BENCHMARK(BM_RegionEdgeMaps)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WetRegionFill)->Arg(4000)->Arg(1732)->Unit(benchmark::kMillisecond)->Iterations(1);
