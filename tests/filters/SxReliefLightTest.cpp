#include <gtest/gtest.h>

#include "filters/SxReliefLight.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
// A 48 x 40 scene: a random picture, a bumpy plane, one default light.
struct ReliefScene
{
    SxImageRgbaBytes image = makeRandomImage(48, 40, 5);
    SxFloatPlane plane{48, 40};
    SxShading shading;
    SxMaterial material;

    ReliefScene()
    {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x)
                plane.setValue(x, y, static_cast<float>(((x / 6) + (y / 5)) % 3));
        material.prepare(nullptr, false);
        material.environmentMix = 0.0f;
        shading.prepare(image, material, false);
    }

    SxImageRgbaBytes lit(const SxImageAlphaByte* mask, float strength, SxFloatRect* rect = nullptr)
    {
        SxImageRgbaBytes target(image);
        illuminateRelief(shading, image, target, mask, plane, material, strength, rect);
        return target;
    }
};
} // namespace

// A mask of 0 and a strength of 0 leave the picture; a full mask changes it
// like no mask; other sizes of mask or plane draw nothing; one thread gives
// the bytes of many.
TEST(SxReliefLightTest, MaskAndStrengthGateTheLight)
{
    ReliefScene scene;
    SxImageAlphaByte zero(48, 40), full(48, 40), small(10, 10);
    full.fill(255);
    EXPECT_TRUE(sameBytes(scene.lit(&zero, 1.0f), scene.image));
    EXPECT_TRUE(sameBytes(scene.lit(nullptr, 0.0f), scene.image));
    EXPECT_TRUE(sameBytes(scene.lit(&small, 1.0f), scene.image));
    sxSetWorkerThreadCount(1);
    const SxImageRgbaBytes one = scene.lit(nullptr, 1.0f);
    sxSetWorkerThreadCount(0);
    EXPECT_FALSE(sameBytes(one, scene.image));
    EXPECT_TRUE(sameBytes(one, scene.lit(nullptr, 1.0f)));
    EXPECT_TRUE(sameBytes(one, scene.lit(&full, 1.0f)));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(one.getPixel(x, y).alpha, scene.image.getPixel(x, y).alpha);
}

// With white ambient light alone a pixel keeps its colour; its alpha sum is
// twice the input (kept out unless the set lights as translucent).
TEST(SxReliefLightTest, WhiteAmbientAloneKeepsTheColour)
{
    SxShading shading;
    shading.clearLights();
    shading.ambientLight = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    SxMaterial material;
    material.prepare(nullptr, false);
    const SxImageRgbaBytes image = makeRandomImage(8, 8, 2);
    shading.prepare(image, material, false);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    for (const SxRgbaPixel in : {SxRgbaPixel::fromArgb(100, 10, 128, 250), SxRgbaPixel::fromArgb(200, 255, 0, 77)})
    {
        SxRgbaPixel c = in;
        lightPixel(shading, &image, c, up, material, 1.0f, 0.0f, 0, 0);
        EXPECT_NEAR(c.red, in.red, 1);
        EXPECT_NEAR(c.green, in.green, 1);
        EXPECT_NEAR(c.blue, in.blue, 1);
        EXPECT_NEAR(c.alpha, std::min(2 * in.alpha, 255), 1);
    }
}

