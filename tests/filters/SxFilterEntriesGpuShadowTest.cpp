#include "tests/gpu/GpuTestSupport.h"

#include "filters/SxFilterRegistry.h"
#include "tests/filters/GpuEntryChecks.h"

using SxFilterEntriesGpuShadowTest = GpuTest;

// Each shadow entry changes a picture with a relief at its defaults, the same
// way on every run, and keeps its size; the drop shadow's subject leaves the
// picture's corners transparent.
TEST_F(SxFilterEntriesGpuShadowTest, EntriesShadeRepeatably)
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(96, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const bool disc = (x - 40) * (x - 40) + (y - 30) * (y - 30) < 300;
            picture.colour->setPixel(SxRgbaPixel::fromArgb(255, disc ? 250 : 40, disc ? 240 : std::uint8_t(x), 60),
                                     x, y);
        }
    expectEntriesChangeRepeatably(picture, {"shadow-paper-gpu", "shadow-paper-dual-gpu", "drop-shadow-gpu"});
    const SxFilterEntry* drop = findFilter("drop-shadow-gpu");
    EXPECT_EQ(drop->runOn(picture, drop->defaults()).colour->getPixel(0, 0).alpha, 0);
}
