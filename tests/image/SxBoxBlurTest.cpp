#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "image/SxBoxBlur.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxUShortPlane.h"
#include "tests/support/ImageComparison.h"

namespace
{
std::unique_ptr<SxImageAlphaByte> randomMask(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    auto m = std::make_unique<SxImageAlphaByte>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m->setValue(x, y, std::uint8_t(random() & 255));
    return m;
}

// The mean of the (2R + 1)-square window cut to the image, truncated: the
// definition the running sums must reproduce.
int windowMean(const SxImageAlphaByte& m, int x, int y, int r)
{
    long sum = 0, count = 0;
    for (int j = std::max(y - r, 0); j <= std::min(y + r, m.getHeight() - 1); ++j)
        for (int i = std::max(x - r, 0); i <= std::min(x + r, m.getWidth() - 1); ++i)
        {
            sum += m.getValue(i, j);
            ++count;
        }
    return int(float(sum) / float(count));
}

} // namespace

TEST(SxBoxBlur, AlphaBlurMatchesTheWindowMeans)
{
    struct Case
    {
        int w, h;
        float radius;
        int r;
    };
    const Case cases[] = {{13, 9, 1.0f, 1}, {13, 9, 1.49f, 1}, {13, 9, 1.5f, 2}, {7, 17, 3.2f, 3},
                          {5, 4, 40.0f, 40}, {1, 6, 2.0f, 2},
                          // Tall enough for row bands of their own, each
                          // priming its window sums at its seam.
                          {30, 4500, 9.0f, 9}};
    for (const auto& c : cases)
    {
        auto source = randomMask(c.w, c.h, unsigned(c.w * 100 + c.h));
        SxImageAlphaByte out(c.w, c.h);
        boxBlurAlpha(source.get(), &out, c.radius);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(out.getValue(x, y), windowMean(*source, x, y, c.r))
                    << c.w << "x" << c.h << " r " << c.radius << " at " << x << "," << y;

        // In place gives the same values.
        auto inPlace = std::make_unique<SxImageAlphaByte>(source.get());
        boxBlurAlpha(inPlace.get(), inPlace.get(), c.radius);
        EXPECT_EQ(valuesOf(*inPlace), valuesOf(out));
    }
}

TEST(SxBoxBlur, WorkedWindowsAndSmallRadii)
{
    SxImageAlphaByte row(3, 1);
    row.setValue(2, 0, 255);
    boxBlurAlpha(&row, &row, 1.0f);
    EXPECT_EQ(valuesOf(row), (std::vector<int>{0, 85, 127}));

    // The colour blur averages every byte the same way.
    SxImageRgbaBytes colour(3, 1);
    colour.setPixel(SxRgbaPixel{255, 255, 0, 30}, 2, 0);
    SxImageRgbaBytes blurred(3, 1);
    colour.boxBlur(&blurred, 1.0f);
    EXPECT_EQ(blurred.getPixel(1, 0), (SxRgbaPixel{85, 85, 0, 10}));
    EXPECT_EQ(blurred.getPixel(2, 0), (SxRgbaPixel{127, 127, 0, 15}));

    // Below radius 1: a copy into another image, nothing in place.
    auto source = randomMask(6, 5, 7);
    SxImageAlphaByte copy(6, 5);
    boxBlurAlpha(source.get(), &copy, 0.99f);
    EXPECT_EQ(valuesOf(copy), valuesOf(*source));
    auto before = valuesOf(*source);
    boxBlurAlpha(source.get(), source.get(), 0.5f);
    EXPECT_EQ(valuesOf(*source), before);

    // A 1 x 1 image keeps its value at any radius.
    SxImageAlphaByte one(1, 1);
    one.setValue(0, 0, 77);
    boxBlurAlpha(&one, &one, 25.0f);
    EXPECT_EQ(one.getValue(0, 0), 77);
}

TEST(SxBoxBlur, ClipRectangleAndDifferentSizes)
{
    auto source = randomMask(12, 10, 3);
    SxImageAlphaByte out(12, 10);
    out.fill(1);
    const SxFloatRect clip(3, 2, 7.9f, 5);
    boxBlurAlpha(source.get(), &out, 2.0f, &clip);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const bool inside = x >= 3 && x <= 7 && y >= 2 && y <= 5;
            // Values inside use windows reaching outside the rectangle.
            EXPECT_EQ(out.getValue(x, y), inside ? windowMean(*source, x, y, 2) : 1) << x << "," << y;
        }

    // A smaller destination receives the blur of the common area only; a
    // larger one keeps its values outside it.
    SxImageAlphaByte small(5, 4), large(14, 12);
    large.fill(9);
    boxBlurAlpha(source.get(), &small, 1.0f);
    boxBlurAlpha(source.get(), &large, 1.0f);
    SxImageAlphaByte common(5, 4);
    common.copyPixelsFrom(source.get());
    EXPECT_EQ(small.getValue(4, 3), windowMean(common, 4, 3, 1));
    EXPECT_EQ(large.getValue(11, 9), windowMean(*source, 11, 9, 1));
    EXPECT_EQ(large.getValue(12, 9), 9);
    EXPECT_EQ(large.getValue(0, 11), 9);
}

