// The small copies around the shadow passes: float plane regions, red bytes
// of a read-back tile into a mask, and picking a light from the set.
#include <gtest/gtest.h>

#include <vector>

#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxShading.h"

namespace
{
// value(x, y) = x + 1000 y, so any copied value names where it came from.
SxFloatPlane numberedPlane(int width, int height)
{
    SxFloatPlane plane(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.setValue(x, y, static_cast<float>(x + 1000 * y));
    return plane;
}

// A destination filled with -1 and the region copied into it.
SxFloatPlane copiedInto(int width, int height, const SxFloatPlane& source, SxFloatRect rect, SxStrokePoint dest)
{
    SxFloatPlane plane(width, height);
    for (int i = 0; i < width * height; ++i)
        plane.data[i] = -1.0f;
    plane.copyRegionFrom(source, rect, dest);
    return plane;
}
} // namespace

TEST(SxFloatPlaneCopies, RegionLandsOnTheDestinationPointClippedToBothPlanes)
{
    const SxFloatPlane source = numberedPlane(100, 100);

    const auto whole = copiedInto(10, 10, source, SxFloatRect(10, 20, 19, 29), {0, 0});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(whole.getValue(x, y), static_cast<float>(10 + x + 1000 * (20 + y))) << x << "," << y;

    // Past the source's right edge: only columns 95..99 exist.
    const auto pastRight = copiedInto(10, 4, source, SxFloatRect(95, 0, 104, 3), {0, 0});
    EXPECT_EQ(pastRight.getValue(4, 2), 99.0f + 2000.0f);
    EXPECT_EQ(pastRight.getValue(5, 2), -1.0f);

    // Near the destination's edge: clipped there.
    const auto nearEdge = copiedInto(10, 10, source, SxFloatRect(0, 0, 9, 9), {7, 8});
    EXPECT_EQ(nearEdge.getValue(7, 8), 0.0f);
    EXPECT_EQ(nearEdge.getValue(9, 9), 2.0f + 1000.0f);
    EXPECT_EQ(nearEdge.getValue(6, 8), -1.0f);

    // A negative x skips the destination columns below 0.
    const auto negative = copiedInto(10, 10, source, SxFloatRect(30, 40, 39, 49), {-3, 0});
    EXPECT_EQ(negative.getValue(0, 0), 33.0f + 40000.0f);
    EXPECT_EQ(negative.getValue(6, 9), 39.0f + 49000.0f);
    EXPECT_EQ(negative.getValue(7, 0), -1.0f);

    // Same size at (0, 0): everything.
    const auto all = copiedInto(100, 100, source, SxFloatRect(0, 0, 99, 99), {0, 0});
    EXPECT_EQ(0, std::memcmp(all.data, source.data, 100 * 100 * sizeof(float)));
}

TEST(SxFloatPlaneCopies, AllOfASourceOfAnotherSizeCopiesNothing)
{
    const SxFloatPlane source = numberedPlane(6, 5);
    SxFloatPlane same(6, 5), other(5, 6);
    same.copyAllFrom(source);
    other.copyAllFrom(source);
    EXPECT_EQ(same.getValue(5, 4), 4005.0f);
    EXPECT_EQ(other.getRange().y, 0.0f);
}

TEST(SxShadingLights, GetLightPicksTheIndexOrTheLastAndNothingFromAnEmptySet)
{
    SxShading shading;
    shading.lights.push_back(std::make_unique<SxLight>(0.125f, 0.5f, SxRgbaPixel{}));
    ASSERT_NE(shading.getLight(0), nullptr);
    EXPECT_EQ(shading.getLight(0)->azimuth, -0.375f);
    for (const int index : {1, 5, -1})
    {
        ASSERT_NE(shading.getLight(index), nullptr) << index;
        EXPECT_EQ(shading.getLight(index)->azimuth, 0.125f) << index;
    }
    shading.clearLights();
    EXPECT_EQ(shading.getLight(0), nullptr);
}

TEST(SxShadingLights, RemovingALightHandsItBackAndMovesTheLaterOnesDown)
{
    SxShading shading;
    shading.clearLights();
    for (const float azimuth : {0.1f, 0.2f, 0.3f})
        shading.lights.push_back(std::make_unique<SxLight>(azimuth, 0.5f, SxRgbaPixel{}));
    const auto azimuths = [&shading] {
        std::vector<float> values;
        for (const auto& light : shading.lights)
            values.push_back(light->azimuth);
        return values;
    };

    const auto removed = shading.removeLight(shading.getLight(1));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->azimuth, 0.2f);
    EXPECT_EQ(azimuths(), (std::vector<float>{0.1f, 0.3f}));

    // The removed record, an outside light and null are not in the list.
    SxLight outside(0.4f, 0.5f, SxRgbaPixel{});
    for (SxLight* stranger : {removed.get(), &outside, static_cast<SxLight*>(nullptr)})
        EXPECT_EQ(shading.removeLight(stranger), nullptr);
    EXPECT_EQ(azimuths(), (std::vector<float>{0.1f, 0.3f}));
}

TEST(SxImageAlphaByteRedCopies, TakeTheSecondByteOfEachBufferPixel)
{
    // A 6 x 4 buffer of pixels (a, x + 10 y, 0, 0); rows of 6 pixels plus
    // 8 bytes of padding.
    const int stride = 6 * 4 + 8;
    std::vector<std::uint8_t> buffer(static_cast<size_t>(stride) * 4, 77);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            buffer[static_cast<size_t>(y * stride + x * 4 + 1)] = static_cast<std::uint8_t>(x + 10 * y);

    SxImageAlphaByte rect(8, 8);
    rect.copyRedRectFromBuffer(buffer.data(), stride, SxFloatRect(3, 5, 8, 8)); // runs past the image
    EXPECT_EQ(rect.getValue(3, 5), 0);
    EXPECT_EQ(rect.getValue(7, 7), 4 + 20);
    EXPECT_EQ(rect.getValue(2, 5), 0) << "outside the rectangle";

    // A tile at (10, 20) of 6 x 4 with margins left 2, top 1, right 1, bottom 0.
    SxImageAlphaByte tile(20, 30);
    tile.copyRedTileInteriorFrom(buffer.data(), stride, SxFloatRect(10, 20, 15, 23), SxFloatRect(2, 1, 1, 0));
    EXPECT_EQ(tile.getValue(12, 21), 2 + 10);
    EXPECT_EQ(tile.getValue(14, 23), 4 + 30);
    EXPECT_EQ(tile.getValue(11, 21), 0) << "left margin";
    EXPECT_EQ(tile.getValue(15, 21), 0) << "right margin";
    EXPECT_EQ(tile.getValue(12, 20), 0) << "top margin";
}
