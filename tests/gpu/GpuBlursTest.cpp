/*
 * Checks the blur filters and the blur passes built on them against references computed on the
 * CPU. The main reference reads the settings of the configured filters, turns them into lists of
 * weighted taps and replays the passes in plain arithmetic, so it follows whatever members a
 * radius selects. The same taps yield a variance, from which comes the sigma for a comparison with
 * OpenCV's Gaussian. Other tests cover the tile arithmetic, tiled against whole drawing under a
 * lowered texture limit, and masks.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "gpu/GLProgram.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/ProgramCache.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageBoxBlur.h"
#include "gpu/filters/GPUImageBoxBlurFilters.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "tests/gpu/TestFilters.h"

namespace
{
//==== The tap reference =======================================================
// A blur member as taps along one axis: (offset in texels, weight); the sum is
// divided by divisor. A tap between texels averages the two by linear filtering.
struct TapSet
{
    std::vector<std::pair<float, float>> taps;
    // Used by the plain blur alone; the alpha-weighted one divides by the sum of weights times
    // alpha that it gathers at each pixel.
    float divisor = 1.0f;
    // One round is a vertical pass followed by a horizontal one.
    int rounds = 1;
};

void addPairs(TapSet& set, std::initializer_list<float> offsets, float scale, float weight)
{
    // Adds each offset on both sides of the centre, which keeps the kernel symmetric. The centre
    // tap is set by the caller, since a pair at 0 would count it twice.
    for (float o : offsets)
    {
        set.taps.push_back({o * scale, weight});
        set.taps.push_back({-o * scale, weight});
    }
}

// The taps of a member as the filter is configured.
TapSet tapsOf(GPUImageFilter* member)
{
    TapSet set;
    if (auto* box = dynamic_cast<GPUImageBoxBlur*>(member))
    {
        // Each tap covers two texels, so half the radius gives the number of pairs, rounded up,
        // with the outermost pair weighted by the fraction. For radius 5, half is 2.5: three pairs
        // at 1.5, 3.5 and 5.5 with weights 1, 1 and 0.5, and a divisor of 0.5 + 2 + 2 + 1 = 5.5.
        // Radius 0 has no pairs, and 0.5 / 0.5 returns the pixel unchanged.
        const float half = std::min(box->getRadius(), 12.0f) * 0.5f;
        const int pairs = int(std::ceil(half));
        const float last = 1.0f - (float(pairs) - half);
        // The centre tap hits one texel, while a pair's tap of weight 1 is shared by two. Half a
        // weight here therefore gives the centre texel the same share as its neighbours, which
        // makes the box flat.
        set.taps.push_back({0.0f, 0.5f});
        set.divisor = 0.5f;
        for (int i = 0; i < pairs; ++i)
        {
            const float w = i < pairs - 1 ? 1.0f : last;
            addPairs(set, {2.0f * float(i) + 1.5f}, 1.0f, w);
            set.divisor += 2.0f * w;
        }
        // A pass count below 1 is taken as one round.
        set.rounds = std::max(box->getPasses(), 1);
        return set;
    }
    auto* fixed = dynamic_cast<GPUImageFixedTapBlurFilter*>(member);
    EXPECT_NE(fixed, nullptr);
    set.rounds = std::max(fixed->getPasses(), 1);
    const float s = fixed->getSize();
    if (dynamic_cast<GPUImageFractionalBoxBlurFilter*>(member) != nullptr)
    {
        // 0.2 + 2 * 0.4 = 1, so the divisor stays at 1. The equal-weight kind below also sums to
        // 1, with five taps of 0.2.
        set.taps = {{0.0f, 0.2f}};
        addPairs(set, {1.0f}, s, 0.4f);
    }
    else if (dynamic_cast<GPUImageEqualWeightBoxBlurFilter*>(member) != nullptr)
    {
        set.taps = {{0.0f, 0.2f}};
        addPairs(set, {1.5f, 3.5f}, s, 0.2f);
    }
    else if (dynamic_cast<GPUImageBox12BlurFilter*>(member) != nullptr)
    {
        set.taps = {{0.0f, 0.5f}};
        // The scale is 1 here, so the size setting has no effect on this kind, unlike the others.
        // The divisor is 0.5 for the centre plus twelve taps of 1.
        addPairs(set, {1.5f, 3.5f, 5.5f, 7.5f, 9.5f, 11.5f}, 1.0f, 1.0f);
        set.divisor = 12.5f;
    }
    else if (dynamic_cast<GPUImageBox8BlurFilter*>(member) != nullptr)
    {
        set.taps = {{0.0f, 0.5f}};
        addPairs(set, {1.5f, 3.5f, 5.5f, 7.5f}, s, 1.0f);
        set.divisor = 8.5f;
    }
    return set;
}

// Stored bytes as floats, four a pixel.
struct Planes
{
    int width, height;
    std::vector<float> v;
    float at(int x, int y, int c) const
    {
        // Coordinates outside the picture take the nearest edge texel, so a tap may lie at any
        // distance beyond the border.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return v[size_t((y * width + x) * 4 + c)];
    }
};

Planes planesOf(const SxImageRgbaBytes& image)
{
    Planes p{image.getWidth(), image.getHeight(), {}};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.getData());
    p.v.assign(bytes, bytes + size_t(image.getWidth()) * size_t(image.getHeight()) * 4);
    return p;
}

// One pass of taps along an axis, rounded to bytes as the framebuffer stores
// them. Alpha-weighted: stored byte 0 is the alpha; taps are demultiplied,
// weighted by alpha, the centre's alpha kept and the result premultiplied.
Planes applyPass(const Planes& in, const TapSet& set, bool vertical, bool alphaWeighted)
{
    // The copy supplies the dimensions and the storage, and its values are all overwritten.
    // Reading from the untouched input keeps a pass from blurring its own results.
    Planes out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
        {
            float sum[4] = {0, 0, 0, 0}, total = 0.0f, centreAlpha = in.at(x, y, 0) / 255.0f;
            for (const auto& [offset, weight] : set.taps)
            {
                // floor also suits negative offsets: -1.5 gives lower = -2 and f = 0.5, an even
                // mix of texels -2 and -1. Truncating towards zero would start at -1 and pick the
                // wrong pair.
                const float lower = std::floor(offset), f = offset - lower;
                float sample[4];
                for (int c = 0; c < 4; ++c)
                {
                    const int l = int(lower);
                    const float a = vertical ? in.at(x, y + l, c) : in.at(x + l, y, c);
                    const float b = vertical ? in.at(x, y + l + 1, c) : in.at(x + l + 1, y, c);
                    sample[c] = (a * (1.0f - f) + b * f) / 255.0f;
                }
                if (!alphaWeighted)
                {
                    for (int c = 0; c < 4; ++c)
                        sum[c] += sample[c] * weight;
                    continue;
                }
                // A fully transparent sample adds nothing to the sums or to the total, so its
                // hidden colour cannot bleed into its neighbours and nothing is divided by zero.
                const float alpha = sample[0];
                for (int c = 1; c < 4; ++c)
                    sum[c] += (alpha > 0.0f ? sample[c] / alpha : 0.0f) * alpha * weight;
                total += alpha * weight;
            }
            for (int c = 0; c < 4; ++c)
            {
                // sum / total is the average colour without alpha, which is then multiplied by the
                // centre's alpha: an average of 0.8 under an alpha of 0.5 gives 0.4, stored as
                // 102. A transparent centre therefore becomes 0 in all four bytes, and so do the
                // colours where no tap found any alpha.
                float value = alphaWeighted ? (c == 0 ? centreAlpha
                                                      : (total > 0.0f ? sum[c] / total * centreAlpha : 0.0f))
                                            : sum[c] / set.divisor;
                out.v[size_t((y * in.width + x) * 4 + c)] = std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f);
            }
        }
    return out;
}

SxImageRgbaBytes imageOf(const Planes& p)
{
    SxImageRgbaBytes image(p.width, p.height);
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.getData());
    // The values are whole numbers from 0 to 255 already, since each pass rounds and clamps, so
    // the cast loses nothing.
    for (size_t i = 0; i < p.v.size(); ++i)
        bytes[i] = std::uint8_t(p.v[i]);
    return image;
}

// The chain's members from entry to exit.
std::vector<GPUImageFilter*> membersOf(const GPUImageGaussianBlur& blur)
{
    // The blur lends these pointers, so they are used before its cleanUp.
    std::vector<GPUImageFilter*> members;
    for (auto* m : blur.getFilters())
        members.push_back(dynamic_cast<GPUImageFilter*>(m));
    return members;
}

SxImageRgbaBytes tapReference(const SxImageRgbaBytes& image, const std::vector<GPUImageFilter*>& members,
                              bool alphaWeighted)
{
    Planes p = planesOf(image);
    for (auto* member : members)
    {
        const TapSet set = tapsOf(member);
        // The order matters because each pass rounds to bytes: a member finishes its rounds before
        // the next starts, with vertical before horizontal.
        for (int round = 0; round < set.rounds; ++round)
            p = applyPass(applyPass(p, set, true, alphaWeighted), set, false, alphaWeighted);
    }
    return imageOf(p);
}

// The variance of the texel kernel of all members' rounds (per axis).
double tapVariance(const std::vector<GPUImageFilter*>& members)
{
    // Variances of blurs applied one after another add up, so a plain sum over members and rounds
    // is enough. The taps are mirrored, so the mean is 0 and the second moment is the variance.
    double variance = 0.0;
    for (auto* member : members)
    {
        const TapSet set = tapsOf(member);
        double moment = 0.0, total = 0.0;
        for (const auto& [offset, weight] : set.taps)
        {
            const double lower = std::floor(offset), f = offset - lower;
            // Linear filtering splits a tap's weight between two texels, which widens the kernel a
            // little: a tap at 1.5 counts as (1 + 4) / 2 = 2.5 and not as 1.5 squared, 2.25.
            moment += weight * ((1.0 - f) * lower * lower + f * (lower + 1.0) * (lower + 1.0));
            total += weight;
        }
        variance += set.rounds * moment / total; // each round blurs each axis once
    }
    return variance;
}

// A picture with edges, gradients and some noise.
SxImageRgbaBytes blurFixture(int width, int height, bool withTransparency)
{
    SxImageRgbaBytes image = makeRandomImage(width, height, 11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            // Cells of 9 by 7 pixels give red hard edges, with a ramp from 20 to below 220 in the
            // other cells. Green is noise of at most 63 on a ramp below 180, so it stays within a
            // byte.
            const bool inside = (x / 9 + y / 7) % 2 == 0;
            p.red = std::uint8_t(inside ? 230 : 20 + x * 200 / width);
            p.green = std::uint8_t((p.green / 4) + y * 180 / height);
            // Every fifth column is transparent but keeps its colour, which is what separates the
            // plain from the alpha-weighted blur.
            p.alpha = withTransparency ? std::uint8_t(x % 5 == 0 ? 0 : p.alpha) : 255;
            image.setPixel(p, x, y);
        }
    return image;
}

cv::Mat matOf(const SxImageRgbaBytes& image)
{
    // The Mat constructor only wraps the image's memory, hence the const_cast. The clone owns its
    // pixels and can outlive the image.
    return cv::Mat(image.getHeight(), image.getWidth(), CV_8UC4, const_cast<SxRgbaPixel*>(image.getData())).clone();
}

double meanDifference(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    const cv::Scalar m = cv::mean(d);
    // The worst channel decides, so an error in one channel is not thinned out by three good ones.
    return std::max({m[0], m[1], m[2], m[3]});
}
} // namespace

using GaussianBlurGroupTest = GpuTest;

TEST_F(GaussianBlurGroupTest, TheRadiusChoosesTheMembers)
{
    const ScopedGpuRender render;
    const struct
    {
        // The rows sit on both sides of each switch. At 3 and up to 24 the single member takes
        // half the radius (3 gives 1.5, 24 gives 12). At 24.1 and 175 the first of two members
        // takes a twentieth (175 gives 8.75), and at 176 it takes 0.035 of the radius, 6.16, with
        // more passes than the 2 asked for.
        float radius;
        const char* first;
        float firstSize;
        int firstPasses;
        const char* second;
        int secondPasses;
    } cases[] = {
        {3.0f, "GPUImageFractionalBoxBlurFilter", 1.5f, 2, nullptr, 0},
        {3.01f, "GPUImageBoxBlur", 1.505f, 2, nullptr, 0},
        {24.0f, "GPUImageBoxBlur", 12.0f, 2, nullptr, 0},
        {24.1f, "GPUImageBox8BlurFilter", 1.205f, 2, "GPUImageBox8BlurFilter", 2},
        {175.0f, "GPUImageBox8BlurFilter", 8.75f, 2, "GPUImageBox8BlurFilter", 2},
        {176.0f, "GPUImageBox8BlurFilter", 6.16f, 4, "GPUImageBox12BlurFilter", 3},
    };
    for (const auto& c : cases)
    {
        GPUImageGaussianBlur blur;
        // Radius 100 builds two members. If the next call added to them instead of replacing them,
        // the member count below would be wrong.
        blur.setRadius(100.0f, 2, false); // replaced by the second call
        blur.setRadius(c.radius, 2, false);
        const auto members = membersOf(blur);
        ASSERT_EQ(members.size(), c.second != nullptr ? 2u : 1u) << c.radius;
        EXPECT_EQ(members[0]->getDefaultProgramName(), c.first) << c.radius;
        EXPECT_EQ(blur.getEntryMember()->getDefaultProgramName(), c.first);
        if (auto* box = dynamic_cast<GPUImageBoxBlur*>(members[0]))
        {
            EXPECT_FLOAT_EQ(box->getRadius(), c.firstSize) << c.radius;
            EXPECT_EQ(box->getPasses(), c.firstPasses);
        }
        else
        {
            auto* fixed = dynamic_cast<GPUImageFixedTapBlurFilter*>(members[0]);
            EXPECT_NEAR(fixed->getSize(), c.firstSize, 1e-5f) << c.radius;
            EXPECT_EQ(fixed->getPasses(), c.firstPasses) << c.radius;
        }
        if (c.second != nullptr)
        {
            auto* second = dynamic_cast<GPUImageFixedTapBlurFilter*>(members[1]);
            EXPECT_EQ(second->getDefaultProgramName(), c.second);
            EXPECT_EQ(blur.getExitMember()->getDefaultProgramName(), c.second);
            EXPECT_FLOAT_EQ(second->getSize(), 1.0f);
            EXPECT_EQ(second->getPasses(), c.secondPasses) << c.radius;
            // The first member feeds the second and nothing else.
            EXPECT_EQ(members[0]->getTargets().size(), 1u);
        }
        blur.cleanUp();
    }
}

TEST_F(GaussianBlurGroupTest, GeneratedTextsCarryTheTapsAndTheirTotal)
{
    // The argument is the half radius. For 2.5 / 2 = 1.25 the result would differ; the text takes
    // 2.5 as the radius itself: pairs at 1.5 with weight 1 and at 3.5 with weight 0.25, and a
    // total of 0.5 + 2 + 0.5 = 3.
    EXPECT_TRUE(boxBlurFragmentText(2.5f, false).endsWith("gl_FragColor = fragmentColor/3.000000;}"));
    EXPECT_TRUE(boxBlurFragmentText(2.5f, false).contains("texelOffset * 3.500000) * 0.250000;"));
    EXPECT_TRUE(boxBlurFragmentText(12.0f, false).endsWith("fragmentColor/12.500000;}"));
    EXPECT_TRUE(boxBlurFragmentText(40.0f, false).endsWith("fragmentColor/12.500000;}")); // capped at 12
    EXPECT_TRUE(boxBlurFragmentText(0.0f, false).endsWith("fragmentColor/0.500000;}"));
    EXPECT_TRUE(boxBlurVertexText(1.0f).contains("texelWidthOffset*1.000000, texelHeightOffset*1.000000"));
}

// The blurs against the plain sums of their taps: each radius's members,
// with and without alpha weighting.
TEST_F(GaussianBlurGroupTest, EveryMemberKindMatchesItsTapReference)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = blurFixture(37, 29, true);
    for (bool alphaWeighted : {false, true})
        for (float radius : {0.0f, 2.0f, 3.0f, 5.0f, 11.0f, 24.0f, 30.0f, 180.0f})
        {
            GPUImageGaussianBlur blur;
            blur.setRadius(radius, 2, alphaWeighted);
            const SxImageRgbaBytes gpu = drawThrough(image, blur, blur);
            // Demultiplying a pass's 8-bit result by its alpha can double the
            // rounding of the pass before: a level more with alpha weighting.
            EXPECT_LE(maxByteDifference(gpu, tapReference(image, membersOf(blur), alphaWeighted)),
                      alphaWeighted ? 3 : 2)
                << "radius " << radius << (alphaWeighted ? " alpha-weighted" : "");
            blur.cleanUp();
        }
}

TEST_F(GaussianBlurGroupTest, EqualWeightBlurMatchesItsTapReference)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = blurFixture(33, 21, true);
    for (float size : {1.0f, 2.3f})
    {
        GPUImageEqualWeightBoxBlurFilter blur;
        // The radius table above never selects this class, so it is set up and drawn by itself, as
        // a chain of one member.
        ASSERT_TRUE(blur.setUp());
        blur.setBlurSize(size);
        EXPECT_LE(maxByteDifference(drawThrough(image, blur, blur), tapReference(image, {&blur}, false)), 2) << size;
        blur.cleanUp();
    }
}

TEST_F(GaussianBlurGroupTest, FlaggedAndPlainProgramsOfAClassLiveSideBySide)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = blurFixture(31, 23, true);
    std::vector<std::unique_ptr<SxImageRgbaBytes>> results;
    // If both variants shared one cache entry, the plain blur would draw with the flagged program
    // and miss its own reference. The check for a difference above 20 confirms that this picture
    // can tell the two apart.
    for (bool alphaWeighted : {true, false}) // the flagged program is built first
    {
        GPUImageGaussianBlur blur;
        blur.setRadius(40.0f, 1, alphaWeighted);
        results.push_back(std::make_unique<SxImageRgbaBytes>(drawThrough(image, blur, blur)));
        EXPECT_LE(maxByteDifference(*results.back(), tapReference(image, membersOf(blur), alphaWeighted)), 3);
        blur.cleanUp();
    }
    EXPECT_GT(maxByteDifference(*results[0], *results[1]), 20);

    // Fully transparent: the alpha-weighted blur gives transparent black.
    SxImageRgbaBytes clear = makeRandomImage(12, 9, 4);
    // The colours stay random under an alpha of 0, so a leak of hidden colour would show. The
    // three radii take the fractional, the box and the two-member form.
    for (int i = 0; i < 12 * 9; ++i)
        clear.getData()[i].alpha = 0;
    for (float radius : {2.0f, 10.0f, 60.0f})
    {
        GPUImageGaussianBlur blur;
        blur.setRadius(radius, 2, true);
        EXPECT_TRUE(setPixels(drawThrough(clear, blur, blur)).empty()) << radius;
        blur.cleanUp();
    }
}

using GpuBlurPassTest = GpuTest;

TEST_F(GpuBlurPassTest, TileRulesKeepTilesWithTheirMarginsInsideTheGlLimit)
{
    const struct
    {
        // The edge is the smaller of a preferred size, 2000 with eight processors or 768 with one,
        // and what the texture limit leaves after a margin on both sides: 1024 - 2 * 100 = 824, or
        // 256 - 2 * 96 = 64.
        int maxTexture, processors, margin, edge;
    } edges[] = {
        {16384, 8, 10, 2000}, {16384, 1, 10, 768}, {16384, 1, 2000, 768}, {1024, 8, 0, 1024},
        {1024, 8, 100, 824},  {256, 8, 96, 64},    {256, 4, 20, 216},     {512, 1, 200, 112},
    };
    for (const auto& c : edges)
        EXPECT_EQ(gaussianBlurTileEdge(c.maxTexture, c.processors, c.margin), c.edge)
            << c.maxTexture << " " << c.processors << " " << c.margin;

    const struct
    {
        // The margin is twice the radius, cut to a whole number: 24.4 gives 48. It is capped so
        // that a tile of 64 still fits, (16384 - 64) / 2 = 8160 and (256 - 64) / 2 = 96. Negative
        // and NaN radii give 0, and 3e9 does not fit an int, so the cap has to come before the
        // conversion.
        float radius;
        int maxTexture, margin;
    } margins[] = {{5.0f, 16384, 10}, {0.0f, 16384, 0}, {-3.0f, 16384, 0}, {std::nanf(""), 16384, 0},
                   {1e30f, 16384, 8160}, {3e9f, 16384, 8160}, {100.0f, 256, 96}, {24.4f, 16384, 48}};
    for (const auto& c : margins)
        EXPECT_EQ(gaussianBlurMargin(c.radius, c.maxTexture), c.margin) << c.radius;
    // Each pass reaches one radius further, so three passes of 8 need 24. The radius counts as at
    // most 12, hence 12 * 16 = 192 for the huge one.
    EXPECT_EQ(boxBlurMargin(8.0f, 3, 16384), 24);
    EXPECT_EQ(boxBlurMargin(1e20f, 16, 16384), 192);

    // A mask on a machine of one processor: 768-pixel tiles, margin twice the radius.
    int columns = 0, rows = 0;
    getTileCounts(SxStrokePoint(4000, 3000), gaussianBlurTileEdge(16384, 1, gaussianBlurMargin(10.0f, 16384)), columns,
                  rows);
    // 4000 / 768 is about 5.2 and 3000 / 768 about 3.9; both are rounded up, so a partly filled
    // tile counts.
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(rows, 4);
}

TEST_F(GpuBlurPassTest, TiledEqualsUntiled)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = blurFixture(300, 220, true);
    for (float radius : {5.0f, 24.0f, 100.0f})
        for (bool alphaWeighted : {false, true})
        {
            // The passes write into the image they are given, so each run gets its own copy.
            SxImageRgbaBytes whole(image), tiled(image);
            ASSERT_TRUE(gaussianBlurGpu(&whole, radius, alphaWeighted));
            // With a limit of 256 the 300-pixel width no longer fits one texture, which forces
            // tiles. At radius 100 the margin is capped at 96 and not 200, and the seams must
            // still stay within one level.
            GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
            ASSERT_TRUE(gaussianBlurGpu(&tiled, radius, alphaWeighted));
            GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
            EXPECT_LE(maxByteDifference(whole, tiled), 1) << radius << (alphaWeighted ? " alpha-weighted" : "");
        }
    SxImageRgbaBytes whole(image), tiled(image);
    ASSERT_TRUE(boxBlurGpu(&whole, 8.0f, 3));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
    ASSERT_TRUE(boxBlurGpu(&tiled, 8.0f, 3));
    EXPECT_LE(maxByteDifference(whole, tiled), 1);
}

// A mask blurs as opaque grey: the alpha-weighted form does not divide by 0.
TEST_F(GpuBlurPassTest, AMaskBlursAlikeWithAndWithoutTheFlag)
{
    const ScopedGpuRender render;
    SxImageAlphaByte mask(40, 30);
    for (int y = 10; y < 20; ++y)
        for (int x = 12; x < 28; ++x)
            mask.getData()[y * 40 + x] = 255;
    SxImageAlphaByte plain(&mask), flagged(&mask);
    ASSERT_TRUE(gaussianBlurGpu(&plain, 6.0f, false));
    ASSERT_TRUE(gaussianBlurGpu(&flagged, 6.0f, true));
    EXPECT_LE(maxByteDifference(plain, flagged), 1);
    // Pixel (20, 15) lies well inside the white rectangle. Pixel (9, 15) lies three pixels left of
    // its edge at x = 12, so it must be grey: brightened by the blur, but not filled.
    EXPECT_GT(plain.getData()[15 * 40 + 20], 200);
    EXPECT_GT(plain.getData()[15 * 40 + 9], 10);
    EXPECT_LT(plain.getData()[15 * 40 + 9], 200);

    SxImageRgbaBytes grey(40, 30);
    grey.copyFromAlpha(&mask);
    ASSERT_TRUE(gaussianBlurGpu(&grey, 6.0f, false));
    SxImageAlphaByte red(40, 30);
    // Channel 1 is red in the stored order. Blurring the mask directly and blurring it as a grey
    // picture must agree to the byte.
    grey.extractChannel(&red, 1);
    EXPECT_TRUE(sameBytes(red, plain));
}

TEST_F(GpuBlurPassTest, NearOpenCvsGaussianAtTheTapsSigmaAndItsBoxBlur)
{
    cv::setNumThreads(0); // OpenCV on this thread: its thread pool never starts
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = blurFixture(160, 120, false);
    for (float radius : {3.0f, 10.0f, 24.0f, 60.0f})
    {
        SxImageRgbaBytes gpu(image);
        ASSERT_TRUE(gaussianBlurGpu(&gpu, radius, false));
        // This blur draws nothing. It is configured to read the taps from which the matching sigma
        // follows: radius 3 has taps at 1.5 on both sides with weight 0.4, a moment of 0.8 * 2.5 =
        // 2, and over two rounds a variance of 4, so sigma is 2.
        GPUImageGaussianBlur blur;
        blur.setRadius(radius, 2, false);
        const double sigma = std::sqrt(tapVariance(membersOf(blur)));
        blur.cleanUp();
        cv::Mat reference;
        // An empty kernel size lets OpenCV derive it from sigma, and the replicated border matches
        // the clamped edges of the GPU blur. Repeated boxes only approximate a Gaussian, so the
        // mean difference is limited and not the largest.
        cv::GaussianBlur(matOf(image), reference, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        EXPECT_LE(meanDifference(matOf(gpu), reference), 2.0) << radius << " sigma " << sigma;
    }
    // Even radii up to 12 give whole pairs and thus a flat box of 2 * radius + 1 texels, which is
    // what cv::blur computes: radius 4 has taps at 1.5 and 3.5, covering texels 1 to 4 on each
    // side.
    for (int radius : {2, 4, 8, 12})
    {
        SxImageRgbaBytes gpu(image);
        ASSERT_TRUE(boxBlurGpu(&gpu, float(radius), 1));
        cv::Mat reference;
        cv::blur(matOf(image), reference, cv::Size(2 * radius + 1, 2 * radius + 1), cv::Point(-1, -1),
                 cv::BORDER_REPLICATE);
        cv::Mat d;
        cv::absdiff(matOf(gpu), reference, d);
        double worst = 0.0;
        // minMaxLoc wants a single channel here, so the four are laid side by side as one; the
        // limit then holds for the worst byte.
        cv::minMaxLoc(d.reshape(1), nullptr, &worst);
        EXPECT_LE(worst, 2.0) << radius;
    }
}
