// The relief shading of a height plane is cut into row bands on the worker
// pool: any number of threads gives the same bytes.
#include <gtest/gtest.h>

#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

TEST(SxShading, HeightPlaneShadesTheSameOnAnyNumberOfThreads)
{
    SxFloatPlane plane(300, 257);
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            plane.setValue(x, y, (float) ((x * 7 + y * 13) % 29) * -0.002f);
    SxMaterial material;
    material.specularWeight = 0.0f;
    material.prepare(&plane, false);
    SxShading shading;
    const SxImageRgbaBytes size(300, 257);
    shading.prepare(size, material, true);

    SxImageAlphaByte one(300, 257), many(300, 257);
    sxSetWorkerThreadCount(1);
    shading.shadeHeightPlane(one, &plane, material, SxFloatRect(2, 3, 280, 250));
    sxSetWorkerThreadCount(8);
    shading.shadeHeightPlane(many, &plane, material, SxFloatRect(2, 3, 280, 250));
    sxSetWorkerThreadCount(0);
    EXPECT_EQ(0, std::memcmp(one.getData(), many.getData(), 300 * 257));
    EXPECT_EQ(one.getValue(0, 0), 0) << "outside the rectangle nothing is written";
    EXPECT_NE(one.getValue(100, 100), 0);
}
