#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <functional>

#include "generated/ShaderTexts.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageTextureSamplingFilter.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/filters/GPUImageAnisotropicFilters.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageRgbaFloat.h"
#include "tests/gpu/FilterRunSupport.h"

namespace anisotropic_filters_test
{
// A swirl of directions: tensors e e^T + 0.1 I, e turning with the place.
SxHeld<SxImageRgbaFloat> swirlField(int width, int height)
{
    SxHeld<SxImageRgbaFloat> field(new SxImageRgbaFloat(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double a = 0.07 * x + 0.05 * y;
            const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
            field->setPixel({0.0f, c * c + 0.1f, c * s, s * s + 0.1f}, x, y);
        }
    return field;
}

// A smooth picture (the walk's samples land between texels), alpha falling
// from 255 to about 130 across it: the walk's strength.
SxImageRgbaBytes smoothPicture(int width, int height)
{
    SxImageRgbaBytes image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
            image.setPixel(SxRgbaPixel::fromArgb(byte(255.0 - 125.0 * x / width), byte(127.5 + 120 * std::sin(x * 0.15)),
                                                 byte(255.0 * y / height), byte(127.5 + 120 * std::cos((x + y) * 0.1))),
                           x, y);
        }
    return image;
}

// The walk of the texts in plain C++: from the pixel's centre, count samples
// (at most limit, at least one, while index x dl < length; length from the
// direction at the start and the strength), each moving dl x (u, v) texels,
// (u, v) read (linearly) from the direction image and turned by angle.
struct Walk
{
    const SxImageRgbaBytes& directions;
    const SxImageRgbaBytes& colours;
    double gaussPrec;
    double limit;
    double dl = 1.0;
    double angle = 0.0;
    bool atLeastOne = true;
    // The length is scaled by this: a length a hair from a whole number of
    // steps may take one sample more or less on the GPU.
    double lengthScale = 1.0;

    std::pair<double, double> direction(double px, double py) const
    {
        const double u = (linearSample(directions, 3, px, py) - 0.5) * 4.0;
        const double v = (linearSample(directions, 0, px, py) - 0.5) * 4.0;
        const double c = std::cos(angle), s = std::sin(angle);
        return {u * c + v * s, -u * s + v * c};
    }

    // The mean colour (channel) from pixel (x, y) with the given strength.
    double mean(int x, int y, int channel, double strength) const
    {
        double px = x, py = y;
        const auto [u0, v0] = direction(px, py);
        double length = gaussPrec * std::sqrt(0.000001 + u0 * u0 + v0 * v0) * strength * lengthScale;
        if (atLeastOne)
            length = std::max(length, 1.0);
        double sum = 0;
        int count = 0;
        for (int k = 0; k < limit; ++k)
        {
            if (k * dl >= length && (atLeastOne || k > 0))
                break;
            const auto [u, v] = direction(px, py);
            sum += linearSample(colours, channel, px, py);
            ++count;
            px += u * dl;
            py += v * dl;
        }
        return sum / count;
    }
};

// The several-direction filter in plain C++ on a transparent black input:
// each pass adds its mean / d to the 8-bit result of the pass before, and
// an alpha of 1.
SxImageRgbaBytes anisotropicByFormula(const SxImageRgbaFloat& field, const SxImageRgbaBytes& source, float amplitude,
                                      float angleStep)
{
    const int passes = static_cast<int>(360.0f / angleStep);
    const double gaussPrec = std::sqrt(2.0 * amplitude);
    std::vector<std::array<double, 4>> sum(static_cast<size_t>(source.getWidth() * source.getHeight()));
    for (int k = 0; k < passes; ++k)
    {
        const SxImageRgbaBytes directions = makeTensorDirectionImage(field, k * angleStep);
        const Walk walk{directions, source, gaussPrec, std::max(gaussPrec, 1.0)};
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < source.getWidth(); ++x)
            {
                auto& s = sum[static_cast<size_t>(x + y * source.getWidth())];
                const double strength = channelOf(source.getPixel(x, y), 3);
                for (int c = 0; c < 3; ++c)
                    s[c] = std::round(std::min(1.0, s[c] + walk.mean(x, y, c, strength) / passes) * 255.0) / 255.0;
                s[3] = 1.0; // each pass adds an alpha of 1
            }
    }
    SxImageRgbaBytes out(source.getWidth(), source.getHeight());
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
        {
            const auto& s = sum[static_cast<size_t>(x + y * source.getWidth())];
            auto b = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255.0)); };
            out.setPixel(SxRgbaPixel::fromArgb(b(s[3]), b(s[0]), b(s[1]), b(s[2])), x, y);
        }
    return out;
}

