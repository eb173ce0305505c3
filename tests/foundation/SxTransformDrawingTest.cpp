/*
 * Draws small images, masks and frames through a placed rectangle and checks single pixels of the
 * result. Each test fills a tiny source, draws it into a fresh destination, and probes pixels
 * inside, at the edge and outside. The expected values follow from the rectangle's centre and
 * size: centre 5 and size 10 span 0 to 10, which covers pixels 0 to 9.
 */
#include <gtest/gtest.h>

#include "foundation/SxTransform.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// update() is not called here, so the drawing calls have to work from the constructor's values
// alone.
SxTransform makeTransform(float cx, float cy, float w, float h, double orientation = 0.0)
{
    return SxTransform(SxStrokePoint(cx, cy), orientation, SxStrokePoint(w, h));
}

int countAtLeast(const SxImageAlphaByte& image, int value)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getValue(x, y) >= value;
    return n;
}
} // namespace

TEST(SxTransformDrawing, AlphaImageCoversExactlyTheRectangle)
{
    SxImageAlphaByte source(4, 4);
    source.fill(255);
    SxImageAlphaByte destination(16, 16);
    // This pixel is already full, so drawing 255 over it must leave 255 and not wrap round.
    destination.setValue(3, 3, 255);
    SxTransform t = makeTransform(5, 5, 10, 10);
    t.drawAlphaImage(destination, source, nullptr, false, false, 1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(destination.getValue(x, y), (x < 10 && y < 10) ? 255 : 0) << x << "," << y;
}

TEST(SxTransformDrawing, AlphaImageScreensAndFades)
{
    SxImageAlphaByte source(2, 2);
    source.fill(255);
    SxImageAlphaByte destination(12, 12);
    SxTransform t = makeTransform(5, 5, 10, 10);
    t.drawAlphaImage(destination, source, nullptr, false, true, 0.5f);
    // 255 at half opacity is 127.5, truncated to 127.
    EXPECT_EQ(destination.getValue(4, 4), 127);
    // Screening again adds 127 of the 128 left: 127 + 63 (63.75, truncated).
    t.drawAlphaImage(destination, source, nullptr, false, true, 0.5f);
    EXPECT_EQ(destination.getValue(4, 4), 190);

    // A zero source leaves the destination unchanged.
    SxImageAlphaByte zero(2, 2);
    t.drawAlphaImage(destination, zero, nullptr, false, false, 1.0f);
    EXPECT_EQ(destination.getValue(4, 4), 190);
}

TEST(SxTransformDrawing, ClipRectangleLimitsTheDrawing)
{
    SxImageAlphaByte source(1, 1);
    source.fill(255);
    SxImageAlphaByte destination(16, 16);
    // Right and bottom belong to the clip: columns 2 to 4 and rows 2 to 5 remain, 3 * 4 = 12
    // pixels.
    const SxFloatRect clip(2, 2, 4, 5);
    makeTransform(5, 5, 10, 10).drawAlphaImage(destination, source, &clip, false, false, 1.0f);
    EXPECT_EQ(countAtLeast(destination, 1), 3 * 4);
    EXPECT_EQ(destination.getValue(2, 2), 255);
    // The clip's last pixel is still drawn.
    EXPECT_EQ(destination.getValue(4, 5), 255);
}

TEST(SxTransformDrawing, OutsideTheImageChangesNothing)
{
    SxImageAlphaByte source(1, 1);
    source.fill(255);
    SxImageAlphaByte alpha(16, 16);
    // A value other than 0 lets the test notice erased pixels as well as added ones.
    alpha.fill(9);
    SxImageRgbaBytes rgba(16, 16);
    SxImageRgbaBytes colourSource(1, 1);
    colourSource.fill(SxRgbaPixel{255, 1, 2, 3});
    // Spans x from -110 to -90, wholly left of the image, while its rows do overlap. Only the
    // horizontal limit keeps the drawing out.
    SxTransform far = makeTransform(-100, 8, 20, 20);
    far.drawAlphaImage(alpha, source, nullptr, false, false, 1.0f);
    far.fillCoverage(alpha, nullptr, true);
    far.drawFrameMask(alpha, 1.0f, nullptr);
    far.drawRgbaImage(rgba, colourSource, nullptr, false, false, 1.0f);
    EXPECT_EQ(countAtLeast(alpha, 10), 0);
    // All 16 * 16 pixels still hold at least 9, and the line above shows that none holds more.
    EXPECT_EQ(countAtLeast(alpha, 9), 256);
    EXPECT_EQ(rgba.getPixel(0, 8).toWord(), 0u);
}

TEST(SxTransformDrawing, SoftCoverageFringe)
{
    SxImageAlphaByte destination(16, 12);
    // Centre 5.5 puts the sides at 0.5 and 10.5. Pixels 0 and 11 lie half a pixel outside and get
    // half of 255, truncated to 127; pixel 12 is 1.5 outside and gets nothing.
    makeTransform(5.5f, 5.5f, 10, 10).fillCoverage(destination, nullptr, true);
    EXPECT_EQ(destination.getValue(0, 5), 127);
    for (int x = 1; x <= 10; ++x)
        EXPECT_EQ(destination.getValue(x, 5), 255) << x;
    EXPECT_EQ(destination.getValue(11, 5), 127);
    EXPECT_EQ(destination.getValue(12, 5), 0);

    SxImageAlphaByte hard(16, 12);
    makeTransform(5.5f, 5.5f, 10, 10).fillCoverage(hard, nullptr, false);
    EXPECT_EQ(hard.getValue(0, 5), 0);
    // Without the fringe only pixels 1 to 10 count in each direction, 10 * 10 = 100.
    EXPECT_EQ(countAtLeast(hard, 255), 100);
}

TEST(SxTransformDrawing, RgbaImageStretchedAndComposited)
{
    // Left half red, right half blue; stretched over a 20 x 10 rectangle.
    SxImageRgbaBytes source(2, 1);
    // The pixel's values are given in the order alpha, red, green, blue.
    source.setPixel(SxRgbaPixel{255, 255, 0, 0}, 0, 0);
    source.setPixel(SxRgbaPixel{255, 0, 0, 255}, 1, 0);
    SxImageRgbaBytes destination(24, 12);
    makeTransform(10, 5, 20, 10).drawRgbaImage(destination, source, nullptr, false, false, 1.0f);
    // Each source pixel is stretched over 10 columns: column 3 falls in the first, column 15 in
    // the second, and column 21 lies past the right side at 20.
    EXPECT_EQ(destination.getPixel(3, 3).red, 255);
    EXPECT_EQ(destination.getPixel(15, 3).blue, 255);
    EXPECT_EQ(destination.getPixel(21, 3).alpha, 0);

    // Half opacity over opaque black gives half the colour.
    SxImageRgbaBytes black(24, 12);
    black.fill(SxRgbaPixel{255, 0, 0, 0});
    makeTransform(10, 5, 20, 10).drawRgbaImage(black, source, nullptr, false, false, 0.5f);
    EXPECT_EQ(black.getPixel(3, 3).alpha, 255);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(black.getPixel(3, 3).red, 127, 1);
}

TEST(SxTransformDrawing, RotatedImageLandsUpsideDownAtHalfTurn)
{
    SxImageAlphaByte source(1, 2);
    source.setValue(0, 0, 255); // top half set
    SxImageAlphaByte destination(20, 20);
    // The rectangle spans 5 to 15, with its middle at y = 10. Row 13 is in the lower half and row
    // 7 in the upper half.
    makeTransform(10, 10, 10, 10, 3.14159265358979).drawAlphaImage(destination, source, nullptr, false, false, 1.0f);
    EXPECT_EQ(destination.getValue(10, 13), 255); // now the bottom half
    EXPECT_EQ(destination.getValue(10, 7), 0);
}

TEST(SxTransformDrawing, ColourThroughMaskAndClippedImage)
{
    SxImageAlphaByte mask(1, 1);
    mask.fill(128);
    SxImageRgbaBytes destination(12, 12);
    makeTransform(5, 5, 10, 10).drawColourThroughMask(destination, mask, SxRgbaPixel{255, 10, 20, 30}.toWord(),
                                                      nullptr, false, false, 1.0f);
    // The mask reduces only the alpha, 255 to 128; over an empty destination the colour keeps its
    // full value, as green 20 shows.
    EXPECT_EQ(destination.getPixel(4, 4).alpha, 128);
    EXPECT_EQ(destination.getPixel(4, 4).green, 20);
    EXPECT_EQ(destination.getPixel(11, 4).alpha, 0);

    // The source placed by a second transform, limited to this one.
    SxImageRgbaBytes source(1, 1);
    source.fill(SxRgbaPixel{255, 9, 9, 9});
    SxImageRgbaBytes clipped(20, 20);
    SxTransform placed = makeTransform(10, 10, 10, 10);
    // The placed transform is brought up to date by hand before it is passed in; the one the
    // method is called on is not.
    placed.update();
    // The placed rectangle spans 5 to 15 and this one 0 to 10, so only 5 to 10 is common to both.
    makeTransform(5, 5, 10, 10).drawRgbaImageClipped(clipped, source, placed, nullptr, false);
    EXPECT_EQ(clipped.getPixel(7, 7).red, 9);  // in both
    EXPECT_EQ(clipped.getPixel(3, 3).alpha, 0);   // only in this one
    EXPECT_EQ(clipped.getPixel(12, 12).alpha, 0); // only in the placed one
}

TEST(SxTransformDrawing, FrameMaskBand)
{
    // 50 x 50 square: band = 50 * 20 * 0.004 = 4 pixels at amount 1.
    SxImageAlphaByte destination(60, 60);
    // The sides lie at 5 and 55, so the band of 4 runs inwards from there. Column 15 is 10 pixels
    // in, well past it.
    makeTransform(30, 30, 50, 50).drawFrameMask(destination, 1.0f, nullptr);
    EXPECT_EQ(destination.getValue(6, 30), 255);  // 1 pixel in from the left side
    EXPECT_EQ(destination.getValue(30, 8), 255);  // 3 pixels in from the top
    EXPECT_EQ(destination.getValue(30, 30), 0);   // the middle
    EXPECT_EQ(destination.getValue(15, 30), 0);

    SxImageAlphaByte none(60, 60);
    none.fill(33);
    // At amount 0.05 the band is only 0.2 pixels wide, and no pixel is marked. The old 33 must
    // still be replaced by 0, since the mask overwrites its whole box instead of adding to it.
    makeTransform(30, 30, 50, 50).drawFrameMask(none, 0.05f, nullptr);
    for (int y = 4; y < 57; ++y)
        for (int x = 4; x < 57; ++x)
            ASSERT_EQ(none.getValue(x, y), 0) << x << "," << y;
    EXPECT_EQ(none.getValue(0, 0), 33); // outside the grown box
}
