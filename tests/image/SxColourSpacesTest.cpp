/*
 * Checks colour space conversions in three forms: on floats, on integers changed in place, and on
 * whole images. The float conversions share one signature, so tables of function pointers drive
 * them through convert, first against known values and then there and back. The integer ones
 * overwrite their arguments, so each test works on copies. The image test builds one small
 * picture, turns it into float and 8-bit L*a*b*, converts both back, and then tries colours beyond
 * sRGB and outputs smaller than the input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "image/SxColourSpaces.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "tests/support/ImageComparison.h"

namespace
{
using Conversion = void (*)(float*, float*, float*, float, float, float);

// Three channels in the order the conversion takes or returns them. HSL runs hue, saturation,
// lightness here, whereas SxRgbaPixel::toHsl puts the lightness in the middle.
struct Triple
{
    float a, b, c;
};

// Turns the three output pointers into a returned value, so that calls can be nested. The inputs
// are passed by value, so writing one output cannot disturb an input that is still to be read.
Triple convert(Conversion f, Triple in)
{
    Triple out{};
    f(&out.a, &out.b, &out.c, in.a, in.b, in.c);
    return out;
}

// A tolerance of 0 asks for the exact value, and a result that is not a number fails at any
// tolerance. The checks do not stop the test, so one bad row reports all its channels and the rows
// after it still run.
void expectNear(Triple got, Triple want, float tolerance, const char* what)
{
    EXPECT_NEAR(got.a, want.a, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
    EXPECT_NEAR(got.c, want.c, tolerance) << what;
}
} // namespace

TEST(SxColourSpaces, WorkedExamples)
{
    struct Case
    {
        const char* what;
        Conversion f;
        Triple in, want;
        float tolerance;
    };
    // Hues are in degrees and the other HSV and HSL parts run from 0 to 1. Magenta-red gives (0 -
    // 0.5) / 1 x 60 = -30, which becomes 330. The matrix rows feed in a single 1, so the result is
    // one column of the matrix. For the jpeg row the chroma zero point is 0.5, so 0.5 and 1.5
    // stand for Cb 0 and Cr 1.
    const Case cases[] = {
        {"hsv of red", rgbToHsv, {1, 0, 0}, {0, 1, 1}, 1e-6f},
        {"hsv of blue", rgbToHsv, {0, 0, 1}, {240, 1, 1}, 1e-6f},
        {"hsv of grey", rgbToHsv, {0.4f, 0.4f, 0.4f}, {0, 0, 0.4f}, 1e-6f},
        {"hsv of magenta-red (hue below 0 wraps)", rgbToHsv, {1, 0, 0.5f}, {330, 1, 1}, 1e-4f},
        {"hue 360 wraps to red", hsvToRgb, {360, 1, 1}, {1, 0, 0}, 1e-6f},
        {"hue -60 is magenta", hsvToRgb, {-60, 1, 1}, {1, 0, 1}, 1e-6f},
        {"hue 720.5 wraps twice", hsvToRgb, {720.5f, 1, 1}, {1, 0.5f / 60, 0}, 1e-5f},
        {"hsl of red", rgbToHsl, {1, 0, 0}, {0, 1, 0.5f}, 1e-6f},
        {"hsl of grey", rgbToHsl, {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}, 1e-6f},
        {"hsl of light blue", rgbToHsl, {0.5f, 0.5f, 1}, {240, 1, 0.75f}, 1e-5f},
        {"hsl red", hslToRgb, {0, 1, 0.5f}, {1, 0, 0}, 1e-6f},
        {"hsi of blue", rgbToHsi, {0, 0, 1}, {240, 1, 1.0f / 3}, 1e-4f},
        {"hsi of black", rgbToHsi, {0, 0, 0}, {0, 0, 0}, 0},
        {"white in L*a*b*", srgbToLab, {1, 1, 1}, {100, 0, 0}, 0.02f},
        {"black in L*a*b*", srgbToLab, {0, 0, 0}, {0, 0, 0}, 1e-4f},
        {"white in L*u*v*", srgbToLuv, {1, 1, 1}, {100, 0, 0}, 0.05f},
        // The inverse matrices' leading coefficients as documented.
        {"yuv V to red", yuvToRgb, {0, 0, 1}, {1.139827967f, -0.580500316f, -0.000481376f}, 1e-6f},
        {"yuv U to red", yuvToRgb, {0, 1, 0}, {-0.0000394571f, -0.394610164f, 2.031999684f}, 1e-6f},
        {"yiq I to red", yiqToRgb, {0, 1, 0}, {0.95629572f, -0.272122099f, -1.106989017f}, 1e-6f},
        {"yiq Q to red", yiqToRgb, {0, 0, 1}, {0.62102442f, -0.647380597f, 1.704614998f}, 1e-6f},
        {"jpeg Cr to red", yCbCrJpegToRgb, {0, 0.5f, 1.5f}, {1.401999589f, -0.714136493f, 0.000002145f}, 1e-6f},
        {"lms L to X", lmsToXyz, {1, 0, 0}, {1.096123821f, 0.454369042f, -0.009627609f}, 1e-6f},
        {"limited-range white", rgbToYCbCrLimited, {1, 1, 1}, {235, 128, 128}, 1e-3f},
        {"jpeg white", rgbToYCbCrJpeg, {1, 1, 1}, {1, 0.5f, 0.5f}, 1e-5f},
    };
    for (const Case& c : cases)
        expectNear(convert(c.f, c.in), c.want, c.tolerance, c.what);

    // A hue that is not a number gives black.
    expectNear(convert(hsvToRgb, {NAN, 1, 1}), {0, 0, 0}, 0, "NaN hue");

    // A negative linear channel lifts all three by its magnitude before the
    // transfer curve: X 0.1 alone gives linear R 0.32406, G -0.09689,
    // B 0.00557, lifted to 0.42095, 0, 0.10246.
    const Triple lifted = convert(xyzToSrgb, {0.1f, 0, 0});
    // The second member, b, is green here. It was the lowest channel and is lifted by its own
    // magnitude, so it lands on 0 exactly and can be compared without a tolerance.
    EXPECT_EQ(lifted.b, 0.0f);
    // The sRGB curve above its short linear start; red comes to about 0.68 and blue to about 0.35.
    EXPECT_NEAR(lifted.a, 1.055 * std::pow(0.42095, 1 / 2.4) - 0.055, 1e-4);
    EXPECT_NEAR(lifted.c, 1.055 * std::pow(0.10246, 1 / 2.4) - 0.055, 1e-4);
    // Ten times the X used above: linear red 3.2406 is lifted by 0.9689 to about 4.21, and the
    // curve keeps it above 1.
    EXPECT_GT(convert(xyzToSrgb, {1, 0, 0}).a, 1.0f); // values above 1 are kept
}

TEST(SxColourSpaces, RoundTrips)
{
    struct Pair
    {
        const char* what;
        Conversion there, back;
        float tolerance;
    };
    // On channels from 0 to 1 an 8-bit step is 1/255, about 0.0039, so even the widest tolerance,
    // 2e-3, is only about half a step.
    const Pair pairs[] = {
        {"yuv", rgbToYuv, yuvToRgb, 1e-5f},
        {"ycbcr limited", rgbToYCbCrLimited, yCbCrLimitedToRgb, 1e-5f},
        {"ycbcr jpeg", rgbToYCbCrJpeg, yCbCrJpegToRgb, 1e-5f},
        {"ycbcr centred", rgbToYCbCrCentred, yCbCrCentredToRgb, 1e-5f},
        {"ydbdr", rgbToYDbDr, yDbDrToRgb, 1e-5f},
        {"yiq", rgbToYiq, yiqToRgb, 1e-5f},
        {"hsv", rgbToHsv, hsvToRgb, 1e-5f},
        {"hsl", rgbToHsl, hslToRgb, 1e-5f},
        {"hsi", rgbToHsi, hsiToRgb, 1e-4f},
        {"lab", srgbToLab, labToSrgb, 2e-3f},
        {"luv", srgbToLuv, luvToSrgb, 2e-3f},
        {"lch", srgbToLch, lchToSrgb, 2e-3f},
        {"lms", srgbToLms, lmsToSrgb, 2e-3f},
    };
    // Blue, red and green each come out highest in turn, red ties with green once, and the grey
    // has no hue of its own. In the second and last colours red is highest with blue above green,
    // which sends the hue below 0 before it wraps.
    const Triple colours[] = {{0.2f, 0.5f, 0.8f}, {0.9f, 0.1f, 0.3f}, {0.5f, 0.5f, 0.2f},
                              {0.05f, 0.6f, 0.35f}, {0.7f, 0.7f, 0.7f}, {1, 0.02f, 0.5f}};
    for (const Pair& p : pairs)
        for (const Triple& c : colours)
            expectNear(convert(p.back, convert(p.there, c)), c, p.tolerance, p.what);
}

TEST(SxColourSpaces, IntegerConversions)
{
    struct Case
    {
        const char* what;
        void (*f)(int&, int&, int&);
        int in[3];
        int want[3];
    };
    // Hue is in whole degrees, the other two parts run from 0 to 255. For {255, 0, 1} the hue is
    // 360 - 60 / 255 = 359.76. The lightness of red is 255 / 2 = 127.5, rounded up to 128, where
    // the byte form in SxRgbaPixel gives 127.
    const Case cases[] = {
        {"hsv of red", rgbToHsvInPlace, {255, 0, 0}, {0, 255, 255}},
        {"hsv hue 359.76 rounds to 360 and is stored as 0", rgbToHsvInPlace, {255, 0, 1}, {0, 255, 255}},
        {"hsv of green", rgbToHsvInPlace, {0, 128, 0}, {120, 255, 128}},
        {"hsv of grey", rgbToHsvInPlace, {90, 90, 90}, {0, 0, 90}},
        {"hsv to blue", hsvToRgbInPlace, {240, 255, 255}, {0, 0, 255}},
        {"hsv hue 360 counts as 0", hsvToRgbInPlace, {360, 255, 255}, {255, 0, 0}},
        {"hsv hue outside 0..360 leaves the values", hsvToRgbInPlace, {400, 255, 200}, {400, 255, 200}},
        {"hsv saturation 0 is grey", hsvToRgbInPlace, {77, 0, 60}, {60, 60, 60}},
        {"hsl of white", rgbToHslInPlace, {255, 255, 255}, {0, 0, 255}},
        {"hsl of red (511 in the divisor)", rgbToHslInPlace, {255, 0, 0}, {0, 255, 128}},
        {"hsl of dark cyan", rgbToHslInPlace, {0, 100, 100}, {180, 255, 50}},
        {"hsl to grey", hslToRgbInPlace, {123, 0, 77}, {77, 77, 77}},
    };
    for (const Case& c : cases)
    {
        // The conversion writes over its arguments while the table is const, so it gets copies.
        int a = c.in[0], b = c.in[1], d = c.in[2];
        c.f(a, b, d);
        EXPECT_EQ(a, c.want[0]) << c.what;
        EXPECT_EQ(b, c.want[1]) << c.what;
        EXPECT_EQ(d, c.want[2]) << c.what;
    }

    // Round trips through HSV and HSL stay within one step.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 17)
            for (int b = 5; b < 256; b += 50)
            {
                // The same three variables hold red, green and blue, then hue, saturation and
                // value, then red, green and blue again, so h is compared with r at the end.
                int h = r, s = g, v = b;
                rgbToHsvInPlace(h, s, v);
                hsvToRgbInPlace(h, s, v);
                // One degree of hue moves a fully saturated channel by 255 / 60 = 4.25, so
                // rounding to the nearest degree can alone shift it by about 2.
                EXPECT_NEAR(h, r, 2) << r << "," << g << "," << b;
                EXPECT_NEAR(s, g, 2);
                EXPECT_NEAR(v, b, 2);
                int hh = r, ss = g, ll = b;
                rgbToHslInPlace(hh, ss, ll);
                hslToRgbInPlace(hh, ss, ll);
                EXPECT_NEAR(hh, r, 3) << r << "," << g << "," << b;
                EXPECT_NEAR(ss, g, 3);
                EXPECT_NEAR(ll, b, 3);
            }

    EXPECT_EQ(getLightness(1, 0, 0), 1); // 0.5 rounds away from zero
    // Largest plus smallest is 13, and half of that, 6.5, rounds up to 7. pixelLightness differs
    // here: it cuts 55.5 down to 55.
    EXPECT_EQ(getLightness(10, 3, 7), 7);
    EXPECT_EQ(getLightness(4, 4, 4), 4);
}

TEST(SxColourSpaces, Cmyk)
{
    // On the way in k is the percentage of the common grey to move into black; on the way out it
    // is the amount of black. With 0 nothing moves, and cyan, magenta and yellow are plain
    // complements: 255 - 200 = 55.
    int r = 200, g = 100, b = 50, k = 0;
    rgbToCmykInPlace(r, g, b, k);
    EXPECT_EQ(r, 55);
    EXPECT_EQ(g, 155);
    EXPECT_EQ(b, 205);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(cmykToRgbInPlace(r, g, b, k), 100);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(b, 50);

    // 150 per cent acts as 100: all of the common grey (55) becomes black, and
    // what is left of magenta and yellow is stretched over the 201 steps black
    // leaves: 100 x 256 / 201 and 150 x 256 / 201.
    int r2 = 200, g2 = 100, b2 = 50, k2 = 150;
    rgbToCmykInPlace(r2, g2, b2, k2);
    EXPECT_EQ(k2, 55);
    EXPECT_EQ(r2, 0);
    EXPECT_EQ(g2, 127);
    EXPECT_EQ(b2, 191);
    int r3 = 200, g3 = 100, b3 = 50, k3 = 100;
    rgbToCmykInPlace(r3, g3, b3, k3);
    EXPECT_EQ(k3, k2);
    cmykToRgbInPlace(r2, g2, b2, k2);
    // 127.36 and 191.04 were cut to 127 and 191 on the way out, so the way back may be one step
    // off.
    EXPECT_NEAR(r2, 200, 1);
    EXPECT_NEAR(g2, 100, 1);
    EXPECT_NEAR(b2, 50, 1);
}

TEST(SxColourSpaces, LabImages)
{
    SxImageRgbaBytes image(3, 2);
    // The alphas vary and include 0 next to white, so a conversion that mixed alpha into the
    // colour or dropped it would show.
    const SxRgbaPixel colours[] = {{255, 255, 0, 0}, {128, 0, 0, 255}, {9, 128, 128, 128},
                                   {0, 255, 255, 255}, {200, 0, 0, 0}, {255, 30, 200, 90}};
    // Pixels are stored row by row, three to a row: colours[3] is the white at (0, 1) and
    // colours[4] the black at (1, 1).
    for (int i = 0; i < 6; ++i)
        image.getData()[i] = colours[i];

    // Index 0 is the alpha slot and L*, a* and b* follow it. The -1 cannot be mistaken for the
    // alpha of the white pixel, which is 0.
    float lab[4] = {-1, 0, 0, 0};
    pixelToLab(colours[3].toWord(), lab);
    EXPECT_EQ(lab[0], -1.0f); // left as it was
    EXPECT_NEAR(lab[1], 100.0f, 0.02f);

    SxImageRgbaFloat labFloat(3, 2);
    image.toLabFloat(labFloat);
    // In the float image alpha stays on the 0 to 255 scale, and L* sits in red on its own scale of
    // 0 to 100.
    EXPECT_EQ(labFloat.getPixel(1, 0).alpha, 128.0f);
    EXPECT_NEAR(labFloat.getPixel(0, 1).red, 100.0f, 0.02f);
    SxImageRgbaBytes back(3, 2);
    labFloatToRgbaBytes(back, labFloat);

    SxImageRgbaBytes labBytes(3, 2);
    image.toLabBytes(labBytes);
    // The byte form stores a* and b* with 128 added, so a neutral colour has 128 in both, and
    // alpha 200 passes through.
    EXPECT_EQ(labBytes.getPixel(1, 1), (SxRgbaPixel{200, 0, 128, 128})); // black
    EXPECT_EQ(labBytes.getPixel(1, 0).alpha, 128);
    SxImageRgbaBytes backFromBytes(3, 2);
    labBytesToRgbaBytes(backFromBytes, labBytes);

    // Floats come back within the final truncation; the 8-bit form loses up
    // to one step of L*, a* and b* each.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(nearColour(back.getData()[i], colours[i], 1)) << i;
        EXPECT_TRUE(nearColour(backFromBytes.getData()[i], colours[i], 12)) << i;
    }

    // Out-of-gamut colours clamp instead of wrapping: a strongly red L*a*b*
    // colour beyond sRGB keeps full red and no green.
    SxImageRgbaFloat vivid(2, 1);
    // The order is alpha, L*, a*, b*.
    vivid.setPixel({255, 60, 120, 60}, 0, 0);
    vivid.setPixel({300, 100, -128, 127}, 1, 0); // alpha beyond 255 too
    SxImageRgbaBytes clamped(2, 1);
    labFloatToRgbaBytes(clamped, vivid);
    EXPECT_EQ(clamped.getPixel(0, 0).red, 255);
    EXPECT_EQ(clamped.getPixel(1, 0).alpha, 255);
    EXPECT_EQ(clamped.getPixel(1, 0).green, 255);
    SxImageRgbaBytes vividBytes(1, 1);
    vividBytes.setPixel({255, 255, 255, 0}, 0, 0); // L* 100, a* +127, b* -128
    SxImageRgbaBytes fromBytes(1, 1);
    labBytesToRgbaBytes(fromBytes, vividBytes);
    EXPECT_EQ(fromBytes.getPixel(0, 0).red, 255);
    EXPECT_EQ(fromBytes.getPixel(0, 0).blue, 255);

    // Outputs smaller than the input take the common area only.
    SxImageRgbaBytes smallBytes(2, 1);
    image.toLabBytes(smallBytes);
    // The small output matches the full-size one at the same position, so the image is cropped
    // from the top left and not scaled down.
    EXPECT_EQ(smallBytes.getPixel(1, 0), labBytes.getPixel(1, 0));
    SxImageRgbaFloat smallFloat(1, 1);
    image.toLabFloat(smallFloat);
    EXPECT_EQ(smallFloat.getPixel(0, 0), labFloat.getPixel(0, 0));
    SxImageRgbaBytes tiny(1, 1);
    labFloatToRgbaBytes(tiny, labFloat);
    labBytesToRgbaBytes(tiny, labBytes);
    // The one pixel both calls write comes from colours[0], whose alpha is 255.
    EXPECT_EQ(tiny.getPixel(0, 0).alpha, 255);
}
