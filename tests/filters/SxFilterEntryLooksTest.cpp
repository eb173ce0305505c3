// The looks of filter entries at their defaults, each pinned by the property
// a person sees in it: hatching shades, crisp shadows fall from gentle slopes
// too, SEEDS superpixels stay compact on a smooth gradient, and the wet fill
// leaves no paper paler than the picture's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <juce_core/juce_core.h>

#include "filters/SxFilterRegistry.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/gpu/GpuTestSupport.h"

namespace
{
SxFilterImage runEntry(const char* name, const SxFilterImage& picture)
{
    const SxFilterEntry* entry = findFilter(name);
    EXPECT_NE(entry, nullptr) << name;
    if (entry == nullptr)
        return {};
    return entry->runOn(picture, entry->defaults());
}

int greyOf(SxRgbaPixel p)
{
    return (p.red + p.green + p.blue) / 3;
}

SxFilterImage pictureOf(int width, int height, const std::function<SxRgbaPixel(int, int)>& colourAt)
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.colour->setPixel(colourAt(x, y), x, y);
    return picture;
}

SxRgbaPixel grey(int v)
{
    const auto b = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    return SxRgbaPixel::fromArgb(255, b, b, b);
}
} // namespace

// A grey ramp from black (left) to white, 1200 pixels wide: the hatching's
// strokes take the ramp's colour, so eight bands across it must come out
// lighter from left to right, and the darkest band clearly darker than
// paper. The pencil at that size is 2.3 pixels at 1024; drawn at that
// fractional width its dab peaked at a few percent and the strokes nearly
// vanished, and at the old density the darkest band stayed within 15 levels
// of white.
TEST(SxFilterEntryLooks, HatchingShadesDarkerTonesDarker)
{
    const int width = 1200, height = 240, bands = 8;
    const SxFilterImage ramp = pictureOf(width, height, [&](int x, int) { return grey(x * 255 / (width - 1)); });
    for (const char* name : {"pattern-strokes", "pencil-sketch-strokes"})
    {
        SCOPED_TRACE(name);
        const SxFilterImage out = runEntry(name, ramp);
        ASSERT_NE(out.colour, nullptr);
        std::vector<double> means;
        const int bandWidth = width / bands;
        for (int b = 0; b < bands; ++b)
        {
            long sum = 0;
            for (int y = 0; y < height; ++y)
                for (int x = b * bandWidth; x < (b + 1) * bandWidth; ++x)
                    sum += greyOf(out.colour->getPixel(x, y));
            means.push_back(static_cast<double>(sum) / (bandWidth * height));
        }
        for (int b = 1; b < bands; ++b)
            EXPECT_GT(means[static_cast<size_t>(b)], means[static_cast<size_t>(b - 1)]) << "band " << b;
        EXPECT_LT(means.front(), 255.0 - 40.0);
        EXPECT_GT(means.back(), 240.0);
    }
}

// A disc of grey 118 on grey 70, its rim a gentle 8-pixel ramp, on a
// 512-pixel picture: the shadow it casts darkens a band just outside the
// disc, and nothing far from it; a flat picture gets no shadow. Both greys
// lie within one of the four flat levels the entries once cut the grey into,
// so the disc then cast nothing at all.
TEST(SxFilterEntryLooks, CrispShadowsFallFromGentleSlopes)
{
    const int size = 512;
    const float cx = 256.0f, cy = 256.0f, radius = 80.0f, ramp = 8.0f;
    const auto distance = [&](int x, int y) { return std::hypot(x - cx, y - cy); };
    const SxFilterImage bump = pictureOf(size, size, [&](int x, int y) {
        const float t = std::clamp((radius - distance(x, y)) / ramp, 0.0f, 1.0f);
        return grey(static_cast<int>(std::lround(70.0f + 48.0f * t)));
    });
    const SxFilterImage flat = pictureOf(size, size, [](int, int) { return grey(70); });
    for (const char* name : {"shadow-paper", "shadow-paper-dual"})
    {
        SCOPED_TRACE(name);
        const SxFilterImage onFlat = runEntry(name, flat);
        ASSERT_NE(onFlat.colour, nullptr);
        EXPECT_TRUE(sameBytes(*onFlat.colour, *flat.colour));

        const SxFilterImage out = runEntry(name, bump);
        ASSERT_NE(out.colour, nullptr);
        int nearDisc = 0, farAway = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const bool darkened =
                    greyOf(out.colour->getPixel(x, y)) < greyOf(bump.colour->getPixel(x, y)) - 10;
                const float d = distance(x, y);
                nearDisc += darkened && d > radius && d < radius + 30.0f;
                farAway += darkened && d > radius + 60.0f;
            }
        EXPECT_GT(nearDisc, 150);
        // The dual entry's second plane, crease grooves, casts shadows of its
        // own across the picture.
        if (juce::String(name) == "shadow-paper")
        {
            EXPECT_EQ(farAway, 0);
        }
    }
}

