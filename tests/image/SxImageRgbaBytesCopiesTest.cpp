/*
 * Checks the operations of SxImageRgbaBytes that move, fill or measure pixels without blending two
 * images. Copies start from a grid whose pixels all differ, and targets are often filled
 * beforehand with a marker colour, so a comparison shows both where a pixel came from and whether
 * an untouched one was disturbed. The tables for rectangles state the area expected to change
 * after clipping, with inclusive edges. Later tests cover single channels, alpha arithmetic with
 * its truncation, and the bounds and angle measurements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Every pixel distinct: (x, y) is {255, x, y, 100 + x + 10 y}.
std::unique_ptr<SxImageRgbaBytes> makeGrid(int width, int height)
{
    // x and y have a channel each, which keeps pixels distinct up to 256 x 256. The blue sum also
    // stays within a byte for the largest grid used here: 100 + 9 + 90 = 199.
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(SxRgbaPixel{255, std::uint8_t(x), std::uint8_t(y), std::uint8_t(100 + x + 10 * y)}, x,
                            y);
    return image;
}

// Cannot be mistaken for a grid pixel, whose alpha is 255, nor for a cleared one.
const SxRgbaPixel marker{1, 2, 3, 4};
} // namespace

TEST(SxImageRgbaBytesCopies, CopyPixelsFromCopiesTheCommonArea)
{
    auto source = makeGrid(3, 3);
    // Narrower but taller than the source, so the copy has to be limited by the target in x and by
    // the source in y.
    SxImageRgbaBytes target(2, 5);
    target.fill(marker);
    target.copyPixelsFrom(source.get());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(target.getPixel(x, y), y < 3 ? source->getPixel(x, y) : marker) << x << "," << y;
}

TEST(SxImageRgbaBytesCopies, CopyRectFromClipsToBothImages)
{
    struct Case
    {
        SxFloatRect rect;
        SxStrokePoint dest;
        int shiftX, shiftY; // destination = source + shift, where copied
        SxFloatRect copied; // destination area expected to change (inclusive); empty value: nothing
    };
    // In the first row the block starts two pixels outside the target, so source (2, 2) lands on
    // (0, 0) and source (9, 9) on (7, 7). In the third, source (2, 3) goes to (6, 1), a shift of 4
    // and -2, and the 3 x 3 block ends at (8, 3).
    const Case cases[] = {
        {{0, 0, 9, 9}, {-2, -2}, -2, -2, {0, 0, 7, 7}},
        {{0, 0, 9, 9}, {0, 0}, 0, 0, {0, 0, 9, 9}},         // whole same-size image
        {{2, 3, 4, 5}, {6, 1}, 4, -2, {6, 1, 8, 3}},
        {{0, 0, 3, 3}, {8, 8}, 8, 8, {8, 8, 9, 9}},         // cut at the far edges
        {{0, 0, 3, 3}, {20, 20}, 0, 0, SxFloatRect()},      // misses the destination
        {{0, 0, 3, 3}, {-20, 0}, 0, 0, SxFloatRect()},
    };
    auto source = makeGrid(10, 10);
    for (const auto& c : cases)
    {
        SxImageRgbaBytes target(10, 10);
        target.fill(marker);
        target.copyRectFrom(source.get(), c.rect, c.dest);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                // Rows that miss the target are recognised by the empty value first, so they
                // expect the marker everywhere.
                const bool inside = !c.copied.isEmptyValue() && c.copied.contains({float(x), float(y)});
                // Subtracting the shift leads from a target position back to the source pixel that
                // should have landed there.
                EXPECT_EQ(target.getPixel(x, y), inside ? source->getPixel(x - c.shiftX, y - c.shiftY) : marker)
                    << x << "," << y << " dest " << c.dest.x << "," << c.dest.y;
            }
    }
}

TEST(SxImageRgbaBytesCopies, CopyRectWithinOneImageReadsACopy)
{
    auto image = makeGrid(4, 1);
    // A separate copy of the pixels, needed because the next call overwrites the image it reads
    // from.
    const SxImageRgbaBytes before(*image);
    // Pixels 0 to 2 move one to the right over themselves. Copying left to right in place would
    // spread pixel 0 along the row; the expected order is 0, 0, 1, 2.
    image->copyRectFrom(image.get(), {0, 0, 2, 0}, {1, 0});
    EXPECT_EQ(image->getPixel(0, 0), before.getPixel(0, 0));
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(image->getPixel(x, 0), before.getPixel(x - 1, 0));

    image->copyRectRowsFrom(&before, {1, 0, 2, 0}, {0, 0});
    EXPECT_EQ(image->getPixel(0, 0), before.getPixel(1, 0));
    EXPECT_EQ(image->getPixel(1, 0), before.getPixel(2, 0));
}

TEST(SxImageRgbaBytesCopies, AlphaAndChannelMoves)
{
    SxImageAlphaByte alpha(3, 2);
    alpha.fill(200);
    // One odd value in the last pixel shows that positions are kept and that the copy reaches the
    // end.
    alpha.setValue(2, 1, 7);
    SxImageRgbaBytes image(3, 2);
    // The whole-image copy gives opaque grey, with alpha fixed at 255.
    image.copyFromAlpha(&alpha);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{255, 200, 200, 200}));
    EXPECT_EQ(image.getPixel(2, 1), (SxRgbaPixel{255, 7, 7, 7}));

    image.fill(SxRgbaPixel{0, 0, 0, 0});
    // The rectangle version differs from the copy above: the value goes into alpha as well. Values
    // 200 and 7 from (1, 1) and (2, 1) land on the first two pixels, and the third stays zero.
    image.copyRectFromAlpha(&alpha, {1, 1, 2, 1}, {0, 0});
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{200, 200, 200, 200}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{7, 7, 7, 7}));
    EXPECT_EQ(image.getPixel(2, 0).toWord(), 0u);

    image.fill(SxRgbaPixel{10, 20, 30, 40});
    SxImageAlphaByte out(3, 2);
    // Channels 0 to 3 are alpha, red, green and blue; numbers outside that range read blue, like
    // 3.
    const std::pair<int, int> channels[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {7, 40}, {-1, 40}};
    for (const auto& [channel, expected] : channels)
    {
        image.extractChannel(&out, channel);
        EXPECT_EQ(out.getValue(1, 1), expected) << "channel " << channel;
    }
    // Only green takes the values of the alpha image; the other three channels keep theirs.
    image.setChannel(&alpha, 2);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{10, 20, 200, 40}));
    EXPECT_EQ(image.getPixel(2, 1), (SxRgbaPixel{10, 20, 7, 40}));
}

TEST(SxImageRgbaBytesCopies, FillRectClipsTheCallersRectangle)
{
    struct Case
    {
        // The second rectangle is both the area that must be filled and the value the caller's
        // rectangle must hold afterwards.
        SxFloatRect rect, clipped;
    };
    const Case cases[] = {
        {SxFloatRect(), {0, 0, 4, 3}},           // the empty value: the whole image
        {{0, 0, 0, 0}, {0, 0, 4, 3}},            // all zero counts as empty too
        {{-5, -5, 2, 2}, {0, 0, 2, 2}},
        {{-10, -10, -5, -5}, {0, 0, 0, 0}},      // a miss collapses onto the nearest pixel
        {{3, 1, 40, 2}, {3, 1, 4, 2}},
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image(5, 4);
        // fillRect writes the clipped rectangle back into its argument, so it gets a copy that can
        // change.
        SxFloatRect rect = c.rect;
        image.fillRect(rect, marker);
        EXPECT_EQ(rect, c.clipped);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
            {
                // The edges are compared directly because a clipped result of (0, 0, 0, 0) means
                // the single pixel (0, 0) here, while the same value passed in means the whole
                // image.
                const bool inside = x >= c.clipped.left && x <= c.clipped.right && y >= c.clipped.top &&
                                    y <= c.clipped.bottom;
                EXPECT_EQ(image.getPixel(x, y), inside ? marker : SxRgbaPixel{}) << x << "," << y;
            }
    }

    auto image = makeGrid(5, 4);
    // Inclusive edges make this two pixels, (1, 1) and (2, 1). Their neighbours must stay
    // non-zero, which the grid's alpha of 255 guarantees beforehand.
    image->clearRect({1, 1, 2, 1});
    EXPECT_EQ(image->getPixel(1, 1).toWord(), 0u);
    EXPECT_EQ(image->getPixel(2, 1).toWord(), 0u);
    EXPECT_NE(image->getPixel(3, 1).toWord(), 0u);
    EXPECT_NE(image->getPixel(1, 0).toWord(), 0u);
    image->clear();
    // With no pixel found, the bounds come back inverted: left and top are the image size, right
    // and bottom are 0.
    EXPECT_EQ(image->getAlphaBounds(0), SxFloatRect(5, 4, 0, 0));
}

TEST(SxImageRgbaBytesCopies, AlphaArithmeticPerPixel)
{
    struct Case
    {
        SxRgbaPixel before;
        bool premultiply;
        SxRgbaPixel after;
    };
    // Division truncates: 100 * 255 / 128 = 199.2 gives 199 and 1 * 255 / 10 = 25.5 gives 25,
    // while 20 * 255 / 10 = 510 hits the cap. Premultiplying 100 at alpha 128 gives 50.2, stored
    // as 50.
    const Case cases[] = {
        {{128, 100, 0, 255}, false, {128, 199, 0, 255}},
        {{10, 20, 0, 1}, false, {10, 255, 0, 25}},    // capped at 255
        {{0, 20, 30, 40}, false, {0, 0, 0, 0}},       // alpha 0 gives transparent black
        {{128, 255, 0, 100}, true, {128, 128, 0, 50}},
        {{0, 255, 255, 255}, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(c.before, 0, 0);
        if (c.premultiply)
            image.premultiplyAlpha();
        else
            image.unpremultiplyAlpha();
        EXPECT_EQ(image.getPixel(0, 0), c.after);
    }

    SxImageRgbaBytes image(1, 1);
    image.setPixel(SxRgbaPixel{9, 0, 100, 255}, 0, 0);
    // Each colour becomes 255 minus itself, so 100 turns into 155; alpha 9 is not inverted.
    image.invertColours();
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{9, 255, 155, 0}));
}

TEST(SxImageRgbaBytesCopies, Measurements)
{
    SxImageRgbaBytes image(6, 9);
    image.setPixel(SxRgbaPixel{1, 0, 0, 0}, 4, 7);
    EXPECT_EQ(image.getAlphaBounds(0), SxFloatRect(4, 7, 4, 7));
    // The threshold is exclusive: alpha 1 does not count when the limit is 1.
    EXPECT_EQ(image.getAlphaBounds(1), SxFloatRect(6, 9, 0, 0));
    image.setPixel(SxRgbaPixel{200, 0, 0, 0}, 1, 2);
    EXPECT_EQ(image.getAlphaBounds(0), SxFloatRect(1, 2, 4, 7));

    // dx = red - blue, dy = green - alpha.
    image.setPixel(SxRgbaPixel{0, 1, 1, 0}, 0, 0);
    // Both differences are 1, which gives 45 degrees. The position is truncated to pixel (0, 0);
    // rounding 0.7 up would read an empty pixel and give 0.
    EXPECT_FLOAT_EQ(image.getChannelDifferenceAngle(0.7f, 0.2f), float(M_PI / 4));
    image.setPixel(SxRgbaPixel{5, 0, 0, 0}, 0, 0);
    // Alpha 5 alone gives dx = 0 and dy = -5, pointing straight along the negative axis.
    EXPECT_FLOAT_EQ(image.getChannelDifferenceAngle(0, 0), float(-M_PI / 2));
    EXPECT_EQ(image.getChannelDifferenceAngle(-3, 0), 0.0f); // outside: all zero, no direction
}
