/*
 * Checks brightness, contrast and gamma on RGBA and alpha images, on single pixels and bytes, and
 * on normalised floats. The RGBA table tests read a 16 x 16 ramp whose pixel i sits at (i % 16, i
 * / 16) with red equal to i, so a coordinate stands for an input value. The free function and the
 * image member of the same name follow different brightness and alpha rules, so expected values
 * depend on which one is called.
 */
#include <gtest/gtest.h>

#include <thread>

#include "image/SxBrightnessContrast.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Channels are given as alpha, red, green, blue. For example i = 100 lands at (4, 6) as {155, 100,
// 50, 155}, the input behind the brightness figures below.
SxImageRgbaBytes ramp()
{
    SxImageRgbaBytes image(16, 16);
    for (int i = 0; i < 256; ++i)
        image.setPixel(SxRgbaPixel{ (std::uint8_t) (255 - i), (std::uint8_t) i, (std::uint8_t) (i / 2),
                                    (std::uint8_t) (255 - i) },
                       i % 16, i / 16);
    return image;
}
} // namespace

TEST(SxBrightnessContrast, ZeroBrightnessAndContrastLeaveImagesUnchanged)
{
    const SxImageRgbaBytes source = ramp();
    // viaMember starts as a copy because the member keeps the destination's alpha, so a blank
    // image would fail the comparison. viaFree can start blank, since the free form writes alpha
    // too.
    SxImageRgbaBytes viaFree(16, 16), viaMember(source);
    adjustBrightnessContrast(&viaFree, &source, 0.0f, 0.0f, nullptr);
    viaMember.adjustBrightnessContrast(&source, 0.0f, 0.0f, nullptr);
    EXPECT_TRUE(viaFree.equals(source));
    EXPECT_TRUE(viaMember.equals(source));

    SxImageAlphaByte grey(16, 16), out(16, 16);
    for (int i = 0; i < 256; ++i)
        grey.setValue(i % 16, i / 16, (std::uint8_t) i);
    out.applyContrastCurve(&grey, 0.0f, 0.0f);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(out.getValue(i % 16, i / 16), i);

    SxImageRgbaBytes gamma(source);
    gamma.applyGamma(1.0f);
    EXPECT_TRUE(gamma.equals(source));
}

TEST(SxBrightnessContrast, BrightnessTables)
{
    const SxImageRgbaBytes source = ramp();
    SxImageRgbaBytes d(16, 16);
    // The free form moves every value by 100 x b before clamping; alpha is P's.
    adjustBrightnessContrast(&d, &source, -0.5f, 0.0f, nullptr);
    EXPECT_EQ(d.getPixel(4, 6), (SxRgbaPixel{ 155, 50, 0, 105 }));   // i = 100
    adjustBrightnessContrast(&d, &source, 0.5f, 0.0f, nullptr);
    EXPECT_EQ(d.getPixel(4, 6), (SxRgbaPixel{ 155, 150, 100, 205 }));

    // The member scales toward 0 or 255 and leaves the destination's alpha.
    SxImageRgbaBytes m(16, 16);
    m.adjustBrightnessContrast(&source, -0.5f, 0.0f, nullptr);
    // Halving gives 50, 25 and 77 (77.5 truncated); alpha is still the 0 of the new image.
    EXPECT_EQ(m.getPixel(4, 6), (SxRgbaPixel{ 0, 50, 25, 77 }));
    // Brightness 0.5 takes 100 halfway toward 255: 177.5, truncated.
    adjustImageBrightnessContrast(&d, &source, 0.5f, 0.0f, nullptr);
    EXPECT_EQ(d.getPixel(4, 6).red, 177);
}

