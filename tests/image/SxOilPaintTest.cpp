#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxOilPaint.h"
#include "image/SxTwoThreadSplit.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
std::unique_ptr<SxImageAlphaByte> discMask(int side)
{
    auto mask = std::make_unique<SxImageAlphaByte>(side, side);
    const float c = (float) (side - 1) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= (c + 0.5f) * (c + 0.5f))
                mask->setValue(x, y, 255);
    return mask;
}

// Flat square patches of colours far apart, with seeded noise of +-amplitude.
SxImageRgbaBytes patches(int width, int height, int side, int amplitude, juce::int64 seed)
{
    static const SxRgbaPixel colours[] = {{255, 200, 40, 30},  {255, 30, 160, 70},  {255, 60, 80, 210},
                                          {255, 230, 220, 90}, {255, 120, 40, 150}, {255, 20, 20, 20},
                                          {255, 250, 250, 250}};
    SxImageRgbaBytes image(width, height);
    juce::Random random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel p = colours[(x / side + 3 * (y / side)) % 7];
            const auto noisy = [&](int v) {
                return (std::uint8_t) std::clamp(v + random.nextInt(2 * amplitude + 1) - amplitude, 0, 255);
            };
            p.red = noisy(p.red);
            p.green = noisy(p.green);
            p.blue = noisy(p.blue);
            image.setPixel(p, x, y);
        }
    return image;
}

class SxOilPaint : public ::testing::Test
{
protected:
    void TearDown() override { sxSetSplitProcessorCount(0); }
};
} // namespace

// A flat image stays flat (white included: no level is lost to rounding),
// alpha is never changed, and a size below one leaves the image.
TEST_F(SxOilPaint, FlatImagesStayAndAlphaIsKept)
{
    const auto mask = discMask(9);
    for (const SxRgbaPixel colour : {SxRgbaPixel{255, 255, 255, 255}, SxRgbaPixel{90, 12, 200, 77},
                                     SxRgbaPixel{0, 254, 1, 128}})
    {
        const auto flat = filledImage(23, 17, colour);
        SxImageRgbaBytes disc(*flat), masked(*flat), split(*flat);
        oilPaintCircular(&disc, 7.0f);
        oilPaintWithMask(&masked, mask.get(), 7.0f);
        sxSetSplitProcessorCount(2);
        split.oilPaintFilter(mask.get(), 7.0f);
        EXPECT_TRUE(sameBytes(disc, *flat));
        EXPECT_TRUE(sameBytes(masked, *flat));
        EXPECT_TRUE(sameBytes(split, *flat));
    }
    const SxImageRgbaBytes random = makeRandomImage(20, 15, 4);
    SxImageRgbaBytes painted(random);
    oilPaintCircular(&painted, 5.0f);
    for (int i = 0; i < 20 * 15; ++i)
        ASSERT_EQ(painted.getData()[i].alpha, random.getData()[i].alpha);
    SxImageRgbaBytes small(random);
    oilPaintCircular(&small, 0.5f);
    oilPaintWithMask(&small, mask.get(), 0.0f);
    small.oilPaintFilter(mask.get(), -3.0f);
    EXPECT_TRUE(sameBytes(small, random));
}

// No kernel position counts: red, green and blue 0, alpha kept.
TEST_F(SxOilPaint, AnEmptyMaskGivesBlack)
{
    const SxImageRgbaBytes random = makeRandomImage(12, 10, 8);
    SxImageRgbaBytes image(random);
    SxImageAlphaByte empty(5, 5);
    oilPaintWithMask(&image, &empty, 4.0f);
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(image.getData()[i], (SxRgbaPixel{random.getData()[i].alpha, 0, 0, 0}));
}

TEST_F(SxOilPaint, HistogramColours)
{
    int counts[256] = {};
    int sums[3][256] = {};
    std::uint8_t out[4] = {7, 1, 2, 3};
    weightHistogramColours(counts, sums, 8.0f, out, 4);
    EXPECT_EQ(out[0], 7); // alpha untouched
    EXPECT_EQ(out[1], 0);
    // Level 10: 4 pixels of mean (100, 50, 20); level 200: 2 of (240, 240, 240).
    counts[10] = 4;
    sums[0][10] = 400, sums[1][10] = 200, sums[2][10] = 80;
    counts[200] = 2;
    sums[0][200] = sums[1][200] = sums[2][200] = 480;
    // Weights 1 and (1/2)^power.
    struct Case
    {
        float power;
        std::uint8_t red;
    };
    for (const Case c : {Case{8.0f, 100}, Case{8.0004f, 100}, Case{1.0f, 146}, Case{0.0f, 170}})
    {
        weightHistogramColours(counts, sums, c.power, out, 4);
        const double w = std::pow(0.5, c.power);
        EXPECT_EQ(out[1], c.red) << c.power;
        EXPECT_EQ(out[3], (int) ((20.0 + 240.0 * w) / (1.0 + w))) << c.power;
    }
}

