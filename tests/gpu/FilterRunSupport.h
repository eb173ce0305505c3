#pragma once

// A filter or filter group run once over an image's pixels, as the passes
// run them, and read back into a new image of the same size.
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
