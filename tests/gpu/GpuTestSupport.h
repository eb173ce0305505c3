#pragma once

// Shared set-up of the GPU tests: every test process starts the base64
// alphabet and the GPU objects before its test and stops them after, as the
// application's start-up and shut-down do.

#include <gtest/gtest.h>

#include "foundation/SxBase64.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

class GpuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startBase64Alphabet();
        startGpuRendering();
    }

    void TearDown() override
    {
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        stopGpuRendering();
        stopBase64Alphabet();
    }
};
