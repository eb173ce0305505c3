#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "image/SxEdgeMasks.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"

// Named (not anonymous): test files compile in batches.
namespace edge_masks_test
{
// Noise over hard steps and a ramp, so that sums reach past 255 and stay below.
void fillWithSteps(SxImageAlphaByte& mask, unsigned seed)
{
    std::mt19937 random(seed);
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
        {
            const int base = (x / 6 + y / 5) % 2 == 0 ? 30 : 220;
            mask.setValue(x, y, std::uint8_t(std::clamp(base + int(random() % 41) - 20 + x, 0, 255)));
        }
}

SxImageRgbaBytes colourWithSteps(int w, int h, unsigned seed)
{
    SxImageAlphaByte r(w, h), g(w, h), b(w, h);
    fillWithSteps(r, seed);
    fillWithSteps(g, seed + 1);
    fillWithSteps(b, seed + 2);
    SxImageRgbaBytes image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel({std::uint8_t(x * 7 + y), r.getValue(x, y), g.getValue(x, y), b.getValue(x, y)}, x,
                           y);
    return image;
}

cv::Mat matOf(const SxImageAlphaByte& mask)
{
    return cv::Mat(mask.getHeight(), mask.getWidth(), CV_8UC1, const_cast<std::uint8_t*>(mask.getData()));
}

// OpenCV's saturated |Sobel x| + |Sobel y| inside the border, 0 on it.
using Mask = std::unique_ptr<SxImageAlphaByte>;

Mask openCvSobel(const SxImageAlphaByte& source)
{
    cv::Mat gx, gy;
    cv::Sobel(matOf(source), gx, CV_16S, 1, 0, 3);
    cv::Sobel(matOf(source), gy, CV_16S, 0, 1, 3);
    auto expected = std::make_unique<SxImageAlphaByte>(source.getWidth(), source.getHeight());
    for (int y = 1; y < source.getHeight() - 1; ++y)
        for (int x = 1; x < source.getWidth() - 1; ++x)
            expected->setValue(x, y,
                               cv::saturate_cast<std::uint8_t>(std::abs(int(gx.at<short>(y, x))) +
                                                               std::abs(int(gy.at<short>(y, x)))));
    return expected;
}

Mask channelOf(const SxImageRgbaBytes& image, int channel)
{
    auto out = std::make_unique<SxImageAlphaByte>(image.getWidth(), image.getHeight());
    image.extractChannel(out.get(), channel);
    return out;
}

std::uint8_t largestValue(const SxImageAlphaByte& mask)
{
    return *std::max_element(mask.getData(), mask.getData() + mask.getWidth() * mask.getHeight());
}

// A mask of value at every pixel.
Mask flatMask(int w, int h, std::uint8_t value)
{
    auto mask = std::make_unique<SxImageAlphaByte>(w, h);
    mask->fill(value);
    return mask;
}

// Dark (10) left of column split, light (200) from it on.
Mask verticalStep(int w, int h, int split, std::uint8_t low = 10, std::uint8_t high = 200)
{
    auto mask = std::make_unique<SxImageAlphaByte>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask->setValue(x, y, x < split ? low : high);
    return mask;
}
} // namespace edge_masks_test

using namespace edge_masks_test;

//==== Sobel ====================================================================

TEST(SxEdgeMasksTest, SobelEdgesEqualOpenCvInsideTheBorderAndZeroOnIt)
{
    SxImageAlphaByte source(41, 29);
    fillWithSteps(source, 3);
    const Mask expected = openCvSobel(source);

    SxImageAlphaByte separate(41, 29);
    separate.fill(99);
    sobelEdgesAlpha(&source, &separate);
    EXPECT_EQ(maxByteDifference(separate, *expected), 0);

    SxImageAlphaByte inPlace(&source);
    sobelEdgesAlpha(&inPlace, &inPlace);
    EXPECT_EQ(maxByteDifference(inPlace, *expected), 0);

    // Colour: each of red, green and blue on its own, alpha as the destination had it.
    const SxImageRgbaBytes colour = colourWithSteps(37, 23, 11);
    SxImageRgbaBytes edges(37, 23);
    edges.fill({123, 1, 2, 3});
    sobelEdgesRgba(&colour, &edges);
    SxImageRgbaBytes edgesInPlace(colour);
    sobelEdgesRgba(&edgesInPlace, &edgesInPlace);
    for (int channel = 1; channel <= 3; ++channel)
    {
        SCOPED_TRACE(channel);
        const Mask wanted = openCvSobel(*channelOf(colour, channel));
        EXPECT_EQ(maxByteDifference(*channelOf(edges, channel), *wanted), 0);
        EXPECT_EQ(maxByteDifference(*channelOf(edgesInPlace, channel), *wanted), 0);
    }
    EXPECT_EQ(maxByteDifference(*channelOf(edges, 0), *flatMask(37, 23, 123)), 0);
    EXPECT_EQ(maxByteDifference(*channelOf(edgesInPlace, 0), *channelOf(colour, 0)), 0);
}

