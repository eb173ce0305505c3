/*
 * Checks the exact bytes that SxImageRgbaBytes produces when a source image, a colour or a mask is
 * blended into it. The tests build small uniform images with filledImage and filledMask, call an
 * operation that changes the destination in place, and read single pixels back with getPixel.
 * Expected values include the rounding or truncation of the arithmetic, so a change of formula
 * that shifts a channel by one can fail here. The rectangle test uses images of unequal size to
 * fix which pixels may change, and the last test calls the per-pixel helper directly on four
 * bytes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelHelpers.h"
#include "tests/support/TestImages.h"

namespace
{
// Alpha comes first, then red, green and blue. The casts keep only the low eight bits, so
// arguments have to be in 0 to 255.
constexpr SxRgbaPixel px(int a, int r, int g, int b)
{
    return SxRgbaPixel{std::uint8_t(a), std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}
} // namespace

// One destination pixel under one source pixel, through each way of putting a
// source over an image.
TEST(SxImageRgbaBytesCompositing, PixelValuesOfTheOverOperations)
{
    enum Op
    {
        over,
        opacity,
        throughMask,
        throughInvertedMask,
        throughMaskWithOpacity,
        premultipliedOver
    };
    // One row of the table. A row fills in all the fields, but the operation decides which of them
    // matter.
    struct Case
    {
        Op op;
        SxRgbaPixel destination, source;
        // Read only by the three through-mask operations; the other rows put 0 here and their mask
        // is never passed on.
        int maskValue;
        // Read only by opacity and throughMaskWithOpacity, where 1 means full strength.
        float amount;
        SxRgbaPixel expected;
    };
    // The rows pair ordinary mixes with the ends of the range. A source of alpha 0 must leave the
    // destination alone even though its colour bytes are not zero, and full weight with an opaque
    // source must replace the destination's alpha too (100 becomes 255). The inverted mask value
    // 127 gives weight 255 - 127 = 128, so it must match the direct mask row with 128.
    const Case cases[] = {
        {over, px(255, 0, 0, 0), px(128, 255, 0, 0), 0, 0, px(255, 128, 0, 0)},
        {over, px(0, 0, 0, 0), px(128, 255, 0, 0), 0, 0, px(128, 255, 0, 0)}, // colour not darkened
        {over, px(0, 0, 0, 0), px(0, 9, 9, 9), 0, 0, px(0, 0, 0, 0)},
        {over, px(200, 10, 20, 30), px(0, 9, 9, 9), 0, 0, px(200, 10, 20, 30)},
        {over, px(255, 0, 0, 0), px(128, 255, 255, 255), 0, 0, px(255, 128, 128, 128)},
        {opacity, px(255, 0, 0, 0), px(255, 10, 20, 30), 0, 1.0f, px(255, 10, 20, 30)},
        {opacity, px(255, 1, 2, 3), px(255, 10, 20, 30), 0, 0.0f, px(255, 1, 2, 3)},
        {throughMask, px(255, 1, 2, 3), px(255, 10, 20, 30), 0, 0, px(255, 1, 2, 3)},
        {throughMask, px(100, 1, 2, 3), px(255, 10, 20, 30), 255, 0, px(255, 10, 20, 30)},
        // w = 128 over opaque black: outA 255, red (128 * 200 + 0) / 255 + 0.5 = 100.9 -> 100
        {throughMask, px(255, 0, 0, 0), px(255, 200, 0, 0), 128, 0, px(255, 100, 0, 0)},
        {throughInvertedMask, px(255, 0, 0, 0), px(255, 200, 0, 0), 127, 0, px(255, 100, 0, 0)},
        {throughInvertedMask, px(255, 1, 2, 3), px(255, 200, 0, 0), 255, 0, px(255, 1, 2, 3)},
        {throughMaskWithOpacity, px(255, 0, 0, 0), px(255, 200, 0, 0), 255, 0.5f, px(255, 100, 0, 0)},
        {throughMaskWithOpacity, px(255, 1, 2, 3), px(255, 200, 0, 0), 0, 1.0f, px(255, 1, 2, 3)},
        // premultiplied colour 64 at alpha 128 over transparent: 64 * 255 / 128 = 127
        {premultipliedOver, px(0, 0, 0, 0), px(128, 64, 0, 0), 0, 0, px(128, 127, 0, 0)},
        {premultipliedOver, px(0, 0, 0, 0), px(255, 7, 8, 9), 0, 0, px(255, 7, 8, 9)},
        {premultipliedOver, px(77, 1, 2, 3), px(0, 7, 8, 9), 0, 0, px(77, 1, 2, 3)},
    };
    for (const auto& c : cases)
    {
        // The operations write into the destination, so each case starts from new images.
        auto destination = filledImage(2, 2, c.destination);
        auto source = filledImage(2, 2, c.source);
        auto m = filledMask(2, 2, std::uint8_t(c.maskValue));
        switch (c.op)
        {
            case over: destination->compositeOver(source.get()); break;
            case opacity: destination->blendWithOpacity(source.get(), c.amount); break;
            case throughMask: destination->blendThroughMask(source.get(), m.get()); break;
            case throughInvertedMask: destination->blendThroughInvertedMask(source.get(), m.get()); break;
            case throughMaskWithOpacity:
                destination->blendThroughMaskWithOpacity(source.get(), m.get(), c.amount);
                break;
            case premultipliedOver: destination->compositePremultipliedOver(source.get()); break;
        }
        // Pixel (1, 1) is the last of the 2 x 2 image, so a loop that stops a row or column early
        // fails. The loop variable is a reference into the array, which makes the pointer
        // difference the row's index.
        EXPECT_EQ(destination->getPixel(1, 1), c.expected) << "case " << (&c - cases);
    }
}

TEST(SxImageRgbaBytesCompositing, AlphaAndMixingOperations)
{
    // The three alpha steps build on each other: 200 fades to 0, 0 is raised to 255, and 255 * 0.5
    // = 127.5 is truncated to 127.
    auto image = filledImage(2, 1, px(200, 100, 50, 0));
    image->fadeAlpha(1.0f);
    EXPECT_EQ(image->getPixel(0, 0).alpha, 0);
    image->raiseAlpha(1.0f);
    EXPECT_EQ(image->getPixel(1, 0).alpha, 255);
    image->fadeAlpha(0.5f);
    EXPECT_EQ(image->getPixel(0, 0).alpha, 127);

    auto half = filledMask(2, 1, 128);
    image = filledImage(2, 1, px(200, 0, 0, 0));
    image->multiplyAlphaByMask(half.get());
    EXPECT_EQ(image->getPixel(0, 0).alpha, 100); // 128 / 255 * 200 = 100.4

    image = filledImage(2, 1, px(0, 0, 0, 0));
    // Alpha is mixed like the colours: 0 + (255 - 0) * 0.5 = 127.5, truncated to 127 in all four
    // channels.
    image->lerpTowardColour(px(255, 255, 255, 255), 0.5f);
    EXPECT_EQ(image->getPixel(0, 0), px(127, 127, 127, 127));

    auto other = filledImage(2, 1, px(255, 255, 255, 255));
    image = filledImage(2, 1, px(0, 0, 0, 0));
    // The weight is the mask value times the amount, 128 / 255 * 1.0, so white over zero gives
    // 128.
    image->lerpThroughMask(other.get(), half.get(), 1.0f);
    EXPECT_EQ(image->getPixel(1, 0), px(128, 128, 128, 128));
    image = filledImage(2, 1, px(0, 0, 0, 0));
    // 255 * 0.25 = 63.75 is truncated to 63; rounding would give 64.
    image->lerpWith(other.get(), 0.25f);
    EXPECT_EQ(image->getPixel(1, 0), px(63, 63, 63, 63));
}

TEST(SxImageRgbaBytesCompositing, FlattenAndColourThroughMasks)
{
    auto image = std::make_unique<SxImageRgbaBytes>(3, 1);
    image->setPixel(px(128, 255, 0, 0), 0, 0);
    image->setPixel(px(0, 9, 9, 9), 1, 0);
    image->setPixel(px(255, 1, 2, 3), 2, 0);
    // At alpha 128 the white background contributes 127 to each channel: red is 128 + 127 = 255,
    // green and blue are 0 + 127. The transparent pixel must become pure background with no trace
    // of its colour 9, and the opaque one must stay as it is.
    image->flattenOnto(px(255, 255, 255, 255));
    EXPECT_EQ(image->getPixel(0, 0), px(255, 255, 127, 127)); // opaque pink
    EXPECT_EQ(image->getPixel(1, 0), px(255, 255, 255, 255));
    EXPECT_EQ(image->getPixel(2, 0), px(255, 1, 2, 3));

    // The mask covers none, full and partial weight in one row, and serves both fills below.
    auto m = std::make_unique<SxImageAlphaByte>(3, 1);
    m->setValue(0, 0, 0);
    m->setValue(1, 0, 255);
    m->setValue(2, 0, 128);
    image = filledImage(3, 1, px(0, 0, 0, 0));
    // Over transparent pixels the mask value ends up in alpha while the colour keeps its full
    // strength: weight 128 gives {128, 10, 20, 30}, not a darkened colour.
    image->fillColourThroughMask(px(255, 10, 20, 30), m.get());
    EXPECT_EQ(image->getPixel(0, 0), px(0, 0, 0, 0));
    EXPECT_EQ(image->getPixel(1, 0), px(255, 10, 20, 30));
    EXPECT_EQ(image->getPixel(2, 0), px(128, 10, 20, 30));

    image = filledImage(3, 1, px(0, 0, 0, 0));
    // The weights are now 255 - mask, that is 255, 0 and 127, so the first two results swap
    // places.
    image->fillColourThroughInvertedMask(px(255, 10, 20, 30), m.get());
    EXPECT_EQ(image->getPixel(0, 0), px(255, 10, 20, 30));
    EXPECT_EQ(image->getPixel(1, 0), px(0, 0, 0, 0));
    EXPECT_EQ(image->getPixel(2, 0), px(127, 10, 20, 30));
}

// Rectangles and sizes that reach past an image touch only pixels inside
// every image involved (ASan guards the reads).
TEST(SxImageRgbaBytesCompositing, RectanglesKeepToTheImages)
{
    const SxRgbaPixel red = px(255, 255, 0, 0);
    // Opaque blue differs from both red and transparent black, so a pixel that was wrongly cleared
    // shows up as well as one wrongly painted.
    const SxRgbaPixel blank = px(255, 0, 0, 255);

    // A source smaller than the destination, whole-image call: only the common area.
    auto destination = filledImage(4, 4, blank);
    auto source = filledImage(2, 3, red);
    destination->compositeOver(source.get());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(destination->getPixel(x, y), x < 2 && y < 3 ? red : blank) << x << "," << y;

    // A rectangle larger than the source: only positions inside the source.
    destination = filledImage(4, 4, blank);
    // The mask is as large as the destination and has full weight, which leaves the 2 x 3 source
    // as the only thing that limits the area.
    auto full = filledMask(4, 4, 255);
    const SxFloatRect large(-5, -5, 20, 20);
    destination->blendThroughMaskWithOpacity(source.get(), full.get(), 1.0f, &large);
    // (1, 2) is the last pixel the source covers; the next two checks look one column and one row
    // beyond it.
    EXPECT_EQ(destination->getPixel(1, 2), red);
    EXPECT_EQ(destination->getPixel(2, 2), blank);
    EXPECT_EQ(destination->getPixel(1, 3), blank);

    // An inside rectangle is used as it is (inclusive edges).
    destination = filledImage(4, 4, blank);
    auto big = filledImage(4, 4, red);
    // With inclusive edges this is a block of 2 x 2 pixels, (1, 1) to (2, 2).
    const SxFloatRect inner(1, 1, 2, 2);
    destination->compositeOver(big.get(), &inner);
    EXPECT_EQ(destination->getPixel(0, 0), blank);
    EXPECT_EQ(destination->getPixel(1, 1), red);
    EXPECT_EQ(destination->getPixel(2, 2), red);
    EXPECT_EQ(destination->getPixel(3, 3), blank);

    // multiplyAlphaByImageAlpha clips: the empty rectangle stands for the whole image.
    destination = filledImage(3, 3, px(200, 0, 0, 0));
    auto halfAlpha = filledImage(2, 2, px(128, 0, 0, 0));
    // Inside the 2 x 2 source, alpha becomes 200 * 128 / 255 = 100.4, truncated to 100. Pixel (2,
    // 2) has no counterpart there and keeps 200.
    destination->multiplyAlphaByImageAlpha(halfAlpha.get(), &sxEmptyFloatRect);
    EXPECT_EQ(destination->getPixel(1, 1).alpha, 100);
    EXPECT_EQ(destination->getPixel(2, 2).alpha, 200);

    // Mask positions that land outside the image are skipped.
    destination = filledImage(3, 3, px(0, 0, 0, 0));
    auto m = filledMask(3, 3, 255);
    // Mask pixel (0, 0) is placed at (2, -1), so mask rows 1 and 2 land on image rows 0 and 1, and
    // only mask column 0 falls inside the image. Image row 2 would need a mask row 3, which does
    // not exist.
    destination->fillColourThroughMaskAt(red, m.get(), 2, -1);
    EXPECT_EQ(destination->getPixel(2, 0), red);
    EXPECT_EQ(destination->getPixel(2, 1), red);
    EXPECT_EQ(destination->getPixel(2, 2), px(0, 0, 0, 0));
    EXPECT_EQ(destination->getPixel(1, 0), px(0, 0, 0, 0));
}

TEST(SxImageRgbaBytesCompositing, PremultipliedPixelOverADestination)
{
    // Destination half-transparent white, colour 100 at alpha 128 (premultiplied):
    // c = (127 * 128) / 255 rounded = 64, outA = 192, red = (100 * 255 + 64 * 255) / 192 = 217.8
    std::uint8_t d[4] = {128, 255, 255, 255};
    // The word carries alpha in its lowest byte, then red, green and blue, matching the order of
    // the bytes in d.
    blendPremultipliedPixel(d, 128u | 100u << 8 | 100u << 16 | 100u << 24);
    EXPECT_EQ(d[0], 192);
    EXPECT_EQ(d[1], 217);
}
