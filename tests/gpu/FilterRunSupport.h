#pragma once

// A filter or filter group run once over an image's pixels, as the passes
// run them, and read back into a new image of the same size.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "gpu/GPUImageOutput.h"
#include "gpu/GPUImageRawDataInput.h"
#include "image/SxImageRgbaBytes.h"

inline SxImageRgbaBytes drawnOnce(GPUImageOutput& node, const SxImageRgbaBytes& image)
{
    GPUImageRawDataInput input;
    EXPECT_TRUE(input.uploadBytes(image.getData(), SxStrokePoint(float(image.getWidth()), float(image.getHeight()))));
    input.addTarget(&node);
    input.processData();
    SxImageRgbaBytes out(image.getWidth(), image.getHeight());
    EXPECT_TRUE(node.readPixelsIntoImage(&out));
    input.cleanUp();
    return out;
}

// The value stored under name in a filter's uniform store; NaN when none is.
inline float storedFloat(const std::vector<std::pair<juce::String, float>>& store, const char* name)
{
    for (const auto& [key, value] : store)
        if (key == name)
            return value;
    return std::nanf("");
}

// One channel of a pixel as the shaders read it after swizzleIn: 0..1; red,
// green, blue, alpha as channels 0 to 3.
inline double channelOf(const SxRgbaPixel& p, int channel)
{
    const std::uint8_t bytes[4] = {p.red, p.green, p.blue, p.alpha};
    return bytes[channel] / 255.0;
}

// A GL_LINEAR sample of a channel at (px, py) in texel units (texel (x, y) at
// (x, y); a texture coordinate c is c x size - 0.5), edges clamped.
inline double linearSample(const SxImageRgbaBytes& image, int channel, double px, double py)
{
    const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
    const double fx = px - x0, fy = py - y0;
    auto at = [&](int xi, int yi) {
        xi = std::clamp(xi, 0, image.getWidth() - 1);
        yi = std::clamp(yi, 0, image.getHeight() - 1);
        return channelOf(image.getPixel(xi, yi), channel);
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}
