#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "filters/SxSeriesEqualizer.h"
#include "filters/SxSeriesEqualizerEngine.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
// The callers' settings: strength 0.5, heAmount 1, termScale 3, smoothing 0, mix 0.45.
void equalizeAsThePaintersDo(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source)
{
    applyLocalHistogramEqualization(destination, source, 0.5f, 1.0f, 3.0f, 0.0f, 0.45f);
}

int equalizerLuma(const SxRgbaPixel& p)
{
    return static_cast<int>(0.212671 * p.red + 0.71516 * p.green + 0.072169 * p.blue);
}

// Grey levels spread over a narrow band (110..140) with soft structure.
SxImageRgbaBytes equalizerDullPicture(int width, int height)
{
    SxImageRgbaBytes image(width, height);
    juce::Random random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto v = static_cast<std::uint8_t>(110 + (x * 13 / width + y * 11 / height) + random.nextInt(8));
            image.setPixel(SxRgbaPixel::fromArgb(255, v, static_cast<std::uint8_t>(v - 5), v), x, y);
        }
    return image;
}

double equalizerLumaSpread(const SxImageRgbaBytes& image)
{
    double sum = 0.0, squares = 0.0;
    const int n = image.getWidth() * image.getHeight();
    for (int i = 0; i < n; ++i)
    {
        const double l = equalizerLuma(image.getData()[i]);
        sum += l;
        squares += l * l;
    }
    return std::sqrt(squares / n - (sum / n) * (sum / n));
}

struct EqualizerThreadCountReset
{
    ~EqualizerThreadCountReset() { sxSetWorkerThreadCount(0); }
};
} // namespace

// The series coefficients: for p = 0, 4 / (pi (2k - 1)); for p = 1,
// 16 (-1)^(k+1) / (pi^2 (2k - 1)^2); for p = 0.5 a fine midpoint sum.
TEST(SxSeriesEqualizer, TermIntegralsOfThePowerLaw)
{
    for (int k = 1; k <= 45; ++k)
    {
        const double odd = 2.0 * k - 1.0;
        EXPECT_NEAR(seriesEqualizerTermIntegral(k, 0.0), 4.0 / (M_PI * odd), 1e-9) << k;
        EXPECT_NEAR(seriesEqualizerTermIntegral(k, 1.0), (k % 2 == 1 ? 16.0 : -16.0) / (M_PI * M_PI * odd * odd), 1e-9)
            << k;
    }
    for (const int k : {1, 2, 7, 30})
    {
        const int steps = 400000;
        double sum = 0.0;
        for (int i = 0; i < steps; ++i)
        {
            const double x = (i + 0.5) / steps;
            sum += std::sqrt(x) * std::sin((k - 0.5) * M_PI * x);
        }
        EXPECT_NEAR(seriesEqualizerTermIntegral(k, 0.5), std::pow(2.0, 1.5) * sum / steps, 1e-6) << k;
    }
}

// termScale 3 gives 45 terms; the highest ones, whose coefficients add up to
// less than the tolerance, are dropped (none with a tolerance of 0). The
// window grows with the picture and shrinks to fit a narrow or low one.
TEST(SxSeriesEqualizer, SettingsTermsAndWindow)
{
    SxSeriesEqualizerSettings s = makeSeriesEqualizerSettings(4000, 3000, 0.5f, 1.0f, 3.0f, 0.0f, 0.45f);
    EXPECT_EQ(s.termCount, 45);
    EXPECT_EQ(s.halfWidth, 117); // (0.5 x 100 + 10) x 4000 / 1024 = 234.4
    EXPECT_EQ(s.halfHeight, 117);
    const int K = countSeriesEqualizerActiveTerms(s);
    EXPECT_LT(K, 45);
    EXPECT_GT(K, 30);
    double dropped = 0.0;
    for (int k = K + 1; k <= 45; ++k)
        dropped += std::fabs(s.coefficients[size_t(k)]);
    EXPECT_LT(dropped, 0.0025);
    EXPECT_GE(dropped + std::fabs(s.coefficients[size_t(K)]), 0.0025);
    // Full equalisation with no pass-through keeps the p = 0 series, windowed.
    EXPECT_NEAR(s.coefficients[1], (4.0 / M_PI - 0.55 * 16.0 / M_PI / M_PI) * (0.54 + 0.46 * std::cos(M_PI / 90.0)),
                1e-6);

    s.tolerance = 0.0;
    EXPECT_EQ(countSeriesEqualizerActiveTerms(s), 45);

    const struct
    {
        int width, height, halfWidth, halfHeight;
    } windows[] = {{1024, 768, 30, 30}, {3, 200, 0, 1}, {300, 2, 8, 0}, {1, 1, 0, 0}, {20, 8, 0, 0}};
    for (const auto& w : windows)
    {
        const auto settings = makeSeriesEqualizerSettings(w.width, w.height, 0.5f, 1.0f, 3.0f, 0.0f, 0.45f);
        EXPECT_EQ(settings.halfWidth, w.halfWidth) << w.width << "x" << w.height;
        EXPECT_EQ(settings.halfHeight, w.halfHeight) << w.width << "x" << w.height;
    }
}