TEST(SxEdgeMasksTest, SobelOfAStepIsFourTimesItsHeightClampedTo255)
{
    // A vertical step at column 5 of a 12 x 8 mask: columns 4 and 5 see it,
    // with |gx| = 4 x the step; everything else, the border included, is 0.
    struct Case
    {
        int step;
        int expected;
    };
    for (const Case c : {Case{0, 0}, Case{40, 160}, Case{63, 252}, Case{64, 255}, Case{255, 255}})
    {
        SCOPED_TRACE(c.step);
        const Mask source = verticalStep(12, 8, 5, 0, std::uint8_t(c.step));
        SxImageAlphaByte edges(12, 8);
        edges.fill(77);
        sobelEdgesAlpha(source.get(), &edges);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
            {
                const bool inside = y > 0 && y < 7 && x > 0 && x < 11;
                EXPECT_EQ(edges.getValue(x, y), inside && (x == 4 || x == 5) ? c.expected : 0)
                    << x << "," << y;
            }
    }
}

//==== Sizes that differ ==============================================================

TEST(SxEdgeMasksTest, SourceAndDestinationOfDifferentSizesMeetOnTheirCommonArea)
{
    using MaskOperation = std::function<void(const SxImageAlphaByte&, SxImageAlphaByte&)>;
    const std::vector<std::pair<const char*, MaskOperation>> operations = {
        {"sobel", [](const auto& s, auto& d) { sobelEdgesAlpha(&s, &d); }},
        {"glow", [](const auto& s, auto& d) { edgeGlowAtReducedSize(&s, &d, 1.0f, 9.0f); }},
        {"local mean", [](const auto& s, auto& d) { s.thresholdAgainstLocalMean(&d, 3.0f, 0.5f); }},
        {"difference of blurs", [](const auto& s, auto& d) { differenceOfBlursMask(&s, &d, 2.0f); }},
        {"stylize", [](const auto& s, auto& d)
         {
             SxImageAlphaByte work(&s);
             stylizeAlphaMask(&work, &d, 1.0f, 0.5f, 1.0f, false, 1.0f);
         }}};
    struct Sizes
    {
        int sw, sh, dw, dh;
    };
    for (const Sizes z : {Sizes{23, 11, 14, 17}, Sizes{9, 30, 26, 8}})
        for (const auto& [name, run] : operations)
        {
            SCOPED_TRACE(name);
            SxImageAlphaByte source(z.sw, z.sh);
            fillWithSteps(source, 5);
            SxImageAlphaByte destination(z.dw, z.dh);
            destination.fill(77);
            run(source, destination);
            const int w = std::min(z.sw, z.dw), h = std::min(z.sh, z.dh);
            for (int y = 0; y < z.dh; ++y)
                for (int x = 0; x < z.dw; ++x)
                    if (x >= w || y >= h)
                    {
                        ASSERT_EQ(destination.getValue(x, y), 77) << x << "," << y;
                    }
            if (std::string(name) == "sobel")
            {
                SxImageAlphaByte common(w, h);
                common.copyPixelsFrom(&source);
                const Mask expected = openCvSobel(common);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(destination.getValue(x, y), expected->getValue(x, y)) << x << "," << y;
            }
        }

    // The colour forms.
    const SxImageRgbaBytes source = colourWithSteps(23, 11, 8);
    for (int form = 0; form < 2; ++form)
    {
        SxImageRgbaBytes destination(14, 17);
        destination.fill({77, 77, 77, 77});
        if (form == 0)
            sobelEdgesRgba(&source, &destination);
        else
            thresholdRgbaAgainstLocalMean(&source, &destination, 3.0f, 0.5f);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 14; ++x)
                if (y >= 11)
                {
                    ASSERT_EQ(destination.getPixel(x, y).toWord(), 0x4d4d4d4du)
                        << form << ":" << x << "," << y;
                }
    }
}

//==== Thresholds against the local mean ===============================================

