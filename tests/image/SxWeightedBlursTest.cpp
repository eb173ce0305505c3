#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>

#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxWeightedBlurs.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Random bytes in every channel, alpha included, with some flat patches so
// that runs of equal values occur.
SxImageRgbaBytes noisyPicture(int w, int h, unsigned seed)
{
    SxImageRgbaBytes image(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool flat = (x / 7 + y / 5) % 3 == 0;
            image.setPixel(flat ? SxRgbaPixel{255, 200, 30, 90}
                                : SxRgbaPixel{std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()),
                                              std::uint8_t(random())},
                           x, y);
        }
    return image;
}

// Flat runs of 0, noise, and bands of two values.
void fillWithRuns(SxImageAlphaByte& mask, unsigned seed)
{
    const int w = mask.getWidth(), h = mask.getHeight();
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.setValue(x, y, x < w / 3 ? 0 : x < w / 2 ? std::uint8_t(random()) : (y / 4) % 2 == 0 ? 255 : 90);
}

std::uint8_t byteOf(const SxImageRgbaBytes& image, int x, int y, int channel)
{
    const SxRgbaPixel p = image.getPixel(x, y);
    return channel == 0 ? p.alpha : channel == 1 ? p.red : channel == 2 ? p.green : p.blue;
}

// The stack blur written as what it computes: the triangle-weighted mean of
// the clamped window, truncated, rows first.
SxImageRgbaBytes triangleBlurByDefinition(const SxImageRgbaBytes& source, int r)
{
    const int w = source.getWidth(), h = source.getHeight(), divisor = (r + 1) * (r + 1);
    std::vector<int> rows(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += byteOf(source, std::clamp(x + i, 0, w - 1), y, c) * (r + 1 - std::abs(i));
                rows[(std::size_t(y) * w + x) * 4 + c] = sum / divisor;
            }
    SxImageRgbaBytes out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t bytes[4];
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += rows[(std::size_t(std::clamp(y + i, 0, h - 1)) * w + x) * 4 + c] * (r + 1 - std::abs(i));
                bytes[c] = std::uint8_t(sum / divisor);
            }
            out.setPixel({bytes[0], bytes[1], bytes[2], bytes[3]}, x, y);
        }
    return out;
}
} // namespace

// The running sums give the triangle-weighted window over the clamped image,
// alpha included, for small and large radii (a radius past the image's size
// repeats the edges), in place or not.
TEST(SxWeightedBlursTest, StackBlurIsTheTriangleWeightedMean)
{
    const SxImageRgbaBytes source = noisyPicture(37, 23, 3);
    for (const float radius : {1.0f, 1.9f, 2.0f, 6.5f, 30.0f})
    {
        SCOPED_TRACE(radius);
        const SxImageRgbaBytes expected = triangleBlurByDefinition(source, int(radius));
        SxImageRgbaBytes out(source.getWidth(), source.getHeight());
        stackBlur(&source, &out, radius);
        EXPECT_EQ(maxByteDifference(out, expected), 0);
        SxImageRgbaBytes inPlace(source);
        stackBlur(&inPlace, &inPlace, radius);
        EXPECT_TRUE(sameBytes(inPlace, expected));
    }
}

// Radius 1.9 blurs with R = 1: a lone pixel spreads as (1, 2, 1) / 4 each way;
// radius 0.9 copies.
TEST(SxWeightedBlursTest, StackBlurTruncatesTheRadius)
{
    SxImageRgbaBytes dot(5, 5);
    dot.setPixel({255, 255, 255, 255}, 2, 2);
    SxImageRgbaBytes out(5, 5);
    stackBlur(&dot, &out, 1.9f);
    // Rows: 63, 127, 63 around the dot; columns again: 127 * 2 / 4 = 63 at the
    // centre, 63 / 4 = 15 at the corners of the 3 x 3.
    EXPECT_EQ(out.getPixel(2, 2).alpha, 63);
    EXPECT_EQ(out.getPixel(1, 2).red, 31);
    EXPECT_EQ(out.getPixel(1, 1).blue, 15);
    EXPECT_EQ(out.getPixel(0, 2).green, 0);
    stackBlur(&dot, &out, 0.9f);
    EXPECT_TRUE(sameBytes(out, dot));
}

