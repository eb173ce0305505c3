#include "tests/gpu/GpuTestSupport.h"

#include "filters/SxFilterRegistry.h"
#include "tests/filters/GpuEntryChecks.h"

using SxFilterEntriesGpuChainsTest = GpuTest;

// Each smoothing chain entry changes a picture with edges at its defaults, the
// same way on every run, and keeps its size.
TEST_F(SxFilterEntriesGpuChainsTest, EntriesSmoothRepeatably)
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(96, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const bool disc = (x - 40) * (x - 40) + (y - 30) * (y - 30) < 300;
            const bool stripe = ((x + y) / 5) % 2 == 0;
            picture.colour->setPixel(SxRgbaPixel::fromArgb(255, disc ? 30 : std::uint8_t(x * 2),
                                                           stripe ? 200 : std::uint8_t(y * 3), 120),
                                     x, y);
        }
    expectEntriesChangeRepeatably(picture, {"anisotropic-blur-gpu", "anisotropic-blur-single-pass-gpu", "anisotropic-smooth-sharpen-gpu"});
}
