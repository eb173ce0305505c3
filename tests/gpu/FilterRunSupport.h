#pragma once

// A filter or filter group run once over an image's pixels, as the passes
// run them, and read back into a new image of the same size.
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
