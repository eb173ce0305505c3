#include <gtest/gtest.h>

#include <vector>

#include "image/SxGradientBlends.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
SxRgbaPixel greyPixel(int v, int alpha = 255)
{
    return SxRgbaPixel{std::uint8_t(alpha), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
}

// One row of opaque greys.
SxImageRgbaBytes greyRow(const std::vector<int>& greys)
{
    SxImageRgbaBytes image((int) greys.size(), 1);
    for (int x = 0; x < (int) greys.size(); ++x)
        image.setPixel(greyPixel(greys[(std::size_t) x]), x, 0);
    return image;
}

const std::vector<SxRgbaPixel> fiveStops = {{10, 200, 0, 0}, {60, 0, 200, 0}, {120, 0, 0, 200},
                                            {180, 90, 90, 90}, {250, 255, 255, 0}};
} // namespace

// With five stops the table holds 51 steps a segment and the greys 0, 64,
// 128, 191 and 255 land exactly on the stops, alpha included.
TEST(SxGradientBlends, GradientMapLandsOnItsStops)
{
    SxImageRgbaBytes image = greyRow({0, 64, 128, 191, 255});
    applyGradientMapFromStops(fiveStops, image);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(image.getPixel(x, 0), fiveStops[(std::size_t) x]) << x;

    // Five equal stops turn every pixel into that colour.
    SxImageRgbaBytes random = makeRandomImage(16, 9, 4);
    const SxRgbaPixel one{77, 1, 2, 3};
    applyGradientMapFromStops({one, one, one, one, one}, random);
    EXPECT_TRUE(sameBytes(random, *filledImage(16, 9, one)));
}

// Lists of other lengths: none leaves the image, one fills it, two to four
// make one segment fewer than stops, more than five use the first five.
TEST(SxGradientBlends, GradientMapTakesAnyNumberOfStops)
{
    const SxRgbaPixel black{255, 0, 0, 0}, white{255, 255, 255, 255}, red{255, 255, 0, 0};
    SxImageRgbaBytes untouched = greyRow({0, 90, 255});
    applyGradientMapFromStops({}, untouched);
    EXPECT_TRUE(sameBytes(untouched, greyRow({0, 90, 255})));

    SxImageRgbaBytes filled = greyRow({0, 90, 255});
    applyGradientMapFromStops({red}, filled);
    EXPECT_TRUE(sameBytes(filled, *filledImage(3, 1, red)));

    // Black to white through n - 1 segments comes back near each grey.
    for (std::size_t n = 2; n <= 4; ++n)
    {
        std::vector<SxRgbaPixel> stops;
        for (std::size_t i = 0; i < n; ++i)
            stops.push_back(greyPixel(int(255 * i / (n - 1))));
        SxImageRgbaBytes image = greyRow({0, 40, 128, 200, 255});
        applyGradientMapFromStops(stops, image);
        EXPECT_EQ(image.getPixel(0, 0), black) << n;
        EXPECT_EQ(image.getPixel(4, 0), white) << n;
        EXPECT_LE(maxByteDifference(image, greyRow({0, 40, 128, 200, 255})), 3) << n;
    }

    std::vector<SxRgbaPixel> six = fiveStops;
    six.push_back(red);
    SxImageRgbaBytes image = greyRow({0, 255});
    applyGradientMapFromStops(six, image);
    EXPECT_EQ(image.getPixel(0, 0), fiveStops[0]);
    EXPECT_EQ(image.getPixel(1, 0), fiveStops[4]);
}

TEST(SxGradientBlends, SoftLightByteRule)
{
    for (int b = 0; b < 256; ++b)
    {
        EXPECT_LE(std::abs(softLightBytes(b, 128) - b), 1) << b;
        for (int s : {0, 1, 127, 200, 255})
        {
            const int v = softLightBytes(b, s);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 255);
        }
    }
    for (int s = 0; s < 256; ++s)
    {
        EXPECT_EQ(softLightBytes(0, s), 0) << s;
        EXPECT_EQ(softLightBytes(255, s), 255) << s;
    }
    EXPECT_EQ(softLightBytes(200, 0), 157); // 200 x 200 / 255 rounded
    EXPECT_EQ(softLightBytes(100, 255), 161); // 255 x 100 / 255, plus 100 x 155 / 255 rounded
}