// Source and destination of different sizes: only the common area is read and
// written (the rest of the destination stays).
TEST(SxWeightedBlursTest, BlursOfDifferentSizesKeepToTheCommonArea)
{
    const SxImageRgbaBytes source = noisyPicture(12, 5, 4);
    SxImageRgbaBytes destination(7, 9);
    destination.fill({9, 9, 9, 9});
    stackBlur(&source, &destination, 3.0f);
    motionBlur(&source, &destination, 6.0f, 0.7f, true);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(destination.getPixel(3, y) == SxRgbaPixel({9, 9, 9, 9}), y >= 5) << y;

    SxFloatPlane small(6, 4), large(9, 8);
    std::fill_n(large.data, 72, 5.0f);
    for (int i = 0; i < 24; ++i)
        small.data[i] = float(i);
    hannBlurFloatPlane(&small, &large, 3.0f);
    EXPECT_EQ(large.getValue(7, 1), 5.0f);
    EXPECT_EQ(large.getValue(1, 6), 5.0f);
    EXPECT_NE(large.getValue(1, 1), 5.0f);
}

// The integer gaussian reaches 1/255 at |1.35 r| + 1: r = 2 gives f = 4;
// whole-number square roots leave a weight of 1 at the ends.
TEST(SxWeightedBlursTest, GaussianKernelWeights)
{
    const SxGaussianKernel kernel = makeGaussianKernel(3.7 / std::sqrt(2.0 * std::log(255.0)));
    EXPECT_EQ(kernel.halfWidth, 4);
    EXPECT_EQ(kernel.weight(0), 255);
    EXPECT_EQ(kernel.weight(-4), kernel.weight(4));
    EXPECT_LE(kernel.weight(4), 1);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(kernel.weight(i), int(255.0 * std::exp(-i * i / (2 * std::pow(3.7, 2) / (2 * std::log(255.0))))));
}

// The pass sums give the tap-by-tap result (taps -f .. f - 1, edges
// repeated, truncated), columns first: for small radii, for kernels wider
// than the mask (taps beyond the far edge folded onto it) and for one so wide
// that its sums outgrow 32 bits; a flat mask stays flat.
TEST(SxWeightedBlursTest, GaussianBlurAlphaRunsMatchTheTaps)
{
    const struct
    {
        int w, h;
        double radius;
    } cases[] = {{41, 29, 0.5}, {41, 29, 2.0}, {41, 29, 7.3}, {41, 29, 40.0}, {5, 3, 70000.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        SxImageAlphaByte source(c.w, c.h);
        fillWithRuns(source, 5);
        const double reach = std::fabs(double(1.35f) * c.radius) + 1.0;
        const SxGaussianKernel k = makeGaussianKernel(reach / std::sqrt(2.0 * std::log(255.0)));
        const int f = k.halfWidth, w = c.w, h = c.h;
        std::int64_t total = 0;
        for (int i = -f; i < f; ++i)
            total += k.weight(i);
        SxImageAlphaByte expected(&source);
        const auto pass = [&](bool columns) {
            SxImageAlphaByte before(&expected);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    std::int64_t sum = 0;
                    for (int i = -f; i < f; ++i)
                        sum += k.weight(i) * (columns ? before.getValue(x, std::clamp(y + i, 0, h - 1))
                                                      : before.getValue(std::clamp(x + i, 0, w - 1), y));
                    expected.setValue(x, y, std::uint8_t(sum / total));
                }
        };
        pass(true);
        pass(false);
        SxImageAlphaByte out(&source);
        gaussianBlurAlpha(&out, c.radius);
        EXPECT_EQ(maxByteDifference(out, expected), 0);
    }
    SxImageAlphaByte flat(30, 20);
    flat.fill(173);
    gaussianBlurAlpha(&flat, 6.0);
    EXPECT_EQ(valuesOf(flat), std::vector<int>(600, 173));
}

// Against OpenCV's gaussian of the same sigma with repeated edges: the
// integer weights and the truncation of each pass keep it within 3 levels.
TEST(SxWeightedBlursTest, GaussianBlurAlphaAgreesWithOpenCv)
{
    SxImageAlphaByte source(90, 70);
    fillWithRuns(source, 6);
    for (const double radius : {2.0, 6.0})
    {
        SxImageAlphaByte ours(&source);
        gaussianBlurAlpha(&ours, radius);
        const double sigma = (std::fabs(double(1.35f) * radius) + 1.0) / std::sqrt(2.0 * std::log(255.0));
        const cv::Mat in(70, 90, CV_8UC1, const_cast<std::uint8_t*>(source.getData()));
        cv::Mat theirs;
        cv::GaussianBlur(in, theirs, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        int worst = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x)
                worst = std::max(worst, std::abs(int(ours.getValue(x, y)) - int(theirs.at<std::uint8_t>(y, x))));
        EXPECT_LE(worst, 3) << radius;
    }
}

