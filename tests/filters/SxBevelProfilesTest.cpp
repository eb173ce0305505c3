#include <gtest/gtest.h>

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