// The triple blend takes the blend's alpha; a mid-grey blend keeps the base
// nearly as it is (0 and 255 exactly). The blend reads as transparent black
// outside itself; only the area destination and base share is written.
TEST(SxGradientBlends, SoftLightBlendTriple)
{
    SxImageRgbaBytes base = greyRow({0, 60, 128, 201, 255});
    SxImageRgbaBytes destination(5, 1);
    softLightBlendTriple(destination, base, *filledImage(5, 1, greyPixel(128, 90)));
    for (int x = 0; x < 5; ++x)
    {
        EXPECT_EQ(destination.getPixel(x, 0).alpha, 90);
        EXPECT_LE(std::abs(destination.getPixel(x, 0).red - base.getPixel(x, 0).red), 2) << x;
    }
    EXPECT_EQ(destination.getPixel(0, 0).green, 0);
    EXPECT_EQ(destination.getPixel(4, 0).blue, 255);

    // Blend 2 x 1 under a 5 x 1 base; destination 4 x 2 (one row more, one
    // column fewer): column 4 and row 1 stay.
    SxImageRgbaBytes small(4, 2);
    small.fill(SxRgbaPixel{1, 2, 3, 4});
    softLightBlendTriple(small, greyRow({200, 200, 200, 200, 200}), *filledImage(2, 1, greyPixel(255)));
    EXPECT_EQ(small.getPixel(1, 0), greyPixel(softLightBytes(softLightBytes(softLightBytes(200, 255), 255), 255)));
    const int dark = softLightBytes(softLightBytes(softLightBytes(200, 0), 0), 0);
    EXPECT_EQ(small.getPixel(3, 0), greyPixel(dark, 0));
    EXPECT_EQ(small.getPixel(0, 1), (SxRgbaPixel{1, 2, 3, 4}));

    // Base and destination one image.
    SxImageRgbaBytes same = greyRow({0, 60, 128});
    softLightBlendTriple(same, same, *filledImage(3, 1, greyPixel(128)));
    EXPECT_LE(maxByteDifference(same, greyRow({0, 60, 128})), 2);
}

// A zero mask (or none, outside a small mask) leaves a mid-grey blend layer;
// a full mask blends the colour (alpha 255 x 255 >> 8 = 254 over grey). The
// image's alpha is kept.
TEST(SxGradientBlends, SoftLightColourThroughMask)
{
    SxImageRgbaBytes image = makeRandomImage(6, 3, 12);
    const SxRgbaPixel colour{255, 250, 10, 128};

    SxImageRgbaBytes throughZero(6, 3), throughGrey(6, 3);
    softLightColourThroughMask(throughZero, image, *filledMask(2, 2, 0), colour);
    softLightBlendTriple(throughGrey, image, *filledImage(6, 3, greyPixel(128)));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
        {
            SxRgbaPixel expected = throughGrey.getPixel(x, y);
            expected.alpha = image.getPixel(x, y).alpha;
            EXPECT_EQ(throughZero.getPixel(x, y), expected) << x << "," << y;
        }

    SxImageRgbaBytes full(6, 3);
    softLightColourThroughMask(full, greyRow({100, 100, 100, 100, 100, 100}), *filledMask(6, 3, 255), colour);
    SxRgbaPixel layer = greyPixel(128), over = colour;
    over.alpha = 254;
    blendPixelOver(layer, over);
    const auto thrice = [](int b, int s) { return softLightBytes(softLightBytes(softLightBytes(b, s), s), s); };
    EXPECT_EQ(full.getPixel(0, 0), (SxRgbaPixel{255, std::uint8_t(thrice(100, layer.red)),
                                                std::uint8_t(thrice(100, layer.green)),
                                                std::uint8_t(thrice(100, layer.blue))}));
    EXPECT_GT(layer.red, 240);
    EXPECT_EQ(full.getPixel(0, 1), SxRgbaPixel{}); // past the 6 x 1 image
}

