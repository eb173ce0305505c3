/*
 * Runs GPU brush entries from the registry on a synthetic picture and compares their outputs with
 * one another and with the input. Each entry runs twice at its defaults, and a seeded one once
 * more with only the seed changed.
 */
#include "tests/gpu/GpuTestSupport.h"

#include "filters/SxFilterRegistry.h"

namespace
{
// A small photo of ramps and a dark disc.
SxFilterImage brushSamplePicture()
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(96, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
        {
            // The disc's radius is about 17 pixels (the square root of 300), so it lies wholly
            // inside the picture. The ramps peak at 190 and 189, so the byte casts never wrap.
            const bool disc = (x - 40) * (x - 40) + (y - 30) * (y - 30) < 300;
            picture.colour->setPixel(SxRgbaPixel::fromArgb(255, disc ? 30 : std::uint8_t(x * 2),
                                                           disc ? 40 : std::uint8_t(y * 3), 120),
                                     x, y);
        }
    return picture;
}
} // namespace

using SxFilterEntriesGpuBrushesTest = GpuTest;

// Each brush entry draws something at its defaults, the same again for the
// same seed, and another picture for another seed.
TEST_F(SxFilterEntriesGpuBrushesTest, EntriesDrawRepeatably)
{
    const SxFilterImage picture = brushSamplePicture();
    for (const char* name : {"brush-dabs-gpu", "brush-dabs-src-copy-gpu", "brush-mask-gpu", "paint-strokes-gpu",
                             "paint-strokes-from-source-gpu", "sprites-into-region-gpu", "lab-tone-mask-gpu"})
    {
        SCOPED_TRACE(name);
        const SxFilterEntry* entry = findFilter(name);
        ASSERT_NE(entry, nullptr);
        const SxFilterImage first = entry->runOn(picture, entry->defaults());
        ASSERT_FALSE(first.isEmpty());
        // Colour entries give colour, mask entries masks.
        auto same = [&](const SxFilterImage& other) {
            // The first result decides which plane is compared, so later runs must return the same
            // kind.
            return first.colour != nullptr ? sameBytes(*first.colour, *other.colour)
                                           : sameBytes(*first.mask, *other.mask);
        };
        EXPECT_TRUE(same(entry->runOn(picture, entry->defaults())));
        // A mask has no counterpart in the input, so it has to show more than one value instead.
        if (first.colour != nullptr)
            EXPECT_FALSE(sameBytes(*first.colour, *picture.colour));
        else
            EXPECT_GT(valuesOf(*first.mask).size(), 1u);
        if (entry->isSeeded())
        {
            SxFilterValues other = entry->defaults();
            // Only proves something while 2 differs from the entry's default seed.
            other.set("seed", 2);
            EXPECT_FALSE(same(entry->runOn(picture, other)));
        }
    }
}
