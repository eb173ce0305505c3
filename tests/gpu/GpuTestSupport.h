#pragma once

// Shared set-up of the GPU tests: every test process starts the base64
// alphabet and the GPU objects before its test and stops them after, as the
// application's start-up and shut-down do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/SxBase64.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"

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

#include <juce_core/juce_core.h>

#include "image/SxImageRgbaBytes.h"

// A picture of seeded random bytes, alpha included.
inline SxImageRgbaBytes makeRandomImage(int width, int height, juce::int64 seed)
{
    SxImageRgbaBytes image(width, height);
    juce::Random random(seed);
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.getData());
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(random.nextInt(256));
    return image;
}

// The largest difference of any byte of two images of the same size.
inline int maxByteDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(a.getData());
    const auto* q = reinterpret_cast<const std::uint8_t*>(b.getData());
    int worst = 0;
    for (size_t i = 0; i < size_t(a.getWidth()) * size_t(a.getHeight()) * 4; ++i)
        worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    return worst;
}

inline bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && maxByteDifference(a, b) == 0;
}
