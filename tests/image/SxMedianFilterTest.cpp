#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxTwoThreadSplit.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Noise over a few flat blocks and a bright speck, every byte varying.
SxImageRgbaBytes speckledPicture(int w, int h, unsigned seed)
{
    SxImageRgbaBytes image(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t base = (x / 9 + y / 11) % 2 == 0 ? 40 : 210;
            const auto noisy = [&] { return std::uint8_t(std::clamp(int(base) + int(random() % 61) - 30, 0, 255)); };
            image.setPixel({noisy(), noisy(), noisy(), std::uint8_t(random())}, x, y);
        }
    return image;
}

cv::Mat openCvMedian(cv::Mat in, int radius)
{
    cv::Mat out;
    cv::medianBlur(in, out, 2 * radius + 1);
    return out;
}
} // namespace

// The exact median of the edge-repeating window, as OpenCV gives it, for
// every byte of colour images and for masks; a small budget cuts the width
// into many overlapping strips and the height spans several bands of rows,
// so every seam is crossed.
TEST(SxMedianFilterTest, EqualsOpenCvAcrossStripAndBandSeams)
{
    const int w = 157, h = 301;
    const SxImageRgbaBytes source = speckledPicture(w, h, 11);
    SxImageAlphaByte mask(w, h);
    source.extractChannel(&mask, 2);
    for (int radius = 0; radius <= 3; ++radius)
        for (const std::size_t budget : {medianStripBudget, std::size_t(1088 * (2 * radius + 9))})
        {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << " budget " << budget);
            SxImageRgbaBytes ours(w, h);
            medianFilterStrips(source.getRowPointer(0), ours.getRowPointer(0), w, h, w * 4, w * 4, radius, 4, budget);
            const cv::Mat theirs = openCvMedian(cv::Mat(h, w, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData())), radius);
            EXPECT_EQ(std::memcmp(ours.getData(), theirs.data, std::size_t(w) * h * 4), 0);

            SxImageAlphaByte oursMask(w, h);
            medianFilterStrips(mask.getData(), oursMask.getData(), w, h, w, w, radius, 1, budget);
            const cv::Mat theirsMask = openCvMedian(cv::Mat(h, w, CV_8UC1, mask.getData()), radius);
            EXPECT_EQ(std::memcmp(oursMask.getData(), theirsMask.data, std::size_t(w) * h), 0);
        }
}

// In place, images narrower than the window, and a radius too large for the
// budget (240 and more: strips then outgrow it) still give the exact median.
TEST(SxMedianFilterTest, InPlaceNarrowAndHugeRadii)
{
    SxImageRgbaBytes image = speckledPicture(5, 40, 12);
    const cv::Mat expected = openCvMedian(cv::Mat(40, 5, CV_8UC4, image.getData()).clone(), 3);
    medianFilterRgba(&image, &image, 3);
    EXPECT_EQ(std::memcmp(image.getData(), expected.data, 5 * 40 * 4), 0);

    // OpenCV's large kernels treat images smaller than the window otherwise:
    // these columns are checked against the sorted window itself.
    const SxImageRgbaBytes wide = speckledPicture(530, 3, 13);
    SxImageAlphaByte mask(530, 3), out(530, 3);
    wide.extractChannel(&mask, 1);
    medianFilterAlpha(&mask, &out, 250);
    for (int x = 0; x < 530; x += 9)
    {
        std::vector<int> window;
        for (int j = -250; j <= 250; ++j)
            for (int i = -250; i <= 250; ++i)
                window.push_back(mask.getValue(std::clamp(x + i, 0, 529), std::clamp(1 + j, 0, 2)));
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        ASSERT_EQ(out.getValue(x, 1), window[window.size() / 2]) << x;
    }

    // A uniform picture stays uniform, a lone bright pixel goes at radius 1.
    SxImageAlphaByte dot(9, 9);
    dot.fill(20);
    dot.setValue(4, 4, 255);
    medianFilterAlpha(&dot, &dot, 1);
    EXPECT_EQ(valuesOf(dot), std::vector<int>(81, 20));
}

