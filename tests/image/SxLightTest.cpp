/*
 * Tests how settings become numbers: a light's angles a direction vector, a height plane grey
 * values, a texture heights and a displacement map a moved point. Derived values do not follow a
 * field assignment by themselves, so the tests call updateDirection on a light, or prepare on a
 * shading, before checking them. Lights and shadings also make the trip through property sets,
 * including empty and damaged ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SxPropertySet.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLight.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
void expectDirection(const SxLight& light, float x, float y, float z)
{
    EXPECT_NEAR(light.direction[0], x, 1e-5);
    EXPECT_NEAR(light.direction[1], y, 1e-5);
    EXPECT_NEAR(light.direction[2], z, 1e-5);
}
} // namespace

TEST(SxLight, DirectionsFromFractionsAndDegrees)
{
    expectDirection(SxLight(), -0.5f, -0.5f, 0.70710678f);
    const SxRgbaPixel white = SxRgbaPixel::fromWord(0xffffffffu);
    // The painting effects' light: upper left, 55 "degrees".
    expectDirection(SxLight::fromDegrees(-45.0f, 55.0f, white), -0.68684f, -0.68684f, 0.23769f);
    expectDirection(SxLight::fromDegrees(90.0f, 0.0f, white), 1.0f, 0.0f, 0.0f);
    expectDirection(SxLight::fromDegrees(90.0f, 360.0f, white), 0.0f, 0.0f, 1.0f);

    // The modifiers narrow the elevation range: lower 1 makes every light overhead.
    SxLight narrowed;
    narrowed.lightElevationLowerModifier = 1.0f;
    narrowed.updateDirection();
    expectDirection(narrowed, 0.0f, 0.0f, 1.0f);
}

TEST(SxLight, PropertySetRoundTripAndDefaultsOfMissingKeys)
{
    SxLight light(0.25f, 0.75f, SxRgbaPixel::fromArgb(10, 20, 30, 40));
    light.lightType = 1;
    light.shadowRadius = 3.5f;
    light.selected = true;
    light.lightElevationUpperModifier = 0.5f;
    light.updateDirection();
    SxPropertySet set;
    light.writeToPropertySet(set, "light");

    SxLight back;
    back.readFromPropertySet(set, "light");
    EXPECT_EQ(back.lightType, 1);
    EXPECT_FLOAT_EQ(back.azimuth, 0.25f);
    EXPECT_FLOAT_EQ(back.elevation, 0.75f);
    EXPECT_EQ(back.lightColor, SxRgbaPixel::fromArgb(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(back.shadowRadius, 3.5f);
    EXPECT_TRUE(back.selected);
    EXPECT_FLOAT_EQ(back.lightElevationUpperModifier, 0.5f);
    // Reading must leave the direction in step with the values read; a light still holding its
    // default direction would fail here.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(back.direction[i], light.direction[i]);

    // An empty nested set: every value 0, the upper modifier 1.
    set.setPropertySetValue("empty", SxPropertySet());
    // Missing keys do not keep the light's earlier values: the azimuth goes from its default
    // -0.375 to 0.
    SxLight fromEmpty;
    fromEmpty.readFromPropertySet(set, "empty");
    EXPECT_FLOAT_EQ(fromEmpty.lightElevationUpperModifier, 1.0f);
    EXPECT_FLOAT_EQ(fromEmpty.azimuth, 0.0f);
    EXPECT_FLOAT_EQ(fromEmpty.lightStrength, 0.0f);
    EXPECT_EQ(fromEmpty.lightColor, SxRgbaPixel());

    // No XML under the key: nothing changes.
    set.setValue("text", "not xml");
    SxLight untouched;
    untouched.readFromPropertySet(set, "text");
    EXPECT_FLOAT_EQ(untouched.azimuth, -0.375f);
}

TEST(SxShading, LightsRoundTripAndAStoredCountIsBounded)
{
    SxShading shading;
    // A new shading already holds one selected light, so this one lands at index 1 and the stored
    // count is 2.
    shading.lights.push_back(std::make_unique<SxLight>(0.1f, 0.2f, SxRgbaPixel::fromArgb(255, 1, 2, 3)));
    shading.caustic = 0.5f;
    shading.edgeIlliminate = true;
    SxPropertySet set;
    shading.writeToPropertySet(set, "shading");
    EXPECT_EQ(set.getPropertySetValue("shading").getIntValue("lightCount"), 2);

    SxShading back;
    back.clearLights();
    back.readFromPropertySet(set, "shading");
    ASSERT_EQ(back.lights.size(), 2u);
    EXPECT_TRUE(back.lights[0]->selected);
    EXPECT_FLOAT_EQ(back.lights[1]->azimuth, 0.1f);
    EXPECT_EQ(back.lights[1]->lightColor, SxRgbaPixel::fromArgb(255, 1, 2, 3));
    EXPECT_FLOAT_EQ(back.caustic, 0.5f);
    EXPECT_TRUE(back.edgeIlliminate);

    // A damaged file's count does not make lights without end.
    SxPropertySet damaged;
    damaged.setIntValue("lightCount", 2000000000);
    set.setPropertySetValue("damaged", damaged);
    // back still holds two lights here, yet the result is exactly the cap, so they are not added
    // on top of it.
    back.readFromPropertySet(set, "damaged");
    EXPECT_EQ(static_cast<int>(back.lights.size()), SxShading::maximumStoredLights);
}

TEST(SxShading, FlatPlaneShadesEveryPixelAlike)
{
    SxShading shading;
    SxMaterial material;
    material.specularWeight = 0.0f;
    material.prepare(nullptr, false);
    SxImageRgbaBytes image(64, 64);
    shading.prepare(image, material, false);
    EXPECT_FLOAT_EQ(shading.gain, 1.0f);

    SxFloatPlane flat(8, 6);
    for (int i = 0; i < 48; ++i)
        flat.data[i] = 3.0f;
    SxImageAlphaByte out(8, 6);
    // The right and bottom edges are inclusive: 7 and 5 are the last column and row, and the loop
    // below checks them too.
    shading.shadeHeightPlane(out, &flat, material, SxFloatRect(0, 0, 7, 5));
    // Constant height has no slope, so the normal points straight up and only the light's z part
    // counts: 0.5 x 0.70710678 + 0.125 = 0.47855, times 255 is 122.03, cut to 122.
    const int expected = static_cast<int>((0.5f * 0.70710678f + 0.125f) * 255.0f);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_NEAR(out.getValue(x, y), expected, 1) << x << "," << y;

    // A ramp rising to the right faces left, toward the upper-left light.
    SxFloatPlane ramp(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ramp.setValue(x, y, 0.2f * float(x));
    shading.shadeHeightPlane(out, &ramp, material, SxFloatRect(0, 0, 7, 5));
    EXPECT_GT(out.getValue(4, 3), expected);
}

TEST(SxShading, NormalisedGainBringsTheGreyTestPixelBack)
{
    SxShading shading;
    SxMaterial material;
    SxImageRgbaBytes image(2048, 1024);
    shading.prepare(image, material, true);
    SxRgbaPixel grey = SxRgbaPixel::fromArgb(255, 64, 64, 64);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    shading.lightPixel(grey, up);
    EXPECT_NEAR(grey.red * shading.gain, 64.0f, 1.5f);
    EXPECT_FLOAT_EQ(shading.imageScale, 2.0f);
    EXPECT_FLOAT_EQ(shading.normalDepth, 0.1f);

    // Lights that leave it black cannot be normalised: the gain stays 1.
    shading.ambientLight = SxRgbaPixel();
    // Without ambient colour or lights the test pixel comes out as 0, and no gain can bring that
    // back to 64. The gain is set in prepare, which must therefore run again after the change.
    shading.clearLights();
    shading.prepare(image, material, true);
    EXPECT_FLOAT_EQ(shading.gain, 1.0f);
}

TEST(SxMaterial, HeightSamplesAndDisplacement)
{
    SxMaterial material;
    EXPECT_FLOAT_EQ(material.sampleHeight(10.0f, 20.0f, 100.0f, 100.0f), 0.0f);

    SxImageAlphaByte texture(4, 4);
    // A uniform texture reads 200 at any position, so the expected height is 0.18 wherever it is
    // sampled.
    texture.fill(200);
    material.heightTexture = &texture;
    material.prepare(nullptr, true);
    EXPECT_NEAR(material.sampleHeight(50.0f, 50.0f, 100.0f, 100.0f), 0.03f * 200.0f * 0.3f * 0.1f, 1e-5);
    material.tiled = true;
    EXPECT_NEAR(material.sampleHeight(-7.0f, 1e6f, 100.0f, 100.0f), 0.03f * 200.0f * 0.3f * 0.1f, 1e-5);

    SxFloatPlane map(10, 10);
    float x = 2.0f, y = 7.0f;
    applyDisplacementMap(x, y, map, 1.0f);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    // The map is read at the point itself, still (2, 7) after the first call. With the centre at
    // 5, x becomes 2 + 0.6 x 0.275 = 2.165 and y 7 - 0.4 x 0.275 = 6.89, so a positive entry pulls
    // the point towards the centre.
    map.setValue(2, 7, 0.1f);
    applyDisplacementMap(x, y, map, 1.0f);
    EXPECT_NEAR(x, 2.0f - (2.0f - 5.0f) / 5.0f * 0.275f, 1e-5);
    EXPECT_NEAR(y, 7.0f - (7.0f - 5.0f) / 5.0f * 0.275f, 1e-5);
}
