#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "filters/SxPatternStrokes.h"
#include "filters/SxPencilBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// An opaque picture with a tone ramp across and some colour down.
std::unique_ptr<SxImageRgbaBytes> patternPicture(int w, int h)
{
    auto image = std::make_unique<SxImageRgbaBytes>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(SxRgbaPixel{255, static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 2),
                                        static_cast<std::uint8_t>(255 - x * 255 / w)},
                            x, y);
    return image;
}

struct PatternRun
{
    int pattern = 0;
    int count = 60;
    float length = 20.0f;
    float randomness = 0.5f;
    const SxImageAlphaByte* mask = nullptr;
    bool useMaskOpacity = false;
};

SxStrokeList runPattern(const SxImageRgbaBytes& image, const PatternRun& run, SxBrush& brush)
{
    SxStrokeList out;
    generatePatternStrokes(image, run.mask, run.pattern, run.count, 5, run.length, run.randomness, 3.0f, 45.0f,
                           brush, out, 360.0f, run.useMaskOpacity, true, SxRgbaPixel{255, 255, 255, 255});
    return out;
}

float endToEnd(const SxStroke& stroke)
{
    return std::hypot(stroke.line.back().x - stroke.line.front().x, stroke.line.back().y - stroke.line.front().y);
}
} // namespace

// Every pattern repeats exactly for the same arguments; other patterns give
// nothing and still clear the list. The brush takes the stroke width.
TEST(SxPatternStrokes, PatternsRepeatAndUnknownPatternsGiveNothing)
{
    const auto image = patternPicture(120, 80);
    for (const int pattern : {0, 1, 7, 9})
    {
        SxPencilBrush brush(1.0f, 0.5f, 0.5f);
        const SxStrokeList first = runPattern(*image, {pattern}, brush);
        const SxStrokeList second = runPattern(*image, {pattern}, brush);
        ASSERT_GT(first.size(), 20u) << pattern;
        ASSERT_EQ(first.size(), second.size()) << pattern;
        for (std::size_t i = 0; i < first.size(); ++i)
        {
            ASSERT_EQ(first[i].line.size(), second[i].line.size()) << pattern;
            for (std::size_t j = 0; j < first[i].line.size(); ++j)
            {
                EXPECT_EQ(first[i].line[j].x, second[i].line[j].x) << pattern;
                EXPECT_EQ(first[i].line[j].y, second[i].line[j].y) << pattern;
            }
            EXPECT_EQ(first[i].colour, second[i].colour) << pattern;
            EXPECT_EQ(first[i].getDiameter(), 3.0f);
        }
        EXPECT_EQ(brush.getSize(), 3.0f) << pattern;
        EXPECT_EQ(brush.getScaledDab(1.0f, 1.0f)->getWidth(), 3) << pattern;
    }

    for (const int pattern : {-1, 2, 8, 10})
    {
        SxPencilBrush brush(1.0f, 0.5f, 0.5f);
        SxStrokeList out(3);
        generatePatternStrokes(*image, nullptr, pattern, 60, 5, 20.0f, 0.5f, 3.0f, 0.0f, brush, out, 360.0f, false,
                               true, SxRgbaPixel{255, 255, 255, 255});
        EXPECT_TRUE(out.empty()) << pattern;
    }
}

// With randomness 0 the lengths still vary between 0.8 and 1.0 times length:
// straight strokes end to end, the arch (anchors 69 apart) and the squiggle
// (anchors 50 apart, drawn at 0.75) at length / 70 of their size.
TEST(SxPatternStrokes, LengthsAtRandomnessZero)
{
    const auto image = patternPicture(160, 120);
    struct Case
    {
        int pattern;
        float fullLength;
    };
    for (const Case c : {Case{0, 35.0f}, Case{1, 35.0f}, Case{9, 69.0f / 2.0f}, Case{7, 37.5f / 2.0f}})
    {
        SxPencilBrush brush(3.0f, 1.0f, 1.0f);
        const SxStrokeList strokes = runPattern(*image, {c.pattern, 80, 35.0f, 0.0f}, brush);
        ASSERT_FALSE(strokes.empty()) << c.pattern;
        float shortest = 1e9f, longest = 0.0f;
        for (const SxStroke& stroke : strokes)
        {
            shortest = std::min(shortest, endToEnd(stroke));
            longest = std::max(longest, endToEnd(stroke));
        }
        EXPECT_GE(shortest, 0.8f * c.fullLength - 0.05f) << c.pattern;
        EXPECT_LE(longest, c.fullLength + 0.05f) << c.pattern;
        EXPECT_LT(shortest, 0.9f * c.fullLength) << c.pattern;
        EXPECT_GT(longest, 0.9f * c.fullLength) << c.pattern;
    }
}

// Mask values gate the straight patterns (above 10 kept) and give the
// opacity. A mask smaller than the image, or a hatch midpoint beyond it, reads
// the mask's nearest edge pixel.
TEST(SxPatternStrokes, MaskGatesAndGivesOpacity)
{
    const auto image = patternPicture(90, 60);
    struct Case
    {
        int pattern;
        int maskWidth, maskHeight;
        std::uint8_t value;
        bool kept;
    };
    const Case cases[] = {{0, 90, 60, 11, true}, {1, 90, 60, 11, true}, {0, 90, 60, 10, false},
                          {1, 90, 60, 10, false}, {0, 20, 10, 200, true}, {1, 20, 10, 200, true}};
    for (const Case& c : cases)
    {
        SxImageAlphaByte mask(c.maskWidth, c.maskHeight);
        std::fill(mask.getData(), mask.getData() + c.maskWidth * c.maskHeight, c.value);
        SxPencilBrush brush(3.0f, 1.0f, 1.0f);
        PatternRun run{c.pattern, 50, 30.0f, 0.5f, &mask, true};
        const SxStrokeList strokes = runPattern(*image, run, brush);
        if (!c.kept)
        {
            EXPECT_TRUE(strokes.empty()) << c.pattern << " " << int(c.value);
            continue;
        }
        ASSERT_GT(strokes.size(), 10u) << c.pattern;
        for (const SxStroke& stroke : strokes)
            EXPECT_FLOAT_EQ(stroke.getOpacity(), static_cast<float>(c.value) / 255.0f);
        EXPECT_FLOAT_EQ(brush.getOpacity(), static_cast<float>(c.value) / 255.0f);
    }
}

// A length far beyond the image is refused rather than walked for ever.
TEST(SxPatternStrokes, HugeLengthsGiveNothing)
{
    const auto image = patternPicture(40, 30);
    SxPencilBrush brush(3.0f, 1.0f, 1.0f);
    for (const int pattern : {0, 7})
        EXPECT_TRUE(runPattern(*image, {pattern, 50, 1.0e30f, 0.5f}, brush).empty()) << pattern;
}