// A glow light adds its full colour within half its radius, a blend out to
// the radius and nothing beyond; a light facing away adds nothing.
TEST(SxReliefLightTest, GlowRadiiAndFacingAway)
{
    SxShading shading;
    shading.ambientLight = SxRgbaPixel::fromArgb(0, 0, 0, 0);
    SxLight& glow = *shading.lights[0];
    glow.lightType = 1;
    glow.elevation = 1.0f; // the glow at the picture's centre
    glow.featherDistance = 0.25f;
    glow.lightColor = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    glow.lightStrength = 1.0f;
    SxMaterial material;
    material.prepare(nullptr, false);
    const SxImageRgbaBytes image(100, 100); // radius 25 around (50, 50)
    shading.prepare(image, material, false);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    auto litAt = [&](int x) {
        SxRgbaPixel c = SxRgbaPixel::fromArgb(255, 0, 0, 0);
        lightPixel(shading, &image, c, up, material, 1.0f, 0.0f, x, 50);
        return static_cast<int>(c.red);
    };
    EXPECT_EQ(litAt(50), 255);
    EXPECT_EQ(litAt(62), 255);
    EXPECT_GT(litAt(70), 0);
    EXPECT_LT(litAt(70), 255);
    EXPECT_EQ(litAt(76), 0);

    SxShading away;
    away.ambientLight = SxRgbaPixel::fromArgb(0, 0, 0, 0);
    away.prepare(image, material, false);
    const float* d = away.lights[0]->direction;
    const float opposite[3] = {-d[0], -d[1], -d[2]};
    SxRgbaPixel c = SxRgbaPixel::fromArgb(255, 90, 90, 90);
    lightPixel(away, &image, c, opposite, material, 1.0f, 0.0f, 5, 5);
    EXPECT_EQ(c.red, 0);
}

// A rectangle beyond the picture is clipped in place and only its pixels
// change; the two-pass form lights like the direct form for one light.
TEST(SxReliefLightTest, RectangleIsClippedInPlace)
{
    ReliefScene scene;
    SxFloatRect rect(30, -5, 100, 20);
    const SxImageRgbaBytes part = scene.lit(nullptr, 1.0f, &rect);
    EXPECT_EQ(rect, SxFloatRect(30, 0, 47, 20));
    const SxImageRgbaBytes whole = scene.lit(nullptr, 1.0f);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
        {
            const bool inside = x >= 30 && y <= 20;
            ASSERT_EQ(part.getPixel(x, y).toWord(), (inside ? whole : scene.image).getPixel(x, y).toWord());
        }

    SxFloatPlane diffuse(48, 40), specular(48, 40);
    SxFloatRect all(0, 0, 47, 39);
    computeLightPlanes(scene.shading, diffuse, specular, scene.plane, scene.material, 0, all);
    SxImageRgbaBytes twoPass(scene.image);
    applyLightPlanes(scene.shading, twoPass, diffuse, specular, 0, 1.0f, all);
    EXPECT_FALSE(sameBytes(twoPass, scene.image));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
        {
            ASSERT_NEAR(twoPass.getPixel(x, y).red, whole.getPixel(x, y).red, 1);
            ASSERT_NEAR(twoPass.getPixel(x, y).blue, whole.getPixel(x, y).blue, 1);
        }
}

// A copy owns new lights of the same values, none selected; assignment
// replaces the lights; self-assignment changes nothing.
TEST(SxReliefLightTest, ShadingCopiesOwnTheirLights)
{
    SxShading source;
    source.lights[0]->azimuth = 0.125f;
    source.lights.push_back(std::make_unique<SxLight>(0.5f, 0.25f, SxRgbaPixel::fromArgb(255, 1, 2, 3)));
    source.useFixedColour = true;
    source.fixedColour = SxRgbaPixel::fromArgb(9, 8, 7, 6);
    source.caustic = 0.4f;
    const SxShading copy(source);
    ASSERT_EQ(copy.lights.size(), 2u);
    EXPECT_FLOAT_EQ(copy.lights[0]->azimuth, 0.125f);
    EXPECT_FALSE(copy.lights[0]->selected);
    EXPECT_EQ(copy.lights[1]->lightColor.toWord(), source.lights[1]->lightColor.toWord());
    EXPECT_TRUE(copy.useFixedColour);
    EXPECT_EQ(copy.fixedColour.toWord(), source.fixedColour.toWord());
    source.lights[0]->azimuth = 0.9f;
    EXPECT_FLOAT_EQ(copy.lights[0]->azimuth, 0.125f);

    SxShading assigned;
    assigned.caustic = 0.0f;
    assigned = copy;
    EXPECT_EQ(assigned.lights.size(), 2u);
    EXPECT_FLOAT_EQ(assigned.caustic, 0.4f);
    SxShading& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.lights.size(), 2u);
    EXPECT_FLOAT_EQ(assigned.lights[0]->azimuth, 0.125f);
}
