#include <gtest/gtest.h>

#include <cmath>

#include "filters/SxBevelProfiles.h"

// The straight soft bevel rises over the first fifth of the edge and is flat
// beyond it, wherever the pixel is.
TEST(SxBevelProfiles, StraightSoftRisesOverTheFirstFifth)
{
    SxBevelStraightSoft profile;
    SxBevelCallback& asCallback = profile;
    const float cases[][2] = {{0.0f, 0.0f}, {0.05f, 0.25f}, {0.1f, 0.5f}, {0.19f, 0.95f},
                              {0.2f, 1.0f}, {0.6f, 1.0f},   {1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(asCallback.map(c[0], 3.0f, 7.0f, 1.0f), c[1], 1e-6f) << c[0];
        EXPECT_NEAR(asCallback.map(c[0], 900.0f, 0.0f, 2.0f), c[1], 1e-6f) << c[0];
    }
}

// The straight profile is full as soon as the edge has begun; a level that is
// not a number counts as full.
TEST(SxBevelProfiles, StraightIsFullWhereverTheEdgeHasBegun)
{
    SxBevelStraight profile;
    const float cases[][2] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {1e-6f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f},
                              {std::nanf(""), 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(profile.map(c[0], 5.0f, 9.0f, 1.0f), c[1]) << c[0];
}

// The rip profiles cut the soft edge where it passes the noise; full and empty
// levels stay without a look at the noise (a noise of no octaves samples 0, so
// a sampled 0 level would turn full in the outside profile).
TEST(SxBevelProfiles, RipsCutAtTheNoiseAndKeepFullAndEmptyLevels)
{
    SxBevelRipInside inside;
    SxBevelRipOutside outside;
    for (SxFractalNoise* noise : {&inside.noise, &outside.noise})
    {
        noise->init(200);
        noise->setOctaveCount(0);
    }
    EXPECT_EQ(outside.map(0.0f, 3.0f, 4.0f, 1.0f), 0.0f);
    EXPECT_EQ(inside.map(0.0f, 3.0f, 4.0f, 1.0f), 0.0f);
    EXPECT_EQ(inside.map(1.0f, 3.0f, 4.0f, 1.0f), 1.0f);
    EXPECT_EQ(inside.map(0.01f, 3.0f, 4.0f, 1.0f), 1.0f);

    // With real noise the edge frays: along a row at one level some pixels
    // keep it and some drop it, the same for both profiles away from ties.
    SxBevelRipInside torn;
    torn.noise.init(200);
    torn.noise.setSeed(7);
    torn.noiseScale = 0.5f;
    SxBevelRipOutside tornOut;
    tornOut.noise = torn.noise;
    tornOut.noiseScale = 0.5f;
    int kept = 0;
    for (int x = 0; x < 400; ++x)
    {
        const float v = torn.map(0.5f, static_cast<float>(x), 10.0f, 1.0f);
        kept += v == 1.0f ? 1 : 0;
        EXPECT_EQ(v, tornOut.map(0.5f, static_cast<float>(x), 10.0f, 1.0f)) << x;
    }
    EXPECT_GT(kept, 20);
    EXPECT_LT(kept, 380);
}