// Each pixel's mean along the walk, alpha 255.
SxImageRgbaBytes walkedMeans(const SxImageRgbaBytes& like, const Walk& walk, const SxImageRgbaBytes& strength)
{
    SxImageRgbaBytes out(like.getWidth(), like.getHeight());
    for (int y = 0; y < like.getHeight(); ++y)
        for (int x = 0; x < like.getWidth(); ++x)
        {
            const double a = channelOf(strength.getPixel(x, y), 3);
            auto b = [&](int c) { return static_cast<std::uint8_t>(std::lround(walk.mean(x, y, c, a) * 255.0)); };
            out.setPixel(SxRgbaPixel::fromArgb(255, b(0), b(1), b(2)), x, y);
        }
    return out;
}

// Whether every colour byte of got lies within tolerance of the same byte of
// one of the two references (the walk one sample shorter or longer).
::testing::AssertionResult nearEitherWalk(const SxImageRgbaBytes& got, const SxImageRgbaBytes& shorter,
                                          const SxImageRgbaBytes& longer, int tolerance)
{
    for (int y = 0; y < got.getHeight(); ++y)
        for (int x = 0; x < got.getWidth(); ++x)
            for (int c = 0; c < 3; ++c)
            {
                const double g = channelOf(got.getPixel(x, y), c) * 255.0;
                const double a = channelOf(shorter.getPixel(x, y), c) * 255.0;
                const double b = channelOf(longer.getPixel(x, y), c) * 255.0;
                if (std::min(std::fabs(g - a), std::fabs(g - b)) > tolerance)
                    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " channel " << c << ": " << g
                                                         << " against " << a << " and " << b;
            }
    return ::testing::AssertionSuccess();
}

// Two walks a hair shorter and longer than the given one.
std::pair<Walk, Walk> shorterAndLonger(Walk walk)
{
    Walk shorter = walk, longer = walk;
    shorter.lengthScale = 0.999;
    longer.lengthScale = 1.001;
    return {shorter, longer};
}

// The line text (no filter of its own draws it): source on unit 3, direction
// texture on unit 4, the step dl and one pass.
class LineTextFilter : public GPUImageTextureSamplingFilter
{
public:
    const SxImageRgbaBytes* source = nullptr;
    const SxImageRgbaBytes* directions = nullptr;

    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override
    {
        glActiveTexture(GL_TEXTURE3);
        GLuint sourceTexture = createLinearClampedTexture(source->getWidth(), source->getHeight(), source->getData());
        glActiveTexture(GL_TEXTURE4);
        GLuint directionTexture =
            createLinearClampedTexture(directions->getWidth(), directions->getHeight(), directions->getData());
        const bool ok = GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
        glFinish();
        deleteTextureName(sourceTexture);
        deleteTextureName(directionTexture);
        return ok;
    }
};
} // namespace anisotropic_filters_test

using namespace anisotropic_filters_test;
using AnisotropicFiltersTest = GpuTest;