TEST(SxBrightnessContrast, ContrastBendsAroundTheMiddle)
{
    const SxImageRgbaBytes source = ramp();
    SxImageRgbaBytes up(16, 16), down(16, 16);
    adjustBrightnessContrast(&up, &source, 0.0f, 0.5f, nullptr);
    adjustBrightnessContrast(&down, &source, 0.0f, -0.5f, nullptr);
    // i = 40 (dark) and i = 215 (light).
    EXPECT_LT(up.getPixel(8, 2).red, 40);
    EXPECT_GT(up.getPixel(7, 13).red, 215);
    EXPECT_GT(down.getPixel(8, 2).red, 40);
    EXPECT_LT(down.getPixel(7, 13).red, 215);
    // Contrast 1 is limited to 0.99 instead of dividing by zero.
    SxImageRgbaBytes hard(16, 16);
    adjustBrightnessContrast(&hard, &source, 0.0f, 1.0f, nullptr);
    EXPECT_EQ(hard.getPixel(8, 2).red, 0);
    EXPECT_EQ(hard.getPixel(7, 13).red, 255);
}

TEST(SxBrightnessContrast, PixelFormRunsItsCurveAtZeroContrast)
{
    std::uint8_t values[256];
    for (int v = 0; v < 256; ++v)
    {
        SxRgbaPixel p{ 7, (std::uint8_t) v, (std::uint8_t) v, (std::uint8_t) v };
        p.adjustBrightnessContrast(0.0f, 0.0f);
        EXPECT_EQ(p.alpha, 7);
        // The curve is evaluated even at zero settings, so a value may come back one level off.
        // The ends, 0 and 255, must be exact and are checked after the loop.
        EXPECT_NEAR(p.red, v, 1);
        values[v] = p.red;
        std::uint8_t b = (std::uint8_t) v;
        adjustBrightnessContrastByte(b, 0.0f, 0.0f);
        EXPECT_EQ(b, p.red);
    }
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[255], 255);
}

TEST(SxBrightnessContrast, PixelTablesDoNotLeakBetweenThreads)
{
    auto run = [](float b, float c) {
        std::vector<int> out;
        for (int round = 0; round < 200; ++round)
            for (int v = 0; v < 256; v += 15)
            {
                SxRgbaPixel p{ 255, (std::uint8_t) v, 0, 0 };
                p.adjustBrightnessContrast(b, c);
                out.push_back(p.red);
            }
        return out;
    };
    // The reference results are computed on one thread before the others start. The two settings
    // differ, so a table shared between threads would give one thread values built for the other.
    const std::vector<int> expectedA = run(0.3f, 0.4f), expectedB = run(-0.2f, -0.6f);
    std::vector<int> a, b;
    std::thread ta([&] { a = run(0.3f, 0.4f); });
    std::thread tb([&] { b = run(-0.2f, -0.6f); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, expectedA);
    EXPECT_EQ(b, expectedB);
}

TEST(SxBrightnessContrast, BrightnessContrastValue)
{
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.4f, 0.0f, 0.0f), 0.4f);
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.4f, -0.5f, 0.0f), 0.2f);
    // Positive brightness covers part of the distance to 1: 0.4 + 0.6 x 0.5 = 0.7. Negative
    // brightness scales the value itself: 0.4 x 0.5 = 0.2.
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.4f, 0.5f, 0.0f), 0.7f);
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.5f, 0.0f, 0.5f), 0.5f);
    EXPECT_LT(brightnessContrastValue(0.25f, 0.0f, 0.5f), 0.25f);
    // At contrast 1 the exponent stays finite at 127: 0.25 is doubled to 0.5, raised to that power
    // and halved.
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.25f, 0.0f, 1.0f), std::pow(0.5f, 127.0f) * 0.5f);
}

TEST(SxBrightnessContrast, GammaRaisesEachChannelFromItsOwnValue)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(SxRgbaPixel{ 100, 64, 128, 255 }, 0, 0);
    image.applyGamma(2.0f);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{ 100, 16, 64, 255 }));
    SxImageAlphaByte a(1, 1);
    a.setValue(0, 0, 128);
    a.applyGamma(0.5f);
    // 255 x sqrt(128 / 255) is about 180.7, so the result is truncated, not rounded.
    EXPECT_EQ(a.getValue(0, 0), 180);
}
