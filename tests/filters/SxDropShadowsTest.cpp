#include <gtest/gtest.h>

#include "filters/SxDropShadows.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"
#include "tests/support/ImageComparison.h"

namespace
{
const SxRgbaPixel clear = SxRgbaPixel::fromArgb(0, 0, 0, 0);
const SxRgbaPixel red = SxRgbaPixel::fromArgb(255, 200, 0, 0);
const SxRgbaPixel black = SxRgbaPixel::fromArgb(255, 0, 0, 0);

// A transparent 80 x 60 picture with an opaque red square (30..49, 20..39).
SxImageRgbaBytes squarePicture()
{
    SxImageRgbaBytes image(80, 60);
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 50; ++x)
            image.setPixel(red, x, y);
    return image;
}

// One light from +x (azimuth 0) at elevation e; black shadows of strength 1.
void oneLight(SxShading& shading, float elevation, float radius = 1.0f)
{
    SxLight& light = *shading.lights[0];
    light.azimuth = 0.0f;
    light.elevation = elevation;
    light.shadowColor = black;
    light.shadowStrength = 1.0f;
    light.shadowHeight = 10.0f;
    light.shadowRadius = radius;
}

// The first column left of the square (row 30) whose alpha is 0.
int shadowEnd(const SxImageRgbaBytes& image)
{
    int x = 29;
    while (x > 0 && image.getPixel(x, 30).alpha != 0)
        --x;
    return x;
}
} // namespace

// The shadow falls behind the square away from the light; raising the plane
// lengthens it; a light overhead leaves only a rim even on both sides; two
// identical lights give a darker shadow than one; no shadow where the
// silhouette is empty or the shadow colour is clear, nor with a plane or
// silhouette of another size.
TEST(SxDropShadowsTest, ShadowsFallAwayFromTheLight)
{
    SxShading shading;
    oneLight(shading, 0.3f);
    const SxFloatPlane flat(80, 60);
    SxFloatPlane raised(80, 60);
    for (long i = 0; i < 80L * 60; ++i)
        raised.data[i] = 1.0f;
    SxImageRgbaBytes low = squarePicture(), high = squarePicture();
    renderDropShadows(shading, low, nullptr, flat, nullptr, 1.0f, 1.0f, true);
    renderDropShadows(shading, high, nullptr, raised, nullptr, 1.0f, 1.0f, true);
    EXPECT_GT(low.getPixel(25, 30).alpha, 100);
    EXPECT_EQ(low.getPixel(55, 30).alpha, 0);
    EXPECT_EQ(low.getPixel(40, 30).toWord(), red.toWord()); // the image stays in front
    EXPECT_LT(shadowEnd(high), shadowEnd(low));

    SxShading overhead;
    oneLight(overhead, 1.0f);
    overhead.lights[0]->lightElevationLowerModifier = 1.0f;
    SxImageRgbaBytes rim = squarePicture();
    renderDropShadows(overhead, rim, nullptr, flat, nullptr, 1.0f, 1.0f, false);
    EXPECT_GT(rim.getPixel(29, 30).alpha, 0);
    EXPECT_NEAR(rim.getPixel(29, 30).alpha, rim.getPixel(51, 30).alpha, 8); // boxes reach one more right
    EXPECT_EQ(rim.getPixel(10, 30).alpha, 0);

    SxShading two;
    oneLight(two, 0.3f);
    two.lights.push_back(std::make_unique<SxLight>(*two.lights[0]));
    for (auto& light : two.lights)
        light->shadowStrength = 0.5f;
    SxShading half;
    oneLight(half, 0.3f);
    half.lights[0]->shadowStrength = 0.5f;
    SxImageRgbaBytes twice = squarePicture(), once = squarePicture();
    renderDropShadows(two, twice, nullptr, flat, nullptr, 1.0f, 1.0f, true);
    renderDropShadows(half, once, nullptr, flat, nullptr, 1.0f, 1.0f, true);
    EXPECT_GT(twice.getPixel(25, 30).alpha, once.getPixel(25, 30).alpha);
    EXPECT_EQ(twice.getPixel(40, 30).toWord(), red.toWord());

    SxImageAlphaByte empty(80, 60), smallSilhouette(8, 6);
    smallSilhouette.fill(128);
    const SxFloatPlane smallPlane(8, 6);
    SxImageRgbaBytes none = squarePicture(), faint = squarePicture(), mismatched = squarePicture();
    renderDropShadows(shading, none, &empty, flat, nullptr, 1.0f, 1.0f, true);
    renderDropShadows(shading, mismatched, nullptr, smallPlane, nullptr, 1.0f, 1.0f, true);
    renderDropShadows(shading, mismatched, &smallSilhouette, flat, nullptr, 1.0f, 1.0f, true);
    EXPECT_TRUE(sameBytes(mismatched, squarePicture()));
    shading.lights[0]->shadowStrength = 0.0f;
    renderDropShadows(shading, faint, nullptr, flat, nullptr, 1.0f, 1.0f, true);
    EXPECT_TRUE(sameBytes(faint, squarePicture()));
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(none.getPixel(x, 10).alpha, 0);
}

