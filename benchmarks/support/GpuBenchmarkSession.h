#pragma once

// The GPU objects for the length of one benchmark, started and stopped as
// the application's start-up and shut-down do.
#include <functional>

#include <benchmark/benchmark.h>

#include "foundation/SxBase64.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageRgbaBytes.h"

struct GpuBenchmarkSession
{
    GpuBenchmarkSession()
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    ~GpuBenchmarkSession()
    {
        stopGpuRendering();
        stopBase64Alphabet();
    }
};

// Times pass over a fresh copy of picture each round (the copy untimed), in
// one GPU session; a pass that fails ends the benchmark with an error.
inline void timeGpuPass(benchmark::State& state, const SxImageRgbaBytes& picture,
                        const std::function<bool(SxImageRgbaBytes&)>& pass)
{
    const GpuBenchmarkSession session;
    const ScopedGpuRender render;
    for (auto _ : state)
    {
        state.PauseTiming();
        SxImageRgbaBytes image(picture);
        state.ResumeTiming();
        if (!pass(image))
            state.SkipWithError("the GPU could not do the work");
    }
}