TEST(SxBoxBlur, PlanesAndAlphaWeightedColour)
{
    SxFloatPlane plane(3, 1);
    plane.setValue(2, 0, 3.0f);
    SxFloatPlane copy(plane);
    EXPECT_TRUE(copy.ownsData);
    boxBlurFloatPlane(&copy, &copy, 0.2f); // every radius blurs: R = 1
    EXPECT_FLOAT_EQ(plane.getValue(2, 0), 3.0f); // the copy's values are its own
    EXPECT_FLOAT_EQ(copy.getValue(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(copy.getValue(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(copy.getValue(2, 0), 1.5f);
    EXPECT_FLOAT_EQ(plane.getValue(2, 0), 3.0f);

    SxImageAlphaByte ends(2, 1);
    ends.setValue(1, 0, 255);
    SxUShortPlane wide(ends);
    EXPECT_EQ(wide.getValue(0, 0), 255);
    EXPECT_EQ(wide.getValue(1, 0), 65535);
    boxBlurUShortPlane(&wide, &wide, 1.0f);
    EXPECT_EQ(wide.getValue(0, 0), (255 + 65535) / 2);

    // One opaque red pixel among transparent ones: full red, falling alpha;
    // windows with no opaque pixel stay transparent black.
    SxImageRgbaBytes sparse(5, 1);
    sparse.setPixel(SxRgbaPixel{255, 255, 0, 0}, 0, 0);
    sparse.setPixel(SxRgbaPixel{0, 0, 255, 0}, 1, 0); // a transparent colour adds none
    SxImageRgbaBytes weighted(5, 1);
    sparse.boxBlurAlphaWeighted(&weighted, 1.0f);
    EXPECT_EQ(weighted.getPixel(0, 0), (SxRgbaPixel{127, 255, 0, 0}));
    EXPECT_EQ(weighted.getPixel(1, 0), (SxRgbaPixel{85, 255, 0, 0}));
    EXPECT_EQ(weighted.getPixel(2, 0), (SxRgbaPixel{0, 0, 0, 0}));
}

TEST(SxBoxBlur, FractionalAndContinuousRadii)
{
    auto source = randomMask(16, 12, 11);
    auto box = [&](float r) {
        SxImageAlphaByte out(16, 12);
        boxBlurAlpha(source.get(), &out, r);
        return out.getData() ? valuesOf(out) : std::vector<int>{};
    };
    auto fractional = [&](float r) {
        auto out = std::make_unique<SxImageAlphaByte>(source.get());
        blurAlphaFractional(out.get(), out.get(), r);
        return valuesOf(*out);
    };
    // Two results mixed by f the way masks mix (tested with the masks).
    auto mixed = [](const std::vector<int>& a, const std::vector<int>& b, float f) {
        SxImageAlphaByte lower(16, 12), upper(16, 12);
        for (size_t i = 0; i < a.size(); ++i)
        {
            lower.getData()[i] = std::uint8_t(a[i]);
            upper.getData()[i] = std::uint8_t(b[i]);
        }
        lower.mixWith(upper, f);
        return valuesOf(lower);
    };
    auto twoPasses = [&](float r) {
        SxImageAlphaByte once(16, 12), twice(16, 12);
        boxBlurAlpha(source.get(), &once, r * 0.5f);
        boxBlurAlpha(&once, &twice, r * 0.5f);
        return valuesOf(twice);
    };

    EXPECT_EQ(fractional(2.0f), box(2.0f));
    EXPECT_EQ(fractional(2.25f), mixed(box(2.0f), box(3.0f), 0.25f));
    EXPECT_EQ(fractional(0.3f), mixed(valuesOf(*source), box(1.0f), 0.3f));
    for (float r : {3.0f, 4.0f, 5.0f})
        EXPECT_EQ(fractional(r), twoPasses(r)) << r;

    // Continuous: the same scheme one level up, so 3.5 lies between 3 and 4.
    auto continuous = std::make_unique<SxImageAlphaByte>(source.get());
    blurAlphaContinuous(continuous.get(), continuous.get(), 3.5f);
    EXPECT_EQ(valuesOf(*continuous), mixed(fractional(3.0f), fractional(4.0f), 0.5f));

    // The colour forms follow the alpha forms channel by channel.
    SxImageRgbaBytes colour(16, 12);
    colour.copyFromAlpha(source.get());
    blurRgbaFractional(&colour, &colour, 2.0f);
    const auto expected = box(2.0f);
    EXPECT_EQ(colour.getPixel(5, 5).red, expected[5 + 5 * 16]);
    EXPECT_EQ(colour.getPixel(5, 5).alpha, 255);
    SxImageRgbaBytes copyTarget(16, 12);
    blurRgbaContinuous(&colour, &copyTarget, 0.0f);
    EXPECT_TRUE(copyTarget.equals(colour));

    std::unique_ptr<SxImageAlphaByte> cloned(cloneAlphaImage(source.get()));
    EXPECT_EQ(valuesOf(*cloned), valuesOf(*source));
}