// 360 / angle step passes, truncated; a step outside (0, 360] is one pass;
// the walk's longest length written to six significant digits.
TEST_F(AnisotropicFiltersTest, PassCountsAndTheLengthInTheText)
{
    const ScopedGpuRender render;
    const auto field = swirlField(8, 6);
    const struct
    {
        float angleStep;
        int passes;
    } cases[] = {{30.0f, 12}, {360.0f, 1}, {25.0f, 14}, {0.0f, 1}, {400.0f, 1}, {-30.0f, 1}, {std::nanf(""), 1}};
    for (const auto& c : cases)
    {
        GPUImageAnisotropic filter;
        ASSERT_TRUE(filter.setup(field.get(), 30.0f, 1.0f, c.angleStep, 1.0f)) << c.angleStep;
        EXPECT_EQ(filter.getTotalPasses(), c.passes) << c.angleStep;
        filter.cleanUp();
    }
    EXPECT_TRUE(GPUImageAnisotropic::fragmentTextFor(81.0f, 1.0f).contains("l < 12.7279;"));
    EXPECT_TRUE(GPUImageAnisotropic::fragmentTextFor(0.0f, 1.0f).contains("l < 1.0;"));
    EXPECT_TRUE(GPUImageAnisotropicSinglePass::fragmentTextFor(0.0f, 1.0f).contains("l < 0.0;"));
    EXPECT_TRUE(GPUImageAnisotropicSinglePass::fragmentTextFor(4.5f, 2.0f).contains("l < 6.0;"));
    const struct
    {
        double value;
        const char* text;
    } literals[] = {{12.727922, "12.7279"}, {3.0, "3.0"}, {0.5, "0.5"}, {1234567.0, "1.23457e+06"}};
    for (const auto& l : literals)
        EXPECT_EQ(shaderFloatLiteralSixDigits(l.value), l.text);
}

// Directions: the tensor times the angle's unit vector, scaled to 1.1 and
// stored as 128 + 64 x component in the alpha (u) and red (v) bytes.
TEST_F(AnisotropicFiltersTest, DirectionImageEncodesTheTurnedTensor)
{
    SxImageRgbaFloat field(3, 1);
    field.setPixel({0, 0, 0, 0}, 0, 0);       // no direction at all
    field.setPixel({0, 1, 0, 1}, 1, 0);       // the identity
    field.setPixel({0, 2, 1, 3}, 2, 0);       // coupled
    const struct
    {
        float angle;
        SxRgbaPixel want[3];
    } cases[] = {{0.0f, {{128, 128, 0, 0}, {198, 128, 0, 0}, {190, 159, 0, 0}}},
                 {90.0f, {{128, 128, 0, 0}, {128, 198, 0, 0}, {150, 194, 0, 0}}}};
    for (const auto& c : cases)
    {
        const SxImageRgbaBytes d = makeTensorDirectionImage(field, c.angle);
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(nearColour(d.getPixel(x, 0), c.want[x], 0)) << c.angle << " pixel " << x;
    }
}

// Amplitude 0 walks one sample: each pass adds the source / d, in 8 bits.
// A real amplitude follows the walk of the text, pass after pass.
TEST_F(AnisotropicFiltersTest, SeveralDirectionsFollowTheirFormula)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = smoothPicture(28, 20);
    const auto field = swirlField(28, 20);
    const SxImageRgbaBytes black(28, 20);
    const struct
    {
        float amplitude;
        float angleStep;
    } cases[] = {{0.0f, 50.0f}, {8.0f, 180.0f}, {12.5f, 120.0f}};
    for (const auto& c : cases)
    {
        GPUImageAnisotropic filter;
        ASSERT_TRUE(filter.setup(field.get(), c.amplitude, 1.0f, c.angleStep, 1.0f));
        filter.setSourceImage(source.getData(), source.getWidth(), source.getHeight());
        const SxImageRgbaBytes got = drawnOnce(filter, black);
        EXPECT_EQ(filter.getCurrentPass(), filter.getTotalPasses());
        // Each pass's 8-bit store rounds its sum (and llvmpipe's conversion is
        // not exactly to the nearest level): up to half a level a pass more.
        EXPECT_LE(maxByteDifference(got, anisotropicByFormula(*field, source, c.amplitude, c.angleStep)),
                  2 + filter.getTotalPasses() / 2)
            << "amplitude " << c.amplitude;
        filter.cleanUp();
    }
}