TEST(SxEdgeMasksTest, LocalMeanThresholdMarksPixelsDarkerThanTheirSurroundingsByTheOffset)
{
    // One pixel dipped below a flat 100; with radius 2 its blurred value stays
    // at 99 or 100, so the dip shows where it exceeds (1 - sensitivity) x 12.75.
    struct Case
    {
        float sensitivity;
        int dip;
        int expected;
    };
    for (const Case c : {Case{1.0f, 5, 0}, Case{0.0f, 5, 255}, Case{0.0f, 30, 0}, Case{0.5f, 10, 0},
                         Case{0.5f, 4, 255}, Case{2.0f, 5, 0}, Case{-1.0f, 5, 255}})
    {
        SCOPED_TRACE(testing::Message() << c.sensitivity << " " << c.dip);
        const Mask mask = flatMask(15, 13, 100);
        mask->setValue(7, 6, std::uint8_t(100 - c.dip));
        SxImageAlphaByte lines(15, 13);
        mask->thresholdAgainstLocalMean(&lines, 2.0f, c.sensitivity);
        const Mask expected = flatMask(15, 13, 255);
        expected->setValue(7, 6, std::uint8_t(c.expected));
        EXPECT_EQ(maxByteDifference(lines, *expected), 0);

        // In place, and the colour form on grey (luma weights sum to 1), alpha kept.
        mask->thresholdAgainstLocalMean(mask.get(), 2.0f, c.sensitivity);
        EXPECT_EQ(maxByteDifference(*mask, *expected), 0);
        SxImageRgbaBytes colour(15, 13);
        colour.fill({40, 100, 100, 100});
        colour.setPixel({40, std::uint8_t(100 - c.dip), std::uint8_t(100 - c.dip), std::uint8_t(100 - c.dip)},
                        7, 6);
        thresholdRgbaAgainstLocalMean(&colour, &colour, 2.0f, c.sensitivity);
        EXPECT_EQ(maxByteDifference(*channelOf(colour, 2), *expected), 0);
        EXPECT_EQ(maxByteDifference(*channelOf(colour, 0), *flatMask(15, 13, 40)), 0);
    }

    // The colour form weighs green most and blue least: a dip of 30 in blue
    // alone lowers the luma by under 2, in green alone by over 21.
    for (const int channel : {2, 3})
    {
        SxImageRgbaBytes colour(15, 13);
        colour.fill({255, 100, 100, 100});
        SxRgbaPixel dipped{255, 100, 100, 100};
        (channel == 2 ? dipped.green : dipped.blue) = 70;
        colour.setPixel(dipped, 7, 6);
        SxImageRgbaBytes lines(15, 13);
        thresholdRgbaAgainstLocalMean(&colour, &lines, 2.0f, 0.0f);
        EXPECT_EQ(lines.getPixel(7, 6).red, channel == 2 ? 0 : 255);
    }
}

//==== Difference of blurs ============================================================

TEST(SxEdgeMasksTest, DifferenceOfBlursStretchesTheStrongestResponseTo255)
{
    const Mask flat = flatMask(30, 20, 140);
    SxImageAlphaByte out(30, 20);
    out.fill(77);
    differenceOfBlursMask(flat.get(), &out, 3.0f);
    EXPECT_EQ(largestValue(out), 0);

    // A small bright square: the narrow blur keeps more of it than the wide
    // one. Radii are clamped to 1..20, so from 20 on (and from -1 down) both
    // blurs are alike and nothing is left.
    const Mask spot = flatMask(40, 40, 20);
    for (int y = 18; y < 22; ++y)
        for (int x = 18; x < 22; ++x)
            spot->setValue(x, y, 60);
    struct Case
    {
        float radius;
        int largest;
    };
    for (const Case c : {Case{0.0f, 255}, Case{2.5f, 255}, Case{19.0f, 255}, Case{20.0f, 0}, Case{-3.0f, 0}})
    {
        SCOPED_TRACE(c.radius);
        SxImageAlphaByte response(40, 40);
        response.fill(77);
        differenceOfBlursMask(spot.get(), &response, c.radius);
        EXPECT_EQ(largestValue(response), c.largest);
        EXPECT_EQ(response.getValue(0, 39), 0);
    }
}

//==== Glow and stylisation ==============================================================

TEST(SxEdgeMasksTest, EdgeGlowFollowsTheEdgesAndVanishesWithoutGain)
{
    const Mask step = verticalStep(200, 120, 100);
    SxImageAlphaByte glow(200, 120);
    glow.fill(77);
    edgeGlowAtReducedSize(step.get(), &glow, 0.0f, 50.0f);
    EXPECT_EQ(largestValue(glow), 0);

    edgeGlowAtReducedSize(step.get(), &glow, 1.0f, 50.0f);
    EXPECT_GT(glow.getValue(100, 60), 100);
    EXPECT_GT(glow.getValue(100, 60), glow.getValue(90, 60));
    EXPECT_EQ(glow.getValue(20, 60), 0);
    EXPECT_EQ(glow.getValue(180, 60), 0);

    // In place gives the same.
    SxImageAlphaByte inPlace(step.get());
    edgeGlowAtReducedSize(&inPlace, &inPlace, 1.0f, 50.0f);
    EXPECT_EQ(maxByteDifference(inPlace, glow), 0);
}

