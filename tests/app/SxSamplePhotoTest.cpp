// The sample photo is the same picture whatever the number of threads that
// make it, opaque, and changes with its seed.
#include <gtest/gtest.h>

#include <memory>

#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"

TEST(SamplePhoto, RepeatableOnAnyNumberOfThreads)
{
    using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;
    const ImagePtr one(makeSamplePhoto(90, 61, 1, 1));
    const ImagePtr four(makeSamplePhoto(90, 61, 1, 4));
    const ImagePtr otherSeed(makeSamplePhoto(90, 61, 2, 1));
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->getWidth(), 90);
    ASSERT_EQ(one->getHeight(), 61);
    EXPECT_TRUE(one->equals(*four));
    EXPECT_FALSE(one->equals(*otherSeed));
    for (int i = 0; i < 90 * 61; ++i)
        ASSERT_EQ(one->getData()[i].alpha, 255) << "pixel " << i;
    EXPECT_EQ(makeSamplePhoto(0, 10), nullptr);
}
