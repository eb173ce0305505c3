#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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

namespace
{
// An engine over source (and into destination) with the painters' settings.
std::unique_ptr<SxSeriesEqualizer> paintersEngine(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                                                  float mix = 0.45f)
{
    auto engine = SxSeriesEqualizer::create();
    engine->settings = makeSeriesEqualizerSettings(source.getWidth(), source.getHeight(), 0.5f, 1.0f, 3.0f, 0.0f, mix);
    engine->io.source = &source;
    engine->io.destination = &destination;
    return engine;
}
} // namespace

// With verbose on, the painters' settings are reported in full before the
// terms, and the bytes are those of the plain entry point.
TEST(SxSeriesEqualizer, VerboseReportOfThePaintersSettings)
{
    const SxImageRgbaBytes source = equalizerDullPicture(400, 300);
    SxImageRgbaBytes reported(400, 300), plain(400, 300);
    auto engine = paintersEngine(source, reported);
    engine->settings.verbose = true;
    testing::internal::CaptureStderr();
    ASSERT_EQ(engine->run(), 0);
    const std::string text = testing::internal::GetCapturedStderr();
    const std::string expected = "HE factor: 0.000000.\n"
                                 "Colour input; colour output.\n"
                                 "Standard precision process.\n"
                                 "Gaussian smoother width: 0.000000.\n"
                                 "Hamming windowing of HE series.\n"
                                 "Prescale: 1.000000\tInput offset: 127.500000.\n"
                                 "Pass-thru, factor 0.550000.\n"
                                 "Coefficient tolerance 0.002500; active terms "
                                 + std::to_string(engine->settings.activeTerms)
                                 + ".\n"
                                   "Window filtering.\n"
                                   "Term:  cos-w cos-h sin-w sin-h; series; addback.\n"
                                   "    1:    11    11    11    11 ";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("\n    2:    11    11    11    11 "), std::string::npos);
    equalizeAsThePaintersDo(plain, source);
    EXPECT_TRUE(sameBytes(reported, plain));
}

// The colour methods on one-pixel windows (the pass-through image alone, mix
// 0.5: level L / 2 + 63.75): 4 grey; 5 and 6 scale the chroma, 6 also draws
// a dark colour toward grey; 7 and 8 fade bright colours toward grey; 2 lowers
// the level of a colour beyond the gamut instead of whitening it; any other
// number keeps the source.
TEST(SxSeriesEqualizer, ColourMethods)
{
    const SxRgbaPixel red = SxRgbaPixel::fromArgb(255, 255, 0, 0);
    const SxRgbaPixel dark = SxRgbaPixel::fromArgb(255, 100, 20, 20);
    const SxRgbaPixel yellow = SxRgbaPixel::fromArgb(255, 255, 255, 0);
    const struct
    {
        int method;
        SxRgbaPixel in, expected;
        int tolerance;
    } cases[] = {
        {4, red, SxRgbaPixel::fromArgb(255, 90, 90, 90), 0},
        {5, red, SxRgbaPixel::fromArgb(255, 254, 45, 45), 0},
        {5, dark, SxRgbaPixel::fromArgb(255, 161, 60, 60), 0},
        {6, dark, SxRgbaPixel::fromArgb(255, 143, 64, 64), 0},
        {7, yellow, SxRgbaPixel::fromArgb(255, 194, 194, 7), 0},
        {8, yellow, SxRgbaPixel::fromArgb(255, 194, 194, 7), 0},
        {2, red, SxRgbaPixel::fromArgb(255, 252, 5, 0), 2},
        {3, red, SxRgbaPixel::fromArgb(255, 252, 5, 0), 2},
        {9, dark, dark, 0},
        {-1, red, red, 0},
    };
    for (const auto& c : cases)
    {
        const auto source = filledImage(8, 8, c.in);
        SxImageRgbaBytes out(8, 8);
        auto engine = paintersEngine(*source, out, 0.5f);
        engine->settings.colourMethod = c.method;
        ASSERT_EQ(engine->run(), 0);
        const SxRgbaPixel p = out.getPixel(4, 4);
        EXPECT_TRUE(nearColour(p, SxRgbaPixel::fromArgb(0, c.expected.red, c.expected.green, c.expected.blue),
                               c.tolerance))
            << "method " << c.method << ": " << int(p.red) << " " << int(p.green) << " " << int(p.blue);
    }
}