// Length 5 at angle 0 averages the pixel and the four to its right, colours
// weighted by alpha; near the right border fewer samples count; a pixel whose
// mean alpha is 0 keeps its colour bytes.
TEST(SxWeightedBlursTest, MotionBlurAlongARow)
{
    SxImageRgbaBytes row(8, 1);
    const SxRgbaPixel pixels[8] = {{255, 100, 0, 0}, {51, 200, 10, 0}, {0, 77, 66, 55}, {255, 0, 0, 250},
                                   {255, 40, 40, 40}, {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 9}};
    for (int x = 0; x < 8; ++x)
        row.setPixel(pixels[x], x, 0);
    SxImageRgbaBytes out(row);
    motionBlur(&row, &out, 5.9f, 0.0f, false);
    // Pixel 0: alphas 255 + 51 + 0 + 255 + 255 = 816 over 5 samples.
    EXPECT_EQ(out.getPixel(0, 0).alpha, 816 / 5);
    EXPECT_EQ(out.getPixel(0, 0).red, (100 * 255 + 200 * 51 + 40 * 255) / 816);
    EXPECT_EQ(out.getPixel(0, 0).blue, (250 * 255 + 40 * 255) / 816);
    // Pixel 5: three samples, all transparent: the colour stays.
    EXPECT_EQ(out.getPixel(5, 0), SxRgbaPixel({0, 1, 2, 3}));
    // Pixel 4: samples 4 .. 7 only.
    EXPECT_EQ(out.getPixel(4, 0).alpha, 255 / 4);
    EXPECT_EQ(out.getPixel(4, 0).green, 40);
    // Both directions count the pixel twice.
    motionBlur(&row, &out, 2.0f, 0.0f, true);
    EXPECT_EQ(out.getPixel(3, 0).alpha, (255 + 255 + 255 + 0) / 4);
}

namespace
{
// The motion blur as it reads: the walk's sample i lies i steps along the
// major axis and round-half-up(i * minor / major) along the other, toward
// trunc(length x (cos, sin)); samples stop at the first outside the image,
// and both directions walk the mirrored offsets too. A pixel whose mean alpha
// is 0 keeps the colour bytes it had in the destination.
SxImageRgbaBytes motionBlurByDefinition(const SxImageRgbaBytes& source, const SxImageRgbaBytes& destination,
                                        int count, float angle, bool both)
{
    const int dx = int(std::cos(double(angle)) * count), dy = int(std::sin(double(angle)) * count);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = std::max(std::abs(dx), std::abs(dy)), minor = std::min(std::abs(dx), std::abs(dy));
    const auto offset = [&](int i) {
        const int along = major == 0 ? 0 : i, across = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
        const int ox = xMajor ? along : across, oy = xMajor ? across : along;
        return std::pair<int, int>{dx < 0 ? -ox : ox, dy < 0 ? -oy : oy};
    };
    const int w = source.getWidth(), h = source.getHeight();
    SxImageRgbaBytes out(destination);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::int64_t samples = 0, sums[4] = {};
            for (const int sign : {1, -1})
            {
                if (sign < 0 && !both)
                    break;
                for (int i = 0; i < count; ++i)
                {
                    const auto [ox, oy] = offset(i);
                    const int sx = x + sign * ox, sy = y + sign * oy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        break;
                    const SxRgbaPixel p = source.getPixel(sx, sy);
                    ++samples;
                    sums[0] += p.alpha;
                    sums[1] += p.red * p.alpha;
                    sums[2] += p.green * p.alpha;
                    sums[3] += p.blue * p.alpha;
                }
            }
            SxRgbaPixel p = destination.getPixel(x, y);
            p.alpha = std::uint8_t(sums[0] / samples);
            if (p.alpha != 0)
                p = {p.alpha, std::uint8_t(sums[1] / sums[0]), std::uint8_t(sums[2] / sums[0]),
                     std::uint8_t(sums[3] / sums[0])};
            out.setPixel(p, x, y);
        }
    return out;
}
} // namespace

