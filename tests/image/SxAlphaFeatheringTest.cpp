/*
 * Checks edge feathering, edge rings and mask growth on 8-bit masks against two kinds of
 * expectation: bytes worked out by hand, and a brute-force reference rebuilt here from the
 * boundary rule and the cone. Seeded random masks go through the feathering and through the
 * reference, and both results are compared as flat vectors. The literal cases cover what the
 * reference does not model: inward feathering, profiles, radius 0 and in-place calls. Each test
 * builds its own images, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "image/SxAlphaFeathering.h"
#include "image/SxBevelCallback.h"
#include "image/SxImageAlphaByte.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Gives the feather byte at an offset from a boundary pixel. Half a pixel comes off each non-zero
// offset, so (2, 0) with r = 3 has distance 1.5 and gives int(255 x 0.5) = 127. The radius must be
// above 0 because it divides.
int cone(int dx, int dy, int r)
{
    const double ex = dx != 0 ? std::abs(dx) - 0.5 : 0.0, ey = dy != 0 ? std::abs(dy) - 0.5 : 0.0;
    const double d2 = ex * ex + ey * ey;
    // The cut-off keeps the corners of the square at 0: (3, 3) with r = 3 is sqrt(12.5) = 3.54
    // away and would otherwise come out negative.
    return d2 / (double(r) * r) >= 1.0 ? 0 : int(255.0 * (1.0 - std::sqrt(d2) / r));
}

// Outward feathering by its definition: boundary pixels (at least 128, an
// eight-neighbour below 128, the image's edge rows and columns their own
// neighbours) dilated by the cone over the (2R + 1)-square, maximised with the
// mask.
std::vector<int> referenceFeather(const SxImageAlphaByte& m, int r)
{
    const int w = m.getWidth(), h = m.getHeight();
    auto boundary = [&](int x, int y) {
        if (m.getValue(x, y) < 128)
            return false;
        // The window is cut to the image, so an inside pixel in an outer row is not a boundary
        // merely by its position; it needs a stored neighbour below 128.
        for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j)
            for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i)
                if (m.getValue(i, j) < 128)
                    return true;
        return false;
    };
    std::vector<int> out(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Starting from the mask's own value means the dilation can raise a pixel but never
            // lower it.
            int v = m.getValue(x, y);
            for (int j = std::max(y - r, 0); j <= std::min(y + r, h - 1); ++j)
                for (int i = std::max(x - r, 0); i <= std::min(x + r, w - 1); ++i)
                    if (boundary(i, j))
                        v = std::max(v, cone(i - x, j - y, r));
            out[size_t(x + y * w)] = v;
        }
    return out;
}

// The seed fixes the mask, since the sequence of std::mt19937 is set by the standard, so a failing
// case can be repeated. Blob values run from 100 to 255 and therefore fall on both sides of the
// 128 threshold.
std::unique_ptr<SxImageAlphaByte> blobs(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    auto m = std::make_unique<SxImageAlphaByte>(w, h);
    for (int k = 0; k < 6; ++k)
    {
        const int x = int(random() % unsigned(w)), y = int(random() % unsigned(h));
        const int rw = int(random() % 5), rh = int(random() % 5);
        m->fillRect(SxFloatRect(float(x), float(y), float(std::min(x + rw, w - 1)), float(std::min(y + rh, h - 1))),
                    std::uint8_t(100 + random() % 156));
    }
    m->setValue(0, 0, 200);
    m->setValue(w - 1, h - 1, 255); // edges and corners take part
    return m;
}

// Ignores all four arguments, so the expected image is one flat value wherever the profile is
// applied.
struct ConstantProfile : SxBevelCallback
{
    explicit ConstantProfile(float v) : value(v) {}
    float map(float, float, float, float) override { return value; }
    float value;
};
} // namespace

TEST(SxAlphaFeathering, ConeValuesAroundOnePixel)
{
    SxImageAlphaByte m(11, 11);
    m.setValue(5, 5, 200);
    featherAlphaEdges(&m, &m, 3, true);
    struct Case
    {
        int dx, dy, value;
    };
    // Offset (0, 0) expects 255 although the mask holds 200: a boundary pixel receives the cone's
    // peak. Offset (4, 0) lies outside the square for R = 3.
    const Case cases[] = {{0, 0, 255}, {1, 0, 212}, {0, -1, 212}, {1, 1, 194}, {2, 0, 127},
                          {3, 0, 42},  {2, 2, 74},  {3, 3, 0},    {4, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m.getValue(5 + c.dx, 5 + c.dy), c.value) << c.dx << "," << c.dy;
}

TEST(SxAlphaFeathering, MatchesTheDilationDefinition)
{
    // One-pixel-wide and one-pixel-high masks exercise the window clipping, and radius 40 exceeds
    // each dimension, so there the window covers the whole image.
    const int sizes[][2] = {{23, 17}, {9, 30}, {1, 7}, {8, 1}, {5, 3}};
    for (const auto& s : sizes)
        for (int r : {1, 2, 3, 6, 40})
        {
            auto m = blobs(s[0], s[1], unsigned(s[0] * 31 + s[1] + r));
            SxImageAlphaByte out(s[0], s[1]);
            featherAlphaEdges(m.get(), &out, r, true);
            ASSERT_EQ(valuesOf(out), referenceFeather(*m, r)) << s[0] << "x" << s[1] << " r " << r;
        }
}

TEST(SxAlphaFeathering, ThresholdRadiusAndFlatMasks)
{
    // 128 counts as inside, 127 as outside.
    SxImageAlphaByte inside(5, 1), outside(5, 1);
    // One step away with R = 2 the cone gives int(255 x (1 - 0.5 / 2)) = 191. With 127 there is no
    // inside pixel, hence no boundary and no halo.
    inside.setValue(2, 0, 128);
    outside.setValue(2, 0, 127);
    featherAlphaEdges(&inside, &inside, 2, true);
    featherAlphaEdges(&outside, &outside, 2, true);
    EXPECT_EQ(inside.getValue(2, 0), 255);
    EXPECT_EQ(inside.getValue(1, 0), 191);
    EXPECT_EQ(outside.getValue(2, 0), 127);
    EXPECT_EQ(outside.getValue(1, 0), 0);

    // Radius 0: a copy, or nothing in place.
    auto m = blobs(8, 8, 1);
    SxImageAlphaByte copy(8, 8);
    featherAlphaEdges(m.get(), &copy, 0, true);
    EXPECT_EQ(valuesOf(copy), valuesOf(*m));

    // No boundary in an all-0 or all-255 mask.
    for (int v : {0, 255})
        for (bool outward : {true, false})
        {
            // The all-255 mask also shows that the image border does not count as outside;
            // otherwise inward feathering would darken the outer pixels.
            SxImageAlphaByte flat(6, 4);
            flat.fill(std::uint8_t(v));
            featherAlphaEdges(&flat, &flat, 3, outward);
            EXPECT_EQ(valuesOf(flat), std::vector<int>(24, v)) << v << outward;
        }
}

TEST(SxAlphaFeathering, InwardShrinksAndLeavesTheSource)
{
    SxImageAlphaByte square(16, 16);
    square.fillRect(SxFloatRect(3, 3, 12, 12), 255);
    const auto before = valuesOf(square);
    SxImageAlphaByte out(16, 16);
    featherAlphaEdges(&square, &out, 3, false);
    EXPECT_EQ(valuesOf(square), before);
    EXPECT_EQ(out.getValue(7, 7), 255);  // the centre
    // The nearest outside pixel is (2, 7), one step away, so 255 - 212 = 43. The next column is
    // two steps away and loses 127.
    EXPECT_EQ(out.getValue(3, 7), 43);   // outermost pixels: 255 - K(1, 0)
    EXPECT_EQ(out.getValue(4, 7), 255 - 127);
    EXPECT_EQ(out.getValue(2, 7), 0);    // outside stays 0
    EXPECT_EQ(out.getValue(0, 0), 0);

    // In place gives the same.
    featherAlphaEdges(&square, &square, 3, false);
    EXPECT_EQ(valuesOf(square), valuesOf(out));
}

TEST(SxAlphaFeathering, ProfilesReshapeEveryValue)
{
    SxImageAlphaByte m(6, 6);
    m.setValue(2, 2, 255);
    ConstantProfile high(2.0f), low(-1.0f), half(0.5f);
    SxImageAlphaByte out(6, 6);
    // Pixels far from the dot change too, so the profile is applied to the whole image and not
    // just the halo. Results beyond 0 to 1 are clamped, and 0.5 gives 127 from 127.5.
    featherAlphaEdges(&m, &out, 2, true, &high);
    EXPECT_EQ(valuesOf(out), std::vector<int>(36, 255));
    featherAlphaEdges(&m, &out, 2, true, &low);
    EXPECT_EQ(valuesOf(out), std::vector<int>(36, 0));
    featherAlphaEdges(&m, &out, 2, true, &half);
    EXPECT_EQ(valuesOf(out), std::vector<int>(36, 127));

    // The base profile returns the level: the same as no profile.
    SxBevelCallback identity;
    SxImageAlphaByte plain(6, 6), viaBase(6, 6);
    featherAlphaEdges(&m, &plain, 2, true);
    featherAlphaEdges(&m, &viaBase, 2, true, &identity);
    EXPECT_EQ(valuesOf(viaBase), valuesOf(plain));
}

TEST(SxAlphaFeathering, EdgeRingsAndGrowth)
{
    SxImageAlphaByte square(16, 16);
    square.fillRect(SxFloatRect(5, 5, 10, 10), 255);
    const auto before = valuesOf(square);

    // Outward ring: the halo outside the mask, 0 inside.
    SxImageAlphaByte halo(16, 16);
    // Column 4 is one step from the square and gets 212; column 1 is four steps away, past the
    // radius of 3.
    alphaEdgeRing(&square, &halo, 3, true);
    EXPECT_EQ(halo.getValue(7, 7), 0);
    EXPECT_EQ(halo.getValue(4, 7), 212);
    EXPECT_EQ(halo.getValue(1, 7), 0);

    // Inward ring: the band inside the edge, 0 outside and deep inside; the
    // separate source comes back unchanged.
    SxImageAlphaByte band(16, 16);
    alphaEdgeRing(&square, &band, 2, false);
    EXPECT_EQ(valuesOf(square), before);
    EXPECT_EQ(band.getValue(5, 7), 191); // outermost inside pixel: K(1, 0) for R = 2
    EXPECT_EQ(band.getValue(4, 7), 0);
    // The square's last column is 10, so (8, 8) is three steps from the nearest outside pixel and
    // the cone for R = 2 has already reached 0.
    EXPECT_EQ(band.getValue(8, 8), 0);
    auto inPlace = std::make_unique<SxImageAlphaByte>(&square);
    alphaEdgeRing(inPlace.get(), inPlace.get(), 2, false);
    EXPECT_EQ(valuesOf(*inPlace), valuesOf(band));

    // Growth turns everything the blur touches into 255.
    SxImageAlphaByte dot(9, 9);
    dot.setValue(4, 4, 255);
    // Radius 1 reaches the diagonal neighbour (3, 3) but not (2, 4), two columns away.
    growAlphaMask(&dot, &dot, 1, nullptr);
    EXPECT_EQ(dot.getValue(3, 3), 255);
    EXPECT_EQ(dot.getValue(2, 4), 0);
}
