#pragma once

// What the painting benchmarks share: the start-up, the sample photos, a new
// document with the stack a new photo gets, and the peak memory counters.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/AppStartup.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerManager.h"
#include "layers/VelumbraEffect.h"

namespace paintingBenchmarks
{
using ImagePtr = SxHeld<SxImageRgbaBytes>;

// The subsystems started once for the whole program.
inline void startUp()
{
    static ScopedAppStartup startup;
}

// The process's peak resident memory so far, in MiB.
inline double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The peak resident memory since the last resetPeakResident, in MiB; 0 where
// the kernel does not report it.
inline double peakResidentSinceResetMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kilobytes
    return 0.0;
}

// Starts a new peak (the resident size now) for peakResidentSinceResetMiB.
// The process peak seen so far is kept in processPeakMiB first, since the
// reset also lowers what getrusage reports.
inline void resetPeakResident(double& processPeakMiB)
{
    processPeakMiB = std::max(processPeakMiB, peakResidentMiB());
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A 3:2 sample photo of about that many megapixels.
inline ImagePtr makeBenchmarkPhoto(double megapixels)
{
    const double pixels = megapixels * 1.0e6;
    const int width = (int) std::lround(std::sqrt(pixels * 1.5));
    const int height = (int) std::lround(width / 1.5);
    return ImagePtr(makeSamplePhoto(width, height, 1, (int) std::thread::hardware_concurrency()));
}

// A document holding a copy of the photo with the stack a new photo gets
// (the canvas layer, then Alla Prima), every random source seeded.
inline std::unique_ptr<VelumbraPaintingDocument> makeDocument(const SxImageRgbaBytes& photo)
{
    SxSystemRandom::setSeed(1);
    seedSharedRandom(1);
    auto document = std::make_unique<VelumbraPaintingDocument>();
    document->registerEffects();
    document->setPhoto(photo.clone());
    return document;
}

// The document's Alla Prima layer (the top of the default stack), also of a
// main component's document.
inline VelumbraEffect* findAllaPrima(PaintingDocument& document)
{
    LayerManager& manager = document.getLayerManager();
    for (int i = manager.getNumLayers() - 1; i > 0; --i)
        if (auto* effect = dynamic_cast<VelumbraEffect*>(manager.getLayer(i)))
            return effect;
    return nullptr;
}
// Times one full-size render of the document (the caller has paused the
// timing), pauses again and reports a missing painting. The painting is the
// caller's.
inline ImagePtr timeFullSizeRender(benchmark::State& state, VelumbraPaintingDocument& document)
{
    state.ResumeTiming();
    ImagePtr painting(document.renderFullResolution(false));
    state.PauseTiming();
    if (painting == nullptr)
        state.SkipWithError("no painting");
    return painting;
}
} // namespace paintingBenchmarks