// The bounds reach the projected, blurred shadow: they hold the rectangle
// (clipped in place to the plane) and extend away from the light.
TEST(SxDropShadowsTest, BoundsHoldTheShadow)
{
    SxShading shading;
    oneLight(shading, 0.3f);
    const SxFloatPlane flat(80, 60);
    SxFloatRect rect(30, 20, 200, 39), out;
    getDropShadowBounds(shading, out, rect, flat, 1.0f, 1.0f);
    EXPECT_EQ(rect, SxFloatRect(30, 20, 79, 39));
    EXPECT_LT(out.left, 30.0f - 10.0f);
    EXPECT_LE(out.top, 20.0f);
    EXPECT_EQ(out.right, 79.0f);
}

// The fixed-offset helpers: the own shadow at offset 0 and blur 0 hides
// under the opaque picture; a mask shadow lands at the silhouette plus the
// offset with no strip lost, also inside a rectangle; a placed shadow puts
// the silhouette's point at position onto (bx, by) of the picture.
TEST(SxDropShadowsTest, FixedOffsetShadowsLandWhereAsked)
{
    SxImageRgbaBytes own = squarePicture();
    drawOwnShadow(own, black, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(sameBytes(own, squarePicture()));
    drawOwnShadow(own, black, 0.0f, -10.0f, 5.0f);
    EXPECT_EQ(own.getPixel(20, 44).toWord(), black.toWord());
    EXPECT_EQ(own.getPixel(45, 44).toWord(), clear.toWord());
    EXPECT_EQ(own.getPixel(35, 25).toWord(), red.toWord());

    SxImageAlphaByte silhouette(80, 60);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            silhouette.setValue(x, y, 255);
    for (const SxFloatRect* rect : {static_cast<const SxFloatRect*>(nullptr), &sxEmptyFloatRect})
    {
        const SxFloatRect inside(20, 0, 79, 59);
        SxImageRgbaBytes image(80, 60);
        drawMaskShadow(image, silhouette, black, 0.0f, 15.0f, 0.0f, rect == nullptr ? nullptr : &inside);
        for (int x = 0; x < 80; ++x)
            EXPECT_EQ(image.getPixel(x, 15).alpha, x >= 25 && x < 35 ? 255 : 0) << x;
    }

    SxImageRgbaBytes placed(80, 60);
    drawPlacedMaskShadow(placed, silhouette, black, 0.0f, 10.0f, 10.0f, SxStrokePoint(0.0f, 0.0f));
    EXPECT_EQ(placed.getPixel(20, 20).alpha, 255);
    EXPECT_EQ(placed.getPixel(29, 29).alpha, 255);
    EXPECT_EQ(placed.getPixel(19, 19).alpha, 0);
    EXPECT_EQ(placed.getPixel(30, 30).alpha, 0);
}
