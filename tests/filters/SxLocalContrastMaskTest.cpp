#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "filters/SxLocalContrastMask.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
// Seeded grey values with some structure: a few soft blobs on a ramp, and noise.
std::unique_ptr<SxImageAlphaByte> contrastMaskSampleGrey(int width, int height, juce::int64 seed)
{
    auto grey = std::make_unique<SxImageAlphaByte>(width, height);
    juce::Random random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int ramp = 60 + 120 * x / std::max(1, width - 1);
            const int blob = ((x / 9 + y / 7) % 5 == 0) ? -50 : 0;
            grey->setValue(x, y, static_cast<std::uint8_t>(std::clamp(ramp + blob + random.nextInt(21) - 10, 0, 255)));
        }
    return grey;
}

// An opaque-ish picture whose lightness is the grey image: red = green = blue.
std::unique_ptr<SxImageRgbaBytes> contrastMaskGreyAsRgba(const SxImageAlphaByte& grey)
{
    auto image = std::make_unique<SxImageRgbaBytes>(grey.getWidth(), grey.getHeight());
    for (int y = 0; y < grey.getHeight(); ++y)
        for (int x = 0; x < grey.getWidth(); ++x)
        {
            const std::uint8_t v = grey.getValue(x, y);
            image->setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(x * 7 + y), v, v, v), x, y);
        }
    return image;
}

struct ThreadCountReset
{
    ~ThreadCountReset() { sxSetWorkerThreadCount(0); }
};
} // namespace

// A uniform picture has the same fine and coarse blur: every ratio is 1, so
// every pixel takes the bright branch, scaled by min(U, 0.25) / U: U = 0.25
// for a white share inside 0..1 (all white), U = 1 for share 0, and share 1
// whitens everything. Coarse values below 3 (and all-black pictures) give 0.
// Lines shorter than the filter's five taps behave alike. All three entry
// points agree; the RGBA one keeps each pixel's alpha.
TEST(SxLocalContrastMask, UniformPicturesTakeTheBrightBranch)
{
    struct Case
    {
        std::uint8_t value;
        float whiteShare;
        std::uint8_t expected;
    };
    const Case cases[] = {{100, 0.0f, 138}, {100, 0.1f, 255}, {100, 1.0f, 255}, {40, 0.0f, 93},
                          {2, 0.1f, 0},     {0, 0.2f, 0}};
    const int sizes[][2] = {{40, 30}, {3, 2}, {1, 7}, {1, 1}};
    for (const auto& size : sizes)
        for (const auto& c : cases)
        {
            const int w = size[0], h = size[1];
            auto grey = filledMask(w, h, c.value);
            SxImageAlphaByte mask(w, h);
            computeLocalContrastMask(*grey, mask, 12.0f, 1.0f, c.whiteShare);
            EXPECT_EQ(valuesOf(mask), std::vector<int>(size_t(w * h), c.expected))
                << w << "x" << h << " value " << int(c.value) << " share " << c.whiteShare;

            auto colour = filledImage(w, h, SxRgbaPixel::fromArgb(77, c.value, c.value, c.value));
            SxImageAlphaByte fromRgba(w, h);
            computeLocalContrastMaskFromRgba(*colour, fromRgba, 12.0f, 1.0f, c.whiteShare);
            EXPECT_TRUE(sameBytes(fromRgba, mask));
            SxImageRgbaBytes rgba(w, h);
            computeLocalContrastRgba(*colour, rgba, 12.0f, 1.0f, c.whiteShare);
            EXPECT_TRUE(nearColour(rgba.getPixel(w - 1, h - 1),
                                   SxRgbaPixel::fromArgb(77, c.expected, c.expected, c.expected), 0));
        }
}

// A dark spot on a bright ground: the spot (well below its surroundings)
// turns black; the plain ground, which holds far more than the white share
// of the ratios, turns white.
TEST(SxLocalContrastMask, DarkDetailTurnsBlackOnABrightGround)
{
    auto grey = filledMask(120, 120, 200);
    for (int y = 58; y < 61; ++y)
        for (int x = 58; x < 61; ++x)
            grey->setValue(x, y, 50);
    SxImageAlphaByte mask(120, 120);
    computeLocalContrastMask(*grey, mask, 15.0f, 1.0f, 0.1f);
    EXPECT_EQ(mask.getValue(59, 59), 0);
    EXPECT_EQ(mask.getValue(3, 3), 255);
    EXPECT_EQ(mask.getValue(110, 100), 255);
}

// The fine radius is max(1, 10 (1 - sharpness)) + 1, so every sharpness of 1
// or more gives the same mask; the coarse radius takes |largeRadius|. The
// destination may be the source. A mask of the lightness of an RGBA picture
// equals the mask of that grey picture, and the RGBA form writes it into red,
// green and blue, alpha kept, in place too.
TEST(SxLocalContrastMask, EquivalentCallsGiveTheSameMask)
{
    const auto grey = contrastMaskSampleGrey(90, 70, 3);
    SxImageAlphaByte reference(90, 70), other(90, 70);
    computeLocalContrastMask(*grey, reference, 20.0f, 1.0f, 0.15f);
    const std::vector<int> values = valuesOf(reference);
    EXPECT_GT(std::set<int>(values.begin(), values.end()).size(), 5u);

    computeLocalContrastMask(*grey, other, 20.0f, 1.6f, 0.15f);
    EXPECT_TRUE(sameBytes(other, reference));
    computeLocalContrastMask(*grey, other, -20.0f, 1.0f, 0.15f);
    EXPECT_TRUE(sameBytes(other, reference));
    computeLocalContrastMask(*grey, other, 20.0f, 0.5f, 0.15f);
    EXPECT_FALSE(sameBytes(other, reference));

    SxImageAlphaByte inPlace(grey.get());
    computeLocalContrastMask(inPlace, inPlace, 20.0f, 1.0f, 0.15f);
    EXPECT_TRUE(sameBytes(inPlace, reference));

    const auto colour = contrastMaskGreyAsRgba(*grey);
    computeLocalContrastMaskFromRgba(*colour, other, 20.0f, 1.0f, 0.15f);
    EXPECT_TRUE(sameBytes(other, reference));

    SxImageRgbaBytes rgba(colour.get());
    computeLocalContrastRgba(rgba, rgba, 20.0f, 1.0f, 0.15f);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
        {
            const std::uint8_t v = reference.getValue(x, y);
            ASSERT_EQ(rgba.getPixel(x, y), SxRgbaPixel::fromArgb(colour->getPixel(x, y).alpha, v, v, v)) << x << "," << y;
        }

    // A destination of another size is left as it was.
    SxImageAlphaByte wrongSize(10, 10);
    wrongSize.fill(33);
    computeLocalContrastMask(*grey, wrongSize, 20.0f, 1.0f, 0.15f);
    EXPECT_EQ(valuesOf(wrongSize), std::vector<int>(100, 33));
}

// The blurs and the output are spread over the worker threads: the bytes are
// those of one thread.
TEST(SxLocalContrastMask, SameBytesOnOneThreadAndMany)
{
    const ThreadCountReset reset;
    const auto grey = contrastMaskSampleGrey(700, 420, 11);
    SxImageAlphaByte one(700, 420), many(700, 420);
    sxSetWorkerThreadCount(1);
    computeLocalContrastMask(*grey, one, 40.0f, 0.95f, 0.2f);
    sxSetWorkerThreadCount(0);
    ASSERT_GT(sxGetWorkerThreadCount(), 1);
    computeLocalContrastMask(*grey, many, 40.0f, 0.95f, 0.2f);
    EXPECT_TRUE(sameBytes(one, many));
}