// Grey input comes from the caller's planes; the grey outputs map the
// accumulator to one byte, or to two (high twice, then low). With no
// pass-through loss (mix 0) a uniform plane comes back as it went in (the
// terms' rounding moves the low byte by a few 256ths of a level).
TEST(SxSeriesEqualizer, GreyInputAndOutputs)
{
    const struct
    {
        bool twoByte;
        std::uint8_t high, low;
        SxRgbaPixel expected;
    } cases[] = {
        {false, 200, 0, SxRgbaPixel::fromArgb(0, 200, 200, 200)},
        {false, 31, 0, SxRgbaPixel::fromArgb(0, 31, 31, 31)},
        {true, 200, 128, SxRgbaPixel::fromArgb(0, 200, 200, 128)},
        {true, 12, 40, SxRgbaPixel::fromArgb(0, 12, 12, 40)},
    };
    for (const auto& c : cases)
    {
        const std::vector<std::uint8_t> high(64 * 48, c.high), low(64 * 48, c.low);
        SxImageRgbaBytes out(64, 48);
        auto engine = SxSeriesEqualizer::create();
        engine->settings = makeSeriesEqualizerSettings(64, 48, 0.5f, 1.0f, 3.0f, 0.0f, 0.0f);
        engine->settings.inputKind = 1;
        engine->settings.twoBytePrecision = c.twoByte;
        engine->settings.twoByteGreyOutput = c.twoByte;
        engine->io.greyHigh = high.data();
        engine->io.greyLow = low.data();
        engine->io.destination = &out;
        ASSERT_EQ(engine->run(), 0);
        const SxRgbaPixel p = out.getPixel(30, 20);
        EXPECT_TRUE(nearColour(p, c.expected, c.twoByte ? 8 : 1))
            << int(c.high) << ": " << int(p.red) << " " << int(p.green) << " " << int(p.blue);
        EXPECT_EQ(p.alpha, 0);
    }
}

// One sweep of the biased diffusion by hand on a 4 x 4 plane (inner 2 x 2):
// with no bias the left and upper neighbours weigh 511, the right and lower 1;
// full bias turns both (then the right and lower neighbours' 7s weigh 511). Two sweeps are the one sweep twice; the border stays.
TEST(SxSeriesEqualizer, DiffusionSweep)
{
    const std::vector<std::int32_t> start = {7, 7, 7, 7, 7, 2048, 0, 7, 7, 0, 0, 7, 7, 7, 7, 7};
    const struct
    {
        std::uint8_t bias;
        std::vector<std::int32_t> expected;
    } cases[] = {
        // (1,1): 2048 x 1024 + 7 x 511 x 2 >> 11; (2,1): 2048 x 511 + 7 x 1 + 7 x 511 >> 11 ...
        {0, {7, 7, 7, 7, 7, 1027, 512, 7, 7, 512, 0, 7, 7, 7, 7, 7}},
        {255, {7, 7, 7, 7, 7, 1024, 2, 7, 7, 2, 3, 7, 7, 7, 7, 7}},
    };
    std::vector<std::int32_t> spare;
    for (const auto& c : cases)
    {
        const std::vector<std::uint8_t> bias(16, c.bias);
        std::vector<std::int32_t> once = start;
        diffuseSeriesEqualizerPlane(once, spare, 4, 4, bias.data(), bias.data(), 1);
        EXPECT_EQ(once, c.expected) << int(c.bias);
        std::vector<std::int32_t> twice = start;
        diffuseSeriesEqualizerPlane(twice, spare, 4, 4, bias.data(), bias.data(), 2);
        diffuseSeriesEqualizerPlane(once, spare, 4, 4, bias.data(), bias.data(), 1);
        EXPECT_EQ(twice, once) << int(c.bias);
    }
}

// A diffusion run needs both bias planes: without them it fails and leaves
// the destination; with them it runs.
TEST(SxSeriesEqualizer, DiffusionRunNeedsItsBiasPlanes)
{
    const SxImageRgbaBytes source = equalizerDullPicture(64, 48);
    SxImageRgbaBytes out(64, 48);
    auto engine = paintersEngine(source, out);
    engine->settings.filter = 1;
    engine->settings.windowWidth = engine->settings.windowHeight = 4;
    EXPECT_EQ(engine->run(), 1);
    EXPECT_TRUE(sameBytes(out, SxImageRgbaBytes(64, 48)));
    const std::vector<std::uint8_t> bias(64 * 48, 128);
    engine->io.horizontalBias = bias.data();
    engine->io.verticalBias = bias.data();
    EXPECT_EQ(engine->run(), 0);
    EXPECT_FALSE(engine->wideFields());
    EXPECT_GT(equalizerLumaSpread(out), equalizerLumaSpread(source));
}