// A smooth 600 x 400 gradient, about 400 superpixels: with the block move
// threshold at 0 eleven of them ran more than a third of the picture's height
// along the colour bins' borders and the borders were 23273 pixels long (a
// regular grid has about 19000); now at most a few run tall, along the bins'
// borders, and the borders are shorter.
TEST(SxFilterEntryLooks, SeedsStayCompactOnASmoothGradient)
{
    const int width = 600, height = 400;
    const SxFilterImage gradient = pictureOf(width, height, [&](int x, int) {
        const float t = static_cast<float>(x) / (width - 1);
        const auto mix = [&](float a, float b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
        return SxRgbaPixel::fromArgb(255, mix(224, 32), mix(192, 32), mix(64, 128));
    });
    const SxFilterImage out = runEntry("seeds-random-colours", gradient);
    ASSERT_NE(out.colour, nullptr);
    // Each superpixel has its own random colour: its rows span per colour.
    std::map<std::uint32_t, std::pair<int, int>> rows;
    int borders = 0;
    const auto word = [&](int x, int y) { return out.colour->getPixel(x, y).toWord(); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto [it, added] = rows.try_emplace(word(x, y), y, y);
            it->second.second = y;
            borders += (x + 1 < width && word(x + 1, y) != word(x, y)) || (y + 1 < height && word(x, y + 1) != word(x, y));
        }
    int tall = 0;
    for (const auto& [colour, span] : rows)
        tall += span.second - span.first > height / 3;
    EXPECT_GT(rows.size(), 300u);
    EXPECT_LE(tall, 6);
    EXPECT_LT(borders, 22300);
}

using SxFilterEntryLooksOnGpu = GpuTest;

// A noisy olive gradient splits into many speckled colour regions, which the
// roughening shrinks apart: the wash must still cover the paper between them,
// so next to no pixel comes out paler than the picture's palest colour. The
// gaps used to take a thin glaze over white, and nearly every pixel here was
// paler; a few percent remain where the wet passes, whose steps are a
// fraction of a pixel at this size, run paper white into paint laid beside
// paper that a later colour covers.
TEST_F(SxFilterEntryLooksOnGpu, WetFillLeavesNoPalePaper)
{
    juce::Random random(7);
    const int width = 200, height = 100;
    const SxFilterImage picture = pictureOf(width, height, [&](int x, int) {
        const float t = static_cast<float>(x) / (width - 1);
        const auto channel = [&](float from, float to) {
            return static_cast<std::uint8_t>(
                std::clamp(static_cast<int>(from + (to - from) * t) + random.nextInt(61) - 30, 0, 255));
        };
        return SxRgbaPixel::fromArgb(255, channel(60, 140), channel(90, 120), channel(40, 70));
    });
    int palest = 0;
    for (int i = 0; i < width * height; ++i)
        palest = std::max(palest, greyOf(picture.colour->getData()[i]));
    const SxFilterImage out = runEntry("watercolour-wet-fill-gpu", picture);
    ASSERT_NE(out.colour, nullptr);
    int pale = 0;
    for (int i = 0; i < width * height; ++i)
        pale += greyOf(out.colour->getData()[i]) > palest + 20;
    EXPECT_LT(pale, width * height / 20) << "palest input grey " << palest;
}
