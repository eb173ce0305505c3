#pragma once

// The GPU objects for the length of one benchmark, started and stopped as
// the application's start-up and shut-down do.
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"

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