// The diagnostics show the last term's field as grey (the picture's colour
// is not used): on mid grey (127.5 - 0.5) the cosine fields are near their
// top (255) and the sine fields near zero (127). The raw fields run in 16-bit
// mode over box windows, whose sums are 32 bits wide.
TEST(SxSeriesEqualizer, DiagnosticsShowTheLastTermsField)
{
    const auto source = filledImage(64, 48, SxRgbaPixel::fromArgb(255, 127, 127, 127));
    const struct
    {
        int diagnostic, level;
    } cases[] = {{1, 255}, {2, 255}, {3, 127}, {4, 127}};
    for (const auto& c : cases)
    {
        SxImageRgbaBytes out(64, 48);
        auto engine = paintersEngine(*source, out);
        engine->settings.diagnostic = c.diagnostic;
        engine->settings.termCount = 1;
        ASSERT_EQ(engine->run(), 0);
        EXPECT_EQ(engine->wideFields(), c.diagnostic % 2 == 0);
        const SxRgbaPixel p = out.getPixel(32, 24);
        EXPECT_NEAR(p.red, c.level, 2) << c.diagnostic;
        EXPECT_EQ(p.red, p.blue);
    }
}

// A window too large for the picture is reported (verbose) and shrunk as the
// entry point does: the same bytes as windows that fit from a list. A bad list
// is an argument error (99) that leaves the destination.
TEST(SxSeriesEqualizer, WindowChecksAndListSources)
{
    const SxImageRgbaBytes source = equalizerDullPicture(64, 48);
    SxImageRgbaBytes shrunk(64, 48), listed(64, 48);
    auto engine = paintersEngine(source, shrunk);
    engine->settings.verbose = true;
    engine->settings.windowWidth = engine->settings.windowHeight = 100;
    testing::internal::CaptureStderr();
    ASSERT_EQ(engine->run(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Sine window width (  1:   50) too large for image.\n"),
              std::string::npos);

    auto fromList = paintersEngine(source, listed);
    fromList->settings.dimensionSource = 1;
    fromList->io.listWindows.assign(45, {31, 23, 31, 23});
    fromList->settings.verbose = true;
    testing::internal::CaptureStderr();
    ASSERT_EQ(fromList->run(), 0);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Filter dimensions from listfile.\n"), std::string::npos);
    EXPECT_TRUE(sameBytes(shrunk, listed));

    SxImageRgbaBytes untouched(64, 48);
    auto badList = paintersEngine(source, untouched);
    badList->settings.coefficientSource = 1;
    badList->settings.verbose = true;
    badList->io.listCoefficients = {0.5, 0.25};
    testing::internal::CaptureStderr();
    EXPECT_EQ(badList->run(), 99);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nargument number: 3\n\t\"\"");
    EXPECT_TRUE(sameBytes(untouched, SxImageRgbaBytes(64, 48)));
}

// The power-law series approaches its reference curve; the reference is odd
// and 0 at 0.
TEST(SxSeriesEqualizer, TransferCurveFollowsThePowerLaw)
{
    for (const double power : {0.0, 0.5})
    {
        auto engine = SxSeriesEqualizer::create();
        engine->resetSettings();
        engine->settings.coefficientSource = 2;
        engine->settings.prescaleSource = 2;
        engine->settings.passThroughSource = 2;
        engine->settings.prescale = 1.0;
        engine->settings.power = power;
        ASSERT_TRUE(engine->computeCoefficients());
        EXPECT_EQ(engine->powerLawReference(0.0), 0.0);
        for (const double x : {-0.4, 0.2, 0.35})
        {
            EXPECT_NEAR(engine->seriesTransferCurve(x), engine->powerLawReference(x), 0.03) << power << " " << x;
            EXPECT_DOUBLE_EQ(engine->powerLawReference(-x), -engine->powerLawReference(x));
        }
    }
}

// Buffers are kept while they hold the size and are not too roomy for it.
TEST(SxSeriesEqualizer, BufferReservation)
{
    const struct
    {
        size_t capacity, needed;
        double factor;
        size_t kept;
    } cases[] = {{100, 95, 0.9, 100}, {100, 80, 0.9, 80}, {100, 120, 0.9, 120},
                 {100, 40, 0.4, 100}, {100, 39, 0.4, 39},  {100, 0, 0.9, 0}};
    for (const auto& c : cases)
    {
        std::vector<int> buffer;
        buffer.reserve(c.capacity);
        reserveSeriesEqualizerBuffer(buffer, c.needed, c.factor);
        EXPECT_EQ(buffer.size(), c.needed);
        EXPECT_EQ(buffer.capacity(), c.kept) << c.capacity << " for " << c.needed;
    }
}