// The one-pass filter turns the field by its start angle and walks its input;
// the line text walks dl steps with no mask.
TEST_F(AnisotropicFiltersTest, SinglePassAndLineTextsFollowTheirFormulas)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = smoothPicture(28, 20);
    const auto field = swirlField(28, 20);
    const SxImageRgbaBytes directions = makeTensorDirectionImage(*field, 0.0f);
    {
        GPUImageAnisotropicSinglePass filter;
        ASSERT_TRUE(filter.setup(field.get(), 18.0f, 1.0f, 1.0f, 0.7f));
        const Walk walk{directions, source, 6.0, 6.0, 1.0, 0.7};
        const auto [shorter, longer] = shorterAndLonger(walk);
        EXPECT_TRUE(nearEitherWalk(drawnOnce(filter, source), walkedMeans(source, shorter, source),
                                   walkedMeans(source, longer, source), 2));
        filter.cleanUp();
    }
    {
        LineTextFilter filter;
        ASSERT_TRUE(filter.initWithShaders(anisotropicVertexText, anisotropicLineFragmentText));
        filter.source = &source;
        filter.directions = &directions;
        filter.setIntUniform(3, "srcImageTexture");
        filter.setIntUniform(4, "tensorImageTexture");
        filter.setIntUniform(1, "totalPasses");
        filter.setFloatUniform(5.0f, "gauss_prec");
        filter.setFloatUniform(0.5f, "dl");
        const SxImageRgbaBytes black(28, 20);
        Walk walk{directions, source, 5.0, 1024.0, 0.5};
        walk.atLeastOne = false;
        const SxImageRgbaBytes opaque = *filledImage(28, 20, SxRgbaPixel::fromArgb(255, 0, 0, 0));
        const auto [shorter, longer] = shorterAndLonger(walk);
        EXPECT_TRUE(nearEitherWalk(drawnOnce(filter, black), walkedMeans(source, shorter, opaque),
                                   walkedMeans(source, longer, opaque), 2));
        filter.cleanUp();
    }
}

// Tiles carry the walk's reach: tiled equals untiled. A missing field or one
// of another size is refused, the image left alone.
TEST_F(AnisotropicFiltersTest, SmoothingPassTilesAndRefusesAWrongField)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = smoothPicture(300, 270);
    const auto field = swirlField(300, 270);
    SxImageRgbaBytes untiled = source, tiled = source;
    ASSERT_TRUE(streamlineSmoothGpu(&untiled, field.get(), 30.0f, 30.0f, 1.0f));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
    ASSERT_TRUE(streamlineSmoothGpu(&tiled, field.get(), 30.0f, 30.0f, 1.0f));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    // A walk's places are reckoned from its tile's own coordinates: a length a
    // hair from a whole number of steps may take one sample more or less.
    int apart = 0;
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            apart += nearColour(tiled.getPixel(x, y), untiled.getPixel(x, y), 1) ? 0 : 1;
    EXPECT_LE(apart, source.getWidth() * source.getHeight() / 1000);
    EXPECT_GT(maxByteDifference(untiled, source), 10);

    const auto small = swirlField(30, 27);
    for (const SxImageRgbaFloat* wrong : {static_cast<const SxImageRgbaFloat*>(nullptr), static_cast<const SxImageRgbaFloat*>(small.get())})
    {
        SxImageRgbaBytes image = source;
        EXPECT_FALSE(streamlineSmoothGpu(&image, wrong, 30.0f, 30.0f, 1.0f));
        EXPECT_TRUE(sameBytes(image, source));
    }
}
