/*
 * Sharpening is checked in two layers. The building blocks (gaussian weights, box width, one-line
 * box blur) are compared with worked numbers, and whole RGBA and alpha images are then held to
 * properties such as flat stays flat, edges overshoot and in place equals into a copy. Inputs are
 * built in memory, so each test stands alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include <juce_core/juce_core.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxUnsharpMask.h"
#include "tests/support/TestImages.h"

TEST(SxUnsharpMask, GaussianKernelForTheShellsRadius)
{
    const std::vector<double> k = buildGaussianKernel(0.65f);
    // The assertion ends the test on a wrong size, so the loop below cannot index past the kernel.
    ASSERT_EQ(k.size(), 7u);
    const double expected[] = { 0.04322, 0.12217, 0.20922, 0.25076, 0.20922, 0.12217, 0.04322 };
    double sum = 0.0;
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_NEAR(k[i], expected[i], 2e-5) << i;
        sum += k[i];
    }
    // The rounded table adds up to 0.99998, so it cannot prove normalisation; the exact sum is
    // tested separately.
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(buildGaussianKernel(0.0).size(), 5u);   // sd 1, reach 2: 2 x ceil(1.5) + 1
}

TEST(SxUnsharpMask, BoxWidthsForLargeRadii)
{
    // The widths agree with floor(radius * 3 * sqrt(2 pi) / 4 + 0.5): radius 20 gives 37.6 + 0.5,
    // so 38. Odd and even widths both occur.
    const std::pair<double, int> cases[] = { { 10.0, 19 }, { 12.0, 23 }, { 20.0, 38 }, { 50.0, 94 } };
    for (const auto& [radius, width] : cases)
        EXPECT_EQ(unsharpBoxWidth(radius), width) << radius;
}

TEST(SxUnsharpMask, BoxLineMatchesWindowMeans)
{
    // Odd width 3: the mean of the neighbours that exist, rounded half down.
    const std::uint8_t line[] = { 0, 0, 255, 90, 30 };
    std::uint8_t out[5] = {};
    boxBlurLine(3, 0, line, out, 5, 1);
    // Pixel 3 is (255 + 90 + 30) / 3 = 125; pixel 4 has no right neighbour, so it is (90 + 30) / 2
    // = 60.
    const int expected[] = { 0, 85, 115, 125, 60 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    // Even widths lean one way or the other.
    std::uint8_t minusOne[5] = {}, plusOne[5] = {};
    boxBlurLine(2, -1, line, minusOne, 5, 1);
    boxBlurLine(2, +1, line, plusOne, 5, 1);
    // Halves round up at these even widths: 172.5 becomes 173 here, and 127.5 becomes 128 below.
    EXPECT_EQ(minusOne[2], (255 + 90 + 1) / 2);   // pixels 2 and 3
    EXPECT_EQ(plusOne[2], (0 + 255 + 1) / 2);     // pixels 1 and 2

    // A line shorter than the box reads nothing outside it (AddressSanitizer).
    std::vector<std::uint8_t> shortLine = { 10, 20, 30 };
    std::vector<std::uint8_t> shortOut(3);
    boxBlurLine(39, 0, shortLine.data(), shortOut.data(), 3, 1);
    EXPECT_EQ(shortOut[1], 20);
}

TEST(SxUnsharpMask, UniformImagesAreUnchangedForEveryRadius)
{
    for (double radius : { 0.65, 3.0, 9.99, 10.0, 12.0, 20.0 })
    {
        SxImageRgbaBytes image(23, 17);
        // Pixel values are listed alpha first, then red, green and blue.
        image.fill(SxRgbaPixel{ 255, 90, 140, 200 });
        SxImageRgbaBytes sharp(23, 17);
        // Source minus blur is zero on a flat image, so a blur that loses weight, at the borders
        // for instance, would show up scaled by 1.5.
        sharp.unsharpMask(&image, radius, 1.5);
        EXPECT_TRUE(sharp.equals(image)) << radius;
    }
}

TEST(SxUnsharpMask, AmountZeroReproducesAndInPlaceEqualsCopy)
{
    const SxImageRgbaBytes source = makeRandomImage(31, 12, 7);
    for (double radius : { 0.65, 10.0, 20.0 })
    {
        SxImageRgbaBytes copy(31, 12);
        copy.unsharpMask(&source, radius, 0.0);
        EXPECT_TRUE(copy.equals(source)) << radius;

        SxImageRgbaBytes intoOther(31, 12);
        intoOther.unsharpMask(&source, radius, 0.8);
        SxImageRgbaBytes inPlace(source);
        inPlace.unsharpMask(&inPlace, radius, 0.8);
        EXPECT_TRUE(inPlace.equals(intoOther)) << radius;
        // Without this, a sharpen that merely copied its source would pass the in-place
        // comparison.
        EXPECT_FALSE(intoOther.equals(source)) << radius;
    }
}

TEST(SxUnsharpMask, SharpensAnEdgeAndKeepsOpaqueOpaque)
{
    SxImageRgbaBytes image(20, 3);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 3; ++y)
            image.setPixel(x < 10 ? SxRgbaPixel{ 255, 60, 60, 60 } : SxRgbaPixel{ 255, 180, 180, 180 }, x, y);
    for (double radius : { 0.65, 10.0 })
    {
        SxImageRgbaBytes sharp(20, 3);
        sharp.unsharpMask(&image, radius, 1.0);
        // The blur pulls pixel 9 toward 180, so the difference is negative: a blurred value of 90
        // would give 60 + (60 - 90) = 30. Pixel 10 mirrors this upward.
        EXPECT_LT(sharp.getPixel(9, 1).red, 60) << radius;
        EXPECT_GT(sharp.getPixel(10, 1).red, 180) << radius;
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(sharp.getPixel(x, 1).alpha, 255);
    }
}

TEST(SxUnsharpMask, LinesShorterThanTheKernel)
{
    // A 5-wide image with a 7-tap kernel: renormalised weights, no read
    // outside the line (AddressSanitizer), and flat lines stay flat.
    SxImageRgbaBytes image(5, 1);
    image.fill(SxRgbaPixel{ 255, 100, 100, 100 });
    image.setPixel(SxRgbaPixel{ 255, 200, 100, 100 }, 0, 0);
    SxImageRgbaBytes sharp(5, 1);
    sharp.unsharpMask(&image, 0.65, 1.0);
    EXPECT_GT(sharp.getPixel(0, 0).red, 200);
    // Taps around pixel 2 run from -1 to 5, one off each end; unless the remaining weights are
    // rescaled, flat green would drift from 100.
    EXPECT_EQ(sharp.getPixel(2, 0).green, 100);
}

TEST(SxUnsharpMask, BoxAndFractionalForms)
{
    const SxImageRgbaBytes source = makeRandomImage(16, 16, 3);

    // Uniform images stay; in place equals into another image; the free twin equals the member.
    SxImageRgbaBytes flat(9, 9);
    flat.fill(SxRgbaPixel{ 200, 10, 20, 30 });
    SxImageRgbaBytes flatOut(9, 9);
    flatOut.unsharpMaskBox(&flat, 2.0, 1.0);
    EXPECT_TRUE(flatOut.equals(flat));

    SxImageRgbaBytes a(16, 16), b(16, 16), c(source);
    a.unsharpMaskBox(&source, 1.5, 0.7);
    unsharpMaskBox(&b, &source, 1.5, 0.7);
    c.unsharpMaskBox(&c, 1.5, 0.7);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a.equals(c));

    SxImageRgbaBytes f1(16, 16), f2(source), scratch(16, 16);
    unsharpMaskFractional(&f1, &source, &scratch, 0.9f, 1.4f);
    // The scratch image still holds the first call's leftovers, so equal results also show that
    // its starting contents do not matter.
    unsharpMaskFractional(&f2, &f2, &scratch, 0.9f, 1.4f);
    EXPECT_TRUE(f1.equals(f2));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f1.getPixel(i, i).alpha, source.getPixel(i, i).alpha);

    SxImageAlphaByte mask(12, 12), out(12, 12);
    mask.fill(77);
    unsharpMaskAlpha(&out, &mask, 2.0f, 2.2f);
    out.unsharpMaskFractional(&mask, 2.2f, 1.3f);
    EXPECT_EQ(out.getValue(5, 5), 77);
    EXPECT_EQ(out.getValue(0, 11), 77);

    SxImageAlphaByte edge(12, 1), edgeOut(12, 1), edgeInPlace(12, 1);
    for (int x = 0; x < 12; ++x)
        edge.setValue(x, 0, x < 6 ? 50 : 150);
    unsharpMaskAlpha(&edgeOut, &edge, 1.0f, 1.0f);
    // The mask must be loaded first, because the next call reads and writes the same image.
    edgeInPlace.copyPixelsFrom(&edge);
    unsharpMaskAlpha(&edgeInPlace, &edgeInPlace, 1.0f, 1.0f);
    EXPECT_LT(edgeOut.getValue(5, 0), 50);
    EXPECT_GT(edgeOut.getValue(6, 0), 150);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(edgeInPlace.getValue(x, 0), edgeOut.getValue(x, 0));
}