TEST(SxEdgeMasksTest, StylizedMaskDrawsTheEdgesAndScreensTheDarkAreasOver)
{
    const Mask step = verticalStep(60, 40, 30);
    for (const bool keepTone : {true, false})
        for (const float darkLevel : {0.0f, 1.0f})
        {
            SCOPED_TRACE(testing::Message() << keepTone << " " << darkLevel);
            SxImageAlphaByte work(step.get()), out(60, 40);
            stylizeAlphaMask(&work, &out, 1.0f, 0.2f, darkLevel, keepTone, 1.0f);
            EXPECT_GT(out.getValue(30, 20), 100); // the edge, a blurred line two pixels wide
            EXPECT_LT(out.getValue(50, 20), 30);  // light and flat
            // Dark and flat: below 27 it is screened white when darkLevel is 1.
            if (darkLevel > 0.0f)
            {
                EXPECT_EQ(out.getValue(8, 20), 255);
            }
            else
            {
                EXPECT_LT(out.getValue(8, 20), 30);
            }
            // The work mask holds the median, inverted unless the tone is kept.
            EXPECT_EQ(work.getValue(8, 20), keepTone ? 10 : 245);
        }

    // At a size: worked out small, drawn back at the mask's size.
    const Mask mask = verticalStep(200, 120, 100);
    stylizeAlphaMaskAtSize(mask.get(), 1.0f, 0.5f, 40.0f);
    EXPECT_EQ(mask->getWidth(), 200);
    EXPECT_GT(mask->getValue(100, 60), 80);
    EXPECT_LT(mask->getValue(20, 60), 30);
    // A size below 1 leaves the mask.
    const Mask kept = verticalStep(200, 120, 100);
    stylizeAlphaMaskAtSize(kept.get(), 1.0f, 0.5f, 0.5f);
    EXPECT_EQ(maxByteDifference(*kept, *verticalStep(200, 120, 100)), 0);
}

TEST(SxEdgeMasksTest, LocalContrastIsEachValueOverItsSurroundingsThenLevelled)
{
    // A flat mask is its own surroundings: 255 before the levels step, and
    // the levels keep 255; a flat zero stays 0.
    for (const int value : {1, 100, 255})
    {
        SCOPED_TRACE(value);
        const Mask mask = flatMask(15, 13, value);
        SxImageAlphaByte out(15, 13);
        mask->normalizeLocalContrast(&out, 3.0f, 1.0f);
        EXPECT_EQ(maxByteDifference(out, *flatMask(15, 13, 255)), 0);
    }
    SxImageAlphaByte zero(15, 13);
    SxImageAlphaByte out(15, 13);
    out.fill(7);
    zero.normalizeLocalContrast(&out, 3.0f, 1.0f);
    EXPECT_EQ(maxByteDifference(out, *flatMask(15, 13, 0)), 0);

    // A dip darker than its surroundings falls through the levels' black
    // point of 120 (its ratio is under 120 / 255); the older argument order
    // and in place give the same bytes.
    const Mask dipped = flatMask(15, 13, 200);
    dipped->setValue(7, 6, 40);
    SxImageAlphaByte lines(15, 13);
    dipped->normalizeLocalContrast(&lines, 3.0f, 1.0f);
    EXPECT_EQ(lines.getValue(7, 6), 0);
    EXPECT_EQ(lines.getValue(0, 0), 255);
    SxImageAlphaByte older(15, 13);
    dipped->normalizeLocalContrast(&older, 3.0f, 123.0f, 1.0f);
    EXPECT_EQ(maxByteDifference(older, lines), 0);
    dipped->normalizeLocalContrast(dipped.get(), 3.0f, 1.0f);
    EXPECT_EQ(maxByteDifference(*dipped, lines), 0);

    // Different sizes: only the common area is written.
    const Mask small = flatMask(6, 5, 90);
    SxImageAlphaByte wide(9, 4);
    wide.fill(33);
    small->normalizeLocalContrast(&wide, 2.0f, 1.0f);
    EXPECT_EQ(wide.getValue(5, 3), 255);
    EXPECT_EQ(wide.getValue(6, 0), 33);
}