// Source and destination of different sizes: the common area only.
TEST(SxMedianFilterTest, DifferentSizesKeepToTheCommonArea)
{
    const SxImageRgbaBytes source = speckledPicture(30, 12, 14);
    SxImageRgbaBytes destination(20, 25);
    destination.fill({1, 2, 3, 4});
    medianFilterRgba(&source, &destination, 2);
    SxImageRgbaBytes expected(20, 12);
    SxImageRgbaBytes cut(20, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            cut.setPixel(source.getPixel(x, y), x, y);
    for (int y = 0; y < 25; ++y)
        EXPECT_EQ(destination.getPixel(15, y) == SxRgbaPixel({1, 2, 3, 4}), y >= 12) << y;
    // Inside, the median of the common area alone (its own edges repeated).
    medianFilterRgba(&cut, &expected, 2);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(destination.getPixel(x, y), expected.getPixel(x, y)) << x << "," << y;
}

TEST(SxMedianFilterTest, HistogramMulAdd)
{
    std::uint32_t source[16], destination[16];
    for (std::uint32_t k = 0; k < 16; ++k)
    {
        source[k] = k * 3;
        destination[k] = 100 + k;
    }
    histogramMulAdd(7, source, destination);
    for (std::uint32_t k = 0; k < 16; ++k)
        EXPECT_EQ(destination[k], 100 + k + 7 * k * 3);
}

// The colour medians are the one median: red, green and blue as OpenCV's
// (and as medianFilterRgba's) for the radius rounded half away from zero;
// medianFilterColor takes alpha from the source, medianFilterSquare keeps
// the destination's, also in place.
TEST(SxMedianFilterTest, ColourMediansAreTheOneMedianWithTheirAlpha)
{
    const int w = 61, h = 47;
    const SxImageRgbaBytes source = speckledPicture(w, h, 21);
    for (const float radius : {0.6f, 1.5f, 2.2f, 3.0f})
    {
        SCOPED_TRACE(radius);
        const int r = int(std::lround(radius));
        const cv::Mat theirs = openCvMedian(cv::Mat(h, w, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData())), r);
        SxImageRgbaBytes all(w, h), colour(w, h), square(w, h), inPlace(source);
        square.fill({77, 0, 0, 0});
        medianFilterRgba(&source, &all, r);
        medianFilterColor(&source, &colour, radius);
        medianFilterSquare(&source, &square, radius);
        medianFilterSquare(&inPlace, &inPlace, radius);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const SxRgbaPixel cv = reinterpret_cast<const SxRgbaPixel*>(theirs.data)[x + y * w];
                const SxRgbaPixel in = source.getPixel(x, y);
                ASSERT_EQ(all.getPixel(x, y), cv) << x << "," << y;
                ASSERT_EQ(colour.getPixel(x, y), (SxRgbaPixel{in.alpha, cv.red, cv.green, cv.blue})) << x << "," << y;
                ASSERT_EQ(square.getPixel(x, y), (SxRgbaPixel{77, cv.red, cv.green, cv.blue})) << x << "," << y;
                ASSERT_EQ(inPlace.getPixel(x, y), colour.getPixel(x, y)) << x << "," << y;
            }
    }

    // A lone bright pixel goes at radius 1 (rank 5 of 9).
    SxImageRgbaBytes dot(9, 9);
    dot.fill({255, 20, 20, 20});
    dot.setPixel({255, 250, 250, 250}, 4, 4);
    medianFilterColor(&dot, &dot, 1.0f);
    EXPECT_EQ(dot.getPixel(4, 4), (SxRgbaPixel{255, 20, 20, 20}));
}