// Worked through by hand: red 200 over 100 contrast-blends to 128 twice,
// green 50 over 100 to 0; other moves halfway there (p's alpha 255) and p
// takes it with its own alpha. Mix 1 gives other's pixel as it was.
TEST(SxGradientBlends, BlendOverlayAndTint)
{
    const SxRgbaPixel p{255, 200, 50, 0}, q{128, 100, 100, 0};
    SxImageRgbaBytes image(3, 2), other(2, 3);
    image.fill(p);
    other.fill(q);
    image.blendOverlayAndTint(&other, nullptr, 0.0f, SxRgbaPixel{255, 0, 0, 255}, 0.0f);
    EXPECT_EQ(image.getPixel(1, 1), (SxRgbaPixel{255, 114, 50, 0}));
    EXPECT_EQ(other.getPixel(1, 1), (SxRgbaPixel{191, 114, 50, 0}));
    // Only the 2 x 2 both share.
    EXPECT_EQ(image.getPixel(2, 0), p);
    EXPECT_EQ(other.getPixel(0, 2), q);

    SxImageRgbaBytes mixed(1, 1), scratch(1, 1);
    mixed.fill(p);
    scratch.fill(q);
    mixed.blendOverlayAndTint(&scratch, &scratch, 1.0f, SxRgbaPixel{255, 0, 0, 255}, 0.0f);
    EXPECT_EQ(mixed.getPixel(0, 0), q);

    // Toning toward a colour moves the colours and keeps alpha.
    SxImageRgbaBytes toned(1, 1);
    toned.fill(p);
    scratch.fill(q);
    toned.blendOverlayAndTint(&scratch, &scratch, 0.0f, SxRgbaPixel{255, 0, 0, 255}, 1.0f);
    EXPECT_NE(toned.getPixel(0, 0), (SxRgbaPixel{255, 114, 50, 0}));
    EXPECT_EQ(toned.getPixel(0, 0).alpha, 255);
}

// Squares of side 11 on an image 200 wide, eleven a column, the later on top.
TEST(SxGradientBlends, SwatchColumns)
{
    std::vector<std::uint32_t> colours;
    for (int k = 0; k < 12; ++k)
        colours.push_back(SxRgbaPixel{255, std::uint8_t(k * 20), 0, 0}.toWord());
    SxImageRgbaBytes image(200, 130);
    image.drawSwatchColumns(colours);
    const auto colourAt = [&](int x, int y) { return image.getPixel(x, y).toWord(); };
    EXPECT_EQ(colourAt(0, 0), colours[0]);
    EXPECT_EQ(colourAt(9, 9), colours[0]);
    EXPECT_EQ(colourAt(0, 10), colours[1]);   // the next square's first row lies on top
    EXPECT_EQ(colourAt(9, 110), colours[10]); // eleventh square: rows 100..110
    EXPECT_EQ(colourAt(10, 0), colours[11]);  // the second column starts at x 10
    EXPECT_EQ(colourAt(20, 10), colours[11]);
    EXPECT_EQ(colourAt(21, 0), 0u);
    EXPECT_EQ(colourAt(0, 111), 0u);

    // Squares below the image are not pulled onto its last row, and an image
    // narrower than 20 pixels (squares of side 1 would need c = 0) gets none.
    SxImageRgbaBytes low(20, 5);
    low.drawSwatchColumns(colours);
    EXPECT_EQ(low.getPixel(0, 4).toWord(), colours[4]);
    EXPECT_EQ(low.getPixel(1, 4).toWord(), colours[4]);
    SxImageRgbaBytes narrow(19, 5);
    narrow.drawSwatchColumns(colours);
    EXPECT_TRUE(sameBytes(narrow, SxImageRgbaBytes(19, 5)));
}

