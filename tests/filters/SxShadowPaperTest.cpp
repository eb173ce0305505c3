#include "tests/gpu/GpuTestSupport.h"

#include "filters/SxShadowPaper.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
// A paper plane with a raised block (columns 30..39, rows 15..34) and a light
// set of one low light shining from +x, black shadow at strength 0.6.
struct ShadowScene
{
    SxFloatPlane plane{64, 48};
    SxFloatPlane second{64, 48};
    SxShading shading;

    ShadowScene()
    {
        for (int y = 15; y < 35; ++y)
            for (int x = 30; x < 40; ++x)
                plane.setValue(x, y, 1.0f);
        SxLight& light = *shading.lights[0];
        light.azimuth = 0.0f;
        light.elevation = 0.0f;
        light.shadowColor = SxRgbaPixel::fromArgb(255, 0, 0, 0);
        light.shadowStrength = 0.6f;
        light.shadowRadius = 1.0f;
    }
};

enum class Renderer
{
    soft,
    crisp,
    dual
};

void run(Renderer r, ShadowScene& s, SxImageRgbaBytes& image, const SxImageAlphaByte* mask, float strength)
{
    switch (r)
    {
    case Renderer::soft: renderSoftShadowPaperCpu(s.shading, image, mask, s.plane, strength); break;
    case Renderer::crisp: renderShadowPaper(s.shading, image, mask, s.plane, strength); break;
    case Renderer::dual: renderShadowPaperDualDepth(s.shading, image, mask, s.plane, s.second, strength); break;
    }
}

const struct
{
    Renderer renderer;
    float strength;
    const char* name;
    int shadowed; // a column of row 25 in the block's shadow
} renderers[] = {{Renderer::soft, 10.0f, "soft", 28}, {Renderer::crisp, 10.0f, "crisp", 28},
                 {Renderer::dual, 40.0f, "dual", 15}};

SxImageRgbaBytes white(int w, int h)
{
    SxImageRgbaBytes image(w, h);
    image.fill(SxRgbaPixel::fromArgb(255, 255, 255, 255));
    return image;
}
} // namespace

// The block's shadow falls on the side away from the light (the dual-depth
// march only counts a ray that has risen by its rise limit, so its shadow
// starts some pixels from the wall); the lit side, the block's top and the far paper stay white. An image
// twice the plane's size gets the same shadow at twice the place.
TEST(SxShadowPaperTest, RaisedBlockShadowsTheSideAwayFromTheLight)
{
    for (const auto& r : renderers)
    {
        SCOPED_TRACE(r.name);
        ShadowScene scene;
        SxImageRgbaBytes image = white(64, 48);
        run(r.renderer, scene, image, nullptr, r.strength);
        EXPECT_LT(image.getPixel(r.shadowed, 25).red, 200);
        EXPECT_EQ(image.getPixel(r.shadowed, 25).alpha, 255);
        for (int x : {2, 35, 41, 50, 63})
            EXPECT_EQ(image.getPixel(x, 25).red, 255) << x;

        SxImageRgbaBytes large = white(128, 96);
        run(r.renderer, scene, large, nullptr, r.strength);
        EXPECT_LT(large.getPixel(2 * r.shadowed, 50).red, 200);
        EXPECT_EQ(large.getPixel(90, 50).red, 255);
    }
}

// Nothing casts a shadow when the offset is 0 (a flat plane, strength 0, a
// light overhead) or the shadow colour is clear; a mask of 0 protects every
// pixel, and a mask of the wrong size draws nothing.
TEST(SxShadowPaperTest, CasesWithoutShadowLeaveTheImage)
{
    enum Case
    {
        flat,
        zeroStrength,
        overhead,
        clearColour,
        maskZero,
        maskWrongSize
    };
    for (const auto& r : renderers)
        for (Case c : {flat, zeroStrength, overhead, clearColour, maskZero, maskWrongSize})
        {
            SCOPED_TRACE(testing::Message() << r.name << " case " << c);
            ShadowScene scene;
            SxLight& light = *scene.shading.lights[0];
            if (c == flat)
                for (long i = 0; i < 64L * 48; ++i)
                    scene.plane.data[i] = 0.5f;
            if (c == overhead)
            {
                light.elevation = 1.0f;
                light.lightElevationLowerModifier = 1.0f;
            }
            if (c == clearColour)
                light.shadowStrength = 0.0f;
            SxImageAlphaByte zero(64, 48), wrong(20, 20);
            wrong.fill(255);
            const SxImageAlphaByte* mask = c == maskZero ? &zero : c == maskWrongSize ? &wrong : nullptr;
            SxImageRgbaBytes image = white(64, 48);
            run(r.renderer, scene, image, mask, c == zeroStrength ? 0.0f : r.strength);
            EXPECT_TRUE(sameBytes(image, white(64, 48)));
        }
}

// The dual-depth renderer gives the same bytes on one thread as on many, the
// mask included, and the same as its slice over the whole plane.
TEST(SxShadowPaperTest, DualDepthMatchesOnOneThreadAndMany)
{
    ShadowScene scene;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            scene.second.setValue(x, y, 0.3f * ((x / 7 + y / 5) % 2));
    const auto mask = patternMask(64, 48, 3);
    const SxImageRgbaBytes start = makeOpaqueRandomImage(64, 48, 11);
    SxImageRgbaBytes one(start), many(start), slice(start);
    sxSetWorkerThreadCount(1);
    renderShadowPaperDualDepth(scene.shading, one, mask.get(), scene.plane, scene.second, 40.0f);
    sxSetWorkerThreadCount(0);
    renderShadowPaperDualDepth(scene.shading, many, mask.get(), scene.plane, scene.second, 40.0f);
    renderShadowPaperDualDepthSlice(scene.shading, slice, mask.get(), scene.plane, scene.second, 40.0f, nullptr);
    EXPECT_FALSE(sameBytes(one, start));
    EXPECT_TRUE(sameBytes(one, many));
    EXPECT_TRUE(sameBytes(one, slice));
}

using SxSoftShadowPaperGpuTest = GpuTest;

// With GPU rendering up the soft shadow is blurred on the GPU; the CPU blur
// of the same radius stays within 4 levels of it.
TEST_F(SxSoftShadowPaperGpuTest, GpuAndCpuBlursAgree)
{
    ShadowScene scene;
    scene.shading.lights[0]->shadowRadius = 100.0f; // radius 0.25 x 100 x 256 / 1024
    SxImageRgbaBytes gpu = white(256, 192), cpu = white(256, 192);
    renderSoftShadowPaper(scene.shading, gpu, nullptr, scene.plane, 10.0f);
    renderSoftShadowPaperCpu(scene.shading, cpu, nullptr, scene.plane, 10.0f);
    EXPECT_FALSE(sameBytes(gpu, white(256, 192)));
    EXPECT_LE(maxByteDifference(gpu, cpu), 4);
}
