#include "tests/gpu/GpuTestSupport.h"

#include "filters/SxFilterRegistry.h"

using SxFilterEntriesGpuWatercolourTest = GpuTest;

// A picture of two flat colours: both entries run repeatably at their
// defaults, the region maps label the halves with two identifiers, and the
// wet fill paints each half's inside in its own colour.
TEST_F(SxFilterEntriesGpuWatercolourTest, RegionsFollowThePicturesColours)
{
    const SxRgbaPixel left = SxRgbaPixel::fromArgb(255, 200, 50, 40), right = SxRgbaPixel::fromArgb(255, 40, 80, 200);
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(160, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            picture.colour->setPixel(x < 80 ? left : right, x, y);
    for (const char* name : {"watercolour-region-maps-gpu", "watercolour-wet-fill-gpu"})
    {
        SCOPED_TRACE(name);
        const SxFilterEntry* entry = findFilter(name);
        ASSERT_NE(entry, nullptr);
        const SxFilterImage first = entry->runOn(picture, entry->defaults());
        ASSERT_NE(first.colour, nullptr);
        EXPECT_TRUE(sameBytes(*first.colour, *entry->runOn(picture, entry->defaults()).colour));
        const SxRgbaPixel a = first.colour->getData()[20 + 50 * 160], b = first.colour->getData()[140 + 50 * 160];
        if (juce::String(name).contains("maps"))
        {
            EXPECT_NE(a.green, b.green);
            EXPECT_TRUE(a.green == 10 || a.green == 20) << int(a.green);
        }
        else
        {
            EXPECT_TRUE(nearColour(a, left, 8));
            EXPECT_TRUE(nearColour(b, right, 8));
        }
    }
}