TEST(SxGradientBlends, DrawImageAtPlacesAndClips)
{
    const SxRgbaPixel white = greyPixel(255), a{255, 10, 0, 0}, b{255, 20, 0, 0}, c{255, 30, 0, 0},
                      d{255, 40, 0, 0};
    SxImageRgbaBytes source(2, 2);
    source.setPixel(a, 0, 0);
    source.setPixel(b, 1, 0);
    source.setPixel(c, 0, 1);
    source.setPixel(d, 1, 1);

    // Partly outside: only its bottom-right pixel lands, on (0, 0).
    auto destination = filledImage(3, 3, white);
    drawImageAt(*destination, source, 2, 2, -1.0f, -1.0f);
    EXPECT_EQ(destination->getPixel(0, 0), d);
    EXPECT_EQ(destination->getPixel(1, 0), white);
    EXPECT_EQ(destination->getPixel(0, 1), white);

    // A fractional position starts at its truncation: x 1.5 covers columns
    // 1, 2 and 3 with source columns 0, 0 and 1; column 4 is past the image.
    destination = filledImage(4, 2, white);
    drawImageAt(*destination, source, 2, 2, 1.5f, 0.0f);
    EXPECT_EQ(destination->getPixel(0, 0), white);
    EXPECT_EQ(destination->getPixel(1, 0), a);
    EXPECT_EQ(destination->getPixel(2, 0), a);
    EXPECT_EQ(destination->getPixel(3, 1), d);

    // Another size is drawn from an area-averaged copy.
    destination = filledImage(3, 3, white);
    drawImageAt(*destination, *filledImage(6, 6, c), 2, 2, 1.0f, 1.0f);
    EXPECT_EQ(destination->getPixel(2, 2), c);
    EXPECT_EQ(destination->getPixel(0, 2), white);

    // Drawn into itself, it reads a copy: [a b] moved one right is [a a].
    SxImageRgbaBytes row(2, 1);
    row.setPixel(a, 0, 0);
    row.setPixel(b, 1, 0);
    drawImageAt(row, row, 2, 1, 1.0f, 0.0f);
    EXPECT_EQ(row.getPixel(1, 0), a);

    // Nothing for a size under 1 x 1.
    destination = filledImage(3, 3, white);
    drawImageAt(*destination, source, 0, 2, 0.0f, 0.0f);
    EXPECT_TRUE(sameBytes(*destination, *filledImage(3, 3, white)));
}

TEST(SxGradientBlends, DrawColourThroughMaskAt)
{
    const SxRgbaPixel white = greyPixel(255), red{255, 255, 0, 0};
    SxImageAlphaByte mask(2, 1);
    mask.setValue(0, 0, 255);
    mask.setValue(1, 0, 0);
    auto destination = filledImage(3, 1, white);
    drawColourThroughMaskAt(*destination, mask, red, 2, 1, 1.0f, 0.0f);
    EXPECT_EQ(destination->getPixel(0, 0), white);
    EXPECT_EQ(destination->getPixel(1, 0), red);
    EXPECT_EQ(destination->getPixel(2, 0), white);

    // A half mask at another size: resized, then half the colour over white.
    destination = filledImage(2, 2, white);
    drawColourThroughMaskAt(*destination, *filledMask(8, 8, 128), red, 2, 2, 0.0f, 0.0f);
    const SxRgbaPixel half = destination->getPixel(1, 1);
    EXPECT_EQ(half.red, 255);
    EXPECT_NEAR(half.green, 127, 2);
}

TEST(SxGradientBlends, DistinctColoursInOrderOfFirstAppearance)
{
    EXPECT_EQ(collectDistinctColours(*filledImage(7, 5, SxRgbaPixel{9, 8, 7, 6})).size(), 1u);
    EXPECT_TRUE(collectDistinctColours(SxImageRgbaBytes()).empty());

    const SxRgbaPixel x{255, 1, 2, 3}, y{254, 1, 2, 3}; // alpha alone differs
    SxImageRgbaBytes image(3, 2);
    image.fill(x);
    image.setPixel(y, 2, 0);
    image.setPixel(SxRgbaPixel{}, 0, 1);
    image.setPixel(y, 1, 1);
    const std::vector<std::uint32_t> expected = {x.toWord(), y.toWord(), 0u};
    EXPECT_EQ(collectDistinctColours(image), expected);
}