// The copy rules: a radius not above 0 (or rounding to 0), or one whose
// triple exceeds a side (the destination's for medianFilterColor, the
// source's for medianFilterSquare), copies the source's pixels alpha and all.
TEST(SxMedianFilterTest, ColourMediansCopyForRadiiTheyCannotUse)
{
    const SxImageRgbaBytes big = speckledPicture(30, 30, 22);
    const SxImageRgbaBytes ten = speckledPicture(10, 10, 23);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Median = void (*)(const SxImageRgbaBytes*, SxImageRgbaBytes*, float);
    struct Case
    {
        const char* name;
        Median median;
        const SxImageRgbaBytes* source;
        int destinationSide;
        float radius;
        bool copies;
    };
    const Case cases[] = {
        {"colour 0", medianFilterColor, &ten, 10, 0.0f, true},
        {"colour 0.3", medianFilterColor, &ten, 10, 0.3f, true},
        {"colour 10 x 10 radius 4", medianFilterColor, &ten, 10, 4.0f, true},
        {"colour 10 x 10 radius 3", medianFilterColor, &ten, 10, 3.0f, false},
        {"colour negative", medianFilterColor, &ten, 10, -2.0f, true},
        {"colour nan", medianFilterColor, &ten, 10, nan, true},
        {"colour small destination", medianFilterColor, &big, 10, 4.0f, true},
        {"square 0", medianFilterSquare, &ten, 10, 0.0f, true},
        {"square 10 x 10 radius 4", medianFilterSquare, &ten, 10, 4.0f, true},
        {"square small destination", medianFilterSquare, &big, 10, 4.0f, false},
        {"square nan", medianFilterSquare, &ten, 10, nan, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxImageRgbaBytes out(c.destinationSide, c.destinationSide);
        out.fill({1, 2, 3, 4});
        c.median(c.source, &out, c.radius);
        bool copied = true;
        for (int y = 0; y < c.destinationSide; ++y)
            for (int x = 0; x < c.destinationSide; ++x)
                copied = copied && out.getPixel(x, y) == c.source->getPixel(x, y);
        EXPECT_EQ(copied, c.copies);
    }

    // Radius 0.3 is a window of one pixel: the colours pass, and only the
    // square form keeps its destination's alpha.
    SxImageRgbaBytes colour(10, 10), square(10, 10);
    square.fill({1, 2, 3, 4});
    medianFilterColor(&ten, &colour, 0.3f);
    medianFilterSquare(&ten, &square, 0.3f);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const SxRgbaPixel in = ten.getPixel(x, y);
            ASSERT_EQ(colour.getPixel(x, y), in);
            ASSERT_EQ(square.getPixel(x, y), (SxRgbaPixel{1, in.red, in.green, in.blue}));
        }
}

// The threaded forms give the one-thread bytes (OpenCV's median) for odd
// heights, heights below twice the radius and below the radius itself: the
// parts overlap by the radius and are cut to the image.
TEST(SxMedianFilterTest, ThreadedFormsEqualOneThread)
{
    sxSetSplitProcessorCount(2);
    struct Case
    {
        int w, h, radius;
    };
    const Case cases[] = {{37, 41, 3}, {40, 64, 5}, {20, 7, 5}, {9, 3, 4}, {12, 2, 1}, {15, 1, 2}, {16, 9, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " radius " << c.radius);
        const SxImageRgbaBytes source = speckledPicture(c.w, c.h, 30 + unsigned(c.h));
        SxImageRgbaBytes threaded(source), single(c.w, c.h);
        threaded.medianFilterThreaded(c.radius);
        medianFilterRgba(&source, &single, c.radius);
        EXPECT_TRUE(sameBytes(threaded, single));

        SxImageAlphaByte mask(c.w, c.h), singleMask(c.w, c.h);
        source.extractChannel(&mask, 3);
        medianFilterAlpha(&mask, &singleMask, c.radius);
        mask.medianFilterThreaded(c.radius);
        EXPECT_TRUE(sameBytes(mask, singleMask));

        if (c.radius * 2 + 1 <= std::min(c.w, c.h))
        {
            // Where OpenCV's kernel fits the image it agrees.
            const cv::Mat theirs =
                openCvMedian(cv::Mat(c.h, c.w, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData())), c.radius);
            EXPECT_EQ(std::memcmp(threaded.getData(), theirs.data, std::size_t(c.w) * c.h * 4), 0);
        }
    }
    sxSetSplitProcessorCount(0);
}