// A uniform grey picture: every window holds one level, the two fields of
// each term cancel, and what is left is the pass-through image
// t (L - 127.5) + 127.5: middle grey with mix 1, whatever the level. Windows
// that had to shrink (thin pictures) and one-pixel windows behave alike.
TEST(SxSeriesEqualizer, UniformGreyKeepsThePassThroughLevel)
{
    struct Case
    {
        int level;
        float mix;
    };
    const Case cases[] = {{20, 1.0f}, {128, 1.0f}, {230, 1.0f}, {200, 0.45f}, {60, 0.45f}};
    const int sizes[][2] = {{64, 48}, {3, 200}, {300, 2}, {1, 1}};
    for (const auto& size : sizes)
        for (const auto& c : cases)
        {
            const auto level = static_cast<std::uint8_t>(c.level);
            auto image = filledImage(size[0], size[1], SxRgbaPixel::fromArgb(255, level, level, level));
            applyLocalHistogramEqualization(*image, *image, 0.5f, 1.0f, 3.0f, 0.0f, c.mix);
            const double expected = (1.0 - c.mix) * (c.level - 127.5) + 127.5;
            for (int y = 0; y < size[1]; ++y)
                for (int x = 0; x < size[0]; ++x)
                {
                    const SxRgbaPixel p = image->getPixel(x, y);
                    ASSERT_NEAR(p.red, expected, 1.5) << size[0] << "x" << size[1] << " level " << c.level;
                    ASSERT_EQ(p.red, p.green);
                    ASSERT_EQ(p.red, p.blue);
                }
        }
}

// The colour is rebuilt around the new level. On a small picture (one-pixel
// windows: the pass-through image alone) with mix 0.5 the level becomes
// L / 2 + 63.75: a light colour is darkened by scaling (its channels by e / w),
// a dark saturated red rises through the gamut limit (red stays full, the
// others come up to reach the level), and grey and near-black pixels come out
// grey.
TEST(SxSeriesEqualizer, ColourIsRebuiltAroundTheNewLevel)
{
    struct Case
    {
        SxRgbaPixel in;
        SxRgbaPixel expected;
        int tolerance;
    };
    const Case cases[] = {
        {SxRgbaPixel::fromArgb(255, 220, 200, 150), SxRgbaPixel::fromArgb(255, 177, 163, 119), 2},
        {SxRgbaPixel::fromArgb(255, 90, 90, 90), SxRgbaPixel::fromArgb(255, 108, 108, 108), 1},
        {SxRgbaPixel::fromArgb(255, 4, 1, 13), SxRgbaPixel::fromArgb(255, 64, 64, 64), 1},
    };
    for (const auto& c : cases)
    {
        auto image = filledImage(8, 8, c.in);
        applyLocalHistogramEqualization(*image, *image, 0.5f, 1.0f, 3.0f, 0.0f, 0.5f);
        EXPECT_TRUE(nearColour(image->getPixel(3, 4), c.expected, c.tolerance));
    }

    auto red = filledImage(8, 8, SxRgbaPixel::fromArgb(255, 255, 0, 0));
    applyLocalHistogramEqualization(*red, *red, 0.5f, 1.0f, 3.0f, 0.0f, 0.5f);
    const SxRgbaPixel raised = red->getPixel(2, 2);
    EXPECT_GE(raised.red, 253);
    EXPECT_GT(raised.green, 10);
    EXPECT_NEAR(equalizerLuma(raised), 90, 6);
}

// On a dull picture the local equalisation spreads the levels out; the
// destination may be the source, and its alpha never changes.
TEST(SxSeriesEqualizer, RaisesLocalContrastAndKeepsTheDestinationAlpha)
{
    const SxImageRgbaBytes source = equalizerDullPicture(160, 120);
    SxImageRgbaBytes separate(160, 120);
    for (int i = 0; i < 160 * 120; ++i)
        separate.getData()[i].alpha = static_cast<std::uint8_t>(i * 7);
    equalizeAsThePaintersDo(separate, source);
    EXPECT_GT(equalizerLumaSpread(separate), 2.0 * equalizerLumaSpread(source));
    for (int i = 0; i < 160 * 120; ++i)
        ASSERT_EQ(separate.getData()[i].alpha, static_cast<std::uint8_t>(i * 7));

    SxImageRgbaBytes inPlace(&source);
    equalizeAsThePaintersDo(inPlace, inPlace);
    for (int i = 0; i < 160 * 120; ++i)
    {
        SxRgbaPixel expected = separate.getData()[i];
        expected.alpha = 255;
        ASSERT_EQ(inPlace.getData()[i], expected) << i;
    }
}

// The row and column passes are spread over the worker threads: the bytes
// are those of one thread.
TEST(SxSeriesEqualizer, SameBytesOnOneThreadAndMany)
{
    const EqualizerThreadCountReset reset;
    const SxImageRgbaBytes source = makeOpaqueRandomImage(600, 450, 21);
    SxImageRgbaBytes one(600, 450), many(600, 450);
    sxSetWorkerThreadCount(1);
    equalizeAsThePaintersDo(one, source);
    sxSetWorkerThreadCount(0);
    ASSERT_GT(sxGetWorkerThreadCount(), 1);
    equalizeAsThePaintersDo(many, source);
    EXPECT_TRUE(sameBytes(one, many));
    EXPECT_FALSE(sameBytes(one, source));
}