// Every angle and both directions: steep and shallow walks whose rows are
// visited out of order, walks that leave the image at its corners, lengths
// past the image's size, transparent pixels (keeping the destination's
// colour); in place or not.
TEST(SxWeightedBlursTest, MotionBlurFollowsTheWalkAtAnyAngle)
{
    SxImageRgbaBytes source = noisyPicture(31, 19, 8);
    for (int x = 0; x < 31; ++x)
        source.setPixel({0, 9, 8, 7}, x, 5);
    const struct
    {
        float length, angle;
        bool both;
    } cases[] = {{7.0f, 0.3f, false},   {7.5f, 1.2f, true},   {12.0f, -2.0f, false}, {5.0f, 3.14159f, true},
                 {9.0f, 0.785398f, false}, {3.0f, 4.5f, true}, {40.0f, -0.9f, true},  {1.0f, 2.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.angle << " " << c.both);
        SxImageRgbaBytes out(31, 19);
        out.fill({1, 2, 3, 4});
        const SxImageRgbaBytes expected = motionBlurByDefinition(source, out, int(c.length), c.angle, c.both);
        motionBlur(&source, &out, c.length, c.angle, c.both);
        EXPECT_EQ(maxByteDifference(out, expected), 0);
        SxImageRgbaBytes inPlace(source);
        motionBlur(&inPlace, &inPlace, c.length, c.angle, c.both);
        EXPECT_TRUE(sameBytes(inPlace, motionBlurByDefinition(source, source, int(c.length), c.angle, c.both)));
    }
}

// Opaque, angle 0: the mean of a one-row line kernel (OpenCV filter2D with
// the anchor at the kernel's left end), up to the truncation.
TEST(SxWeightedBlursTest, MotionBlurAgreesWithALineKernel)
{
    SxImageRgbaBytes source = noisyPicture(60, 20, 7);
    for (int i = 0; i < 60 * 20; ++i)
        source.getData()[i].alpha = 255;
    const int length = 9;
    SxImageRgbaBytes ours(source);
    motionBlur(&source, &ours, float(length), 0.0f, false);
    cv::Mat in(20, 60, CV_8UC4, source.getData()), theirs;
    cv::Mat kernel = cv::Mat::ones(1, length, CV_32F) / float(length);
    cv::filter2D(in, theirs, -1, kernel, cv::Point(0, 0), 0, cv::BORDER_REPLICATE);
    int worst = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x + length <= 60; ++x)
            for (int c = 1; c < 4; ++c)
                worst = std::max(worst, std::abs(int(byteOf(ours, x, y, c)) - int(theirs.at<cv::Vec4b>(y, x)[c])));
    EXPECT_LE(worst, 1);
}

// The raised-cosine weights renormalised at the borders keep a flat plane
// flat; radius 0.3 (R = 0) copies inside the clip and writes nothing outside.
TEST(SxWeightedBlursTest, HannBlurWeightsAndClip)
{
    SxFloatPlane flat(15, 11);
    std::fill_n(flat.data, 15 * 11, 0.25f);
    hannBlurFloatPlane(&flat, &flat, 6.0f);
    for (int i = 0; i < 15 * 11; ++i)
        ASSERT_NEAR(flat.data[i], 0.25f, 1e-6f);

    SxFloatPlane source(8, 6), destination(8, 6);
    for (int i = 0; i < 48; ++i)
        source.data[i] = float(i % 7);
    const SxFloatRect clip(2.7f, 1.2f, 5.9f, 3.5f);
    hannBlurFloatPlane(&source, &destination, 0.3f, &clip);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(destination.getValue(x, y), x >= 2 && x <= 5 && y >= 1 && y <= 3 ? source.getValue(x, y) : 0.0f);

    // A spike at radius 1: weights 1 in the middle, (cos(pi / 2) + 1) / 2 = 0.5 beside.
    SxFloatPlane spike(5, 5);
    spike.setValue(2, 2, 1.0f);
    hannBlurFloatPlane(&spike, &spike, 1.0f);
    EXPECT_NEAR(spike.getValue(2, 2), 1.0f / 4.0f, 1e-5f);
    EXPECT_NEAR(spike.getValue(1, 2), 0.5f / 4.0f, 1e-5f);
}