// The split gives the one-thread bytes, rows next to the cut included, also
// when the image is lower than twice the overlap.
TEST_F(SxOilPaint, SplitEqualsOneThread)
{
    const auto mask = discMask(16);
    struct Case
    {
        int width, height;
        float size;
    };
    for (const Case c : {Case{40, 61, 6.0f}, Case{33, 7, 10.0f}, Case{25, 2, 3.0f}, Case{9, 1, 4.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        const SxImageRgbaBytes source = patches(c.width, c.height, 5, 40, c.height);
        SxImageRgbaBytes whole(source), one(source), two(source);
        oilPaintWithMask(&whole, mask.get(), c.size);
        sxSetSplitProcessorCount(1);
        one.oilPaintFilter(mask.get(), c.size);
        sxSetSplitProcessorCount(2);
        two.oilPaintFilter(mask.get(), c.size);
        EXPECT_TRUE(sameBytes(whole, one));
        EXPECT_TRUE(sameBytes(whole, two));
        EXPECT_FALSE(sameBytes(whole, source));
    }
}

// The split hands the upper rows to a thread of the given name and keeps the
// lower rows on the caller; rows come back from the part that owns them.
TEST_F(SxOilPaint, SplitRowsComeFromTheirParts)
{
    sxSetSplitProcessorCount(2);
    for (const int height : {2, 5, 8})
        for (const int overlap : {0, 2, 20})
        {
            SCOPED_TRACE(testing::Message() << "height " << height << " overlap " << overlap);
            SxImageRgbaBytes image(3, height);
            // Each part marks its rows with the part's size and its own row index.
            const auto mark = [](SxImageRgbaBytes& part, std::uint8_t who) {
                for (int y = 0; y < part.getHeight(); ++y)
                    for (int x = 0; x < part.getWidth(); ++x)
                        part.setPixel(SxRgbaPixel{who, (std::uint8_t) part.getHeight(), (std::uint8_t) y, 0}, x, y);
            };
            // The worker notes whether it runs on a thread of its own name.
            struct Worker : juce::Thread
            {
                Worker(SxImageRgbaBytes& p, bool& n) : juce::Thread("SampleWorker"), part(p), named(n) {}
                void run() override
                {
                    named = getCurrentThread() != nullptr && getCurrentThread()->getThreadName() == "SampleWorker";
                    for (int y = 0; y < part.getHeight(); ++y)
                        for (int x = 0; x < part.getWidth(); ++x)
                            part.setPixel(SxRgbaPixel{1, (std::uint8_t) part.getHeight(), (std::uint8_t) y, 0}, x, y);
                }
                SxImageRgbaBytes& part;
                bool& named;
            };
            bool workerNamed = false;
            filterInTwoRowParts(
                image, overlap,
                [&](SxImageRgbaBytes& upper) { return std::make_unique<Worker>(upper, workerNamed); },
                [&](SxImageRgbaBytes& lower) { mark(lower, 2); });
            EXPECT_TRUE(workerNamed);
            const int cut = height / 2;
            const int upperRows = std::min(height, cut + overlap);
            const int lowerStart = std::max(0, cut - overlap);
            for (int y = 0; y < height; ++y)
            {
                const SxRgbaPixel p = image.getPixel(1, y);
                if (y < cut)
                    EXPECT_EQ(p, (SxRgbaPixel{1, (std::uint8_t) upperRows, (std::uint8_t) y, 0}));
                else
                    EXPECT_EQ(p, (SxRgbaPixel{2, (std::uint8_t) (height - lowerStart), (std::uint8_t) (y - lowerStart), 0}));
            }
        }
}

// On flat patches with noise the disc filter gives the colours of the
// reference oil painting (most frequent level's mean colour over the same
// window): inside each patch every channel within 6 levels (twice the
// noise), and within 1.5 on average.
TEST_F(SxOilPaint, CircularMatchesTheReferenceOnPatches)
{
    const int side = 24, radius = 4;
    const SxImageRgbaBytes source = patches(7 * side, 4 * side, side, 3, 21);
    SxImageRgbaBytes ours(source);
    oilPaintCircular(&ours, 2.0f * radius);

    cv::Mat rgb(source.getHeight(), source.getWidth(), CV_8UC3);
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
        {
            const SxRgbaPixel p = source.getPixel(x, y);
            rgb.at<cv::Vec3b>(y, x) = cv::Vec3b(p.red, p.green, p.blue);
        }
    cv::Mat reference;
    cv::xphoto::oilPainting(rgb, reference, radius, 1, cv::COLOR_RGB2GRAY);

    int worst = 0, total = 0, count = 0;
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
        {
            // Away from patch edges, where both windows see one patch.
            if (x % side < radius || x % side >= side - radius || y % side < radius || y % side >= side - radius)
                continue;
            const SxRgbaPixel p = ours.getPixel(x, y);
            const cv::Vec3b r = reference.at<cv::Vec3b>(y, x);
            const int d = std::max({std::abs(p.red - r[0]), std::abs(p.green - r[1]), std::abs(p.blue - r[2])});
            worst = std::max(worst, d);
            total += d;
            ++count;
        }
    EXPECT_LE(worst, 6);
    EXPECT_LE((double) total / count, 1.5);
}
