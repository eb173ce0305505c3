/*
 * Checks the GPU passes that blend a texture into an image against the same arithmetic done on the
 * CPU. Each texture blend has a twin in plain float, and worstAgainstFormula turns the comparison
 * of the two into one number of levels. Mask blend and hand tint are also run on flat inputs whose
 * results can be worked out by hand. Further tests compare a tiled draw with a single one and
 * check how a picture is cut into tiles. The passes write into the image they are given, so
 * wherever the original is needed afterwards a copy is handed over.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <array>
#include <functional>

#include "gpu/TiledGpuPasses.h"
#include "gpu/passes/CompositeTexturePasses.h"

namespace
{
using Colour = std::array<float, 4>; // r, g, b, a in 0..1

// Alpha lands at index 3, which the formulas below rely on when they treat c < 3 as colour.
Colour colourAt(const SxImageRgbaBytes& image, int x, int y)
{
    const SxRgbaPixel p = image.getPixel(x, y);
    return {p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, p.alpha / 255.0f};
}

// The base b picks the branch, not the texture. Both branches give o at b = 0.5, so there is no
// jump where they meet.
float overlayOf(float b, float o)
{
    return b < 0.5f ? 2.0f * b * o : 1.0f - 2.0f * (1.0f - o) * (1.0f - b);
}

// The blends in plain float, as a photo editor's: base the image, src the texture.
Colour overlayMultiply(Colour b, Colour o, float s)
{
    Colour out;
    for (int c = 0; c < 4; ++c)
    {
        // The strength acts twice, in o1 and again in the next line, so the result is not linear
        // in s. Alpha has no overlay: o1 is simply b[3], which is then multiplied by the texture's
        // alpha. With b = o = 0.5 and s = 1 the overlay is 0.5 and the result 0.25.
        const float o1 = (c < 3 ? overlayOf(b[c], o[c]) : b[3]) * s + b[c] * (1.0f - s);
        out[c] = b[c] * (1.0f - s) + o1 * o[c] * s;
    }
    return out;
}

// Takes the brighter of base and texture per colour channel, with the strength darkening the
// texture before the comparison.
Colour lighten(Colour b, Colour o, float s)
{
    Colour out;
    for (int c = 0; c < 4; ++c)
    {
        const float t = c < 3 ? std::max(b[c], o[c] * s) : o[3];
        // An opaque texture keeps t, a fully transparent one gives the bare texture colour. For
        // alpha t is already o[3], so the result carries the texture's alpha whatever the base
        // has.
        out[c] = t + (o[c] - t) * (1.0f - o[3]);
    }
    return out;
}

// Vivid light first, then a colour burn of that result with the same texture, each mixed with the
// base by s. At s = 1 with b = 0.75 and o = 0.5, vivid light leaves 0.75 and the burn gives 1 -
// 0.25 / 0.5 = 0.5.
Colour vividLightColorBurn(Colour b, Colour o, float s)
{
    // One 8-bit level, the floor for the divisors: texture values of 0 or 1 would otherwise divide
    // by zero.
    const float least = 1.0f / 255.0f;
    Colour out;
    for (int c = 0; c < 4; ++c)
    {
        // Alpha skips vivid light but still goes through the burn below, with the texture's alpha
        // as divisor.
        float v = b[3];
        if (c < 3)
            v = std::clamp(o[c] < 0.5f ? 1.0f - (1.0f - b[c]) / std::max(2.0f * o[c], least)
                                       : b[c] / std::max(1.0f - 2.0f * (o[c] - 0.5f), least),
                           0.0f, 1.0f);
        const float lit = v * s + b[c] * (1.0f - s);
        const float burnt = std::clamp(1.0f - (1.0f - lit) / std::max(o[c], least), 0.0f, 1.0f);
        out[c] = b[c] * (1.0f - s) + burnt * s;
    }
    return out;
}

// Runs from black through the texture's colour to white as the base gets brighter, then mixes that
// tint into the base by the texture's alpha times s.
Colour handTint(Colour b, Colour o, float s)
{
    // The plain mean of the three channels, not a weighted luminance. At exactly 0.5 the tint is
    // the texture's own colour.
    const float amount = (b[0] + b[1] + b[2]) / 3.0f;
    Colour tint;
    for (int c = 0; c < 4; ++c)
        tint[c] = amount <= 0.5f ? (c < 3 ? 0.0f : 1.0f) + (o[c] - (c < 3 ? 0.0f : 1.0f)) * (amount / 0.5f)
                                 : 1.0f + (o[c] - 1.0f) * (1.0f - (amount - 0.5f) / 0.5f);
    // Replaces the alpha the loop has just mixed, because the output alpha below needs the
    // texture's own.
    tint[3] = o[3];
    Colour out;
    for (int c = 0; c < 4; ++c)
        out[c] = b[c] + (tint[c] - b[c]) * (o[3] * s);
    // Overwrites the alpha mixed in the loop and does not depend on s. It can exceed 1, so the
    // caller has to clamp it.
    out[3] = b[3] + 1.0f - tint[3];
    return out;
}

using Blend = std::function<bool(SxImageRgbaBytes*, const SxImageRgbaBytes*, float)>;
using Formula = std::function<Colour(Colour, Colour, float)>;

// The largest difference in levels between the GPU's blend and the formula,
// the formula taken over its inputs moved by up to half a level: where the
// blend divides by a small source value, that half level is many levels out.
int worstAgainstFormula(const SxImageRgbaBytes& image, const SxImageRgbaBytes& texture, const SxImageRgbaBytes& blended,
                        float strength, const Formula& formula)
{
    // Half a level on the 0..1 scale, the most that rounding to a byte can move a value.
    const float half = 0.5f / 255.0f;
    int worst = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            Colour low, high;
            // Starts outside 0..1 on the wrong side, so the first clamped result replaces both low
            // and high.
            low.fill(2.0f);
            high.fill(-1.0f);
            // Nine combinations per pixel; one shift moves all four channels of an input together.
            for (float db : {-half, 0.0f, half})
                for (float ds : {-half, 0.0f, half})
                {
                    Colour b = colourAt(image, x, y), o = colourAt(texture, x, y);
                    for (int c = 0; c < 4; ++c)
                    {
                        b[c] = std::clamp(b[c] + db, 0.0f, 1.0f);
                        o[c] = std::clamp(o[c] + ds, 0.0f, 1.0f);
                    }
                    const Colour want = formula(b, o, strength);
                    for (int c = 0; c < 4; ++c)
                    {
                        // Clamped like a stored byte, since formulas such as handTint can leave
                        // 0..1.
                        low[c] = std::min(low[c], std::clamp(want[c], 0.0f, 1.0f));
                        high[c] = std::max(high[c], std::clamp(want[c], 0.0f, 1.0f));
                    }
                }
            const Colour got = colourAt(blended, x, y);
            for (int c = 0; c < 4; ++c)
            {
                // Zero while the GPU's value lies within the band, otherwise the distance to the
                // nearer end. A band of 0.48..0.49 and a result of 0.50 give 0.01, or 2.55 levels,
                // counted as 3.
                const float outside = std::max({0.0f, low[c] - got[c], got[c] - high[c]});
                worst = std::max(worst, int(std::lround(outside * 255.0f)));
            }
        }
    return worst;
}

// A texture with the extremes 0 and 255 in its channels (the divisions' edges) besides random values.
SxImageRgbaBytes extremeTexture(int width, int height)
{
    SxImageRgbaBytes texture = makeRandomImage(width, height, 21);
    // Only row 0 is changed, at every third column. Column 0 gets alpha 0 and blue 0, column 3
    // alpha 255 and blue 128, column 6 alpha 0 and blue 128; red stays 0 and green 255.
    for (int x = 0; x < width; x += 3)
        texture.setPixel(SxRgbaPixel::fromArgb(x % 2 ? 255 : 0, 0, 255, x % 4 ? 128 : 0), x, 0);
    return texture;
}
} // namespace

using CompositeTexturePassesTest = GpuTest;

TEST_F(CompositeTexturePassesTest, EveryBlendFollowsItsFormula)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = makeRandomImage(23, 17, 9);
    const SxImageRgbaBytes texture = extremeTexture(23, 17);
    const struct
    {
        const char* name;
        Blend blend;
        Formula formula;
    } cases[] = {
        {"overlay multiply", applyOverlayMultiplyTextureGpu, overlayMultiply},
        {"lighten", applyLightenTextureGpu, lighten},
        {"vivid light colour burn", applyVividLightColorBurnTextureGpu, vividLightColorBurn},
        {"hand tint", applyHandTintGpu, handTint},
    };
    for (const auto& c : cases)
        for (float strength : {0.0f, 0.35f, 1.0f})
        {
            SxImageRgbaBytes blended(image);
            ASSERT_TRUE(c.blend(&blended, &texture, strength)) << c.name;
            EXPECT_LE(worstAgainstFormula(image, texture, blended, strength, c.formula), 2)
                << c.name << " at " << strength;
        }
}

TEST_F(CompositeTexturePassesTest, MaskBlendAndHandTintEnds)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = makeRandomImage(19, 11, 2);
    const SxImageRgbaBytes source = makeRandomImage(19, 11, 3);
    SxImageAlphaByte mask(19, 11);
    // 7 shares no factor with 256, so the 209 pixels get 209 different mask values.
    for (int i = 0; i < 19 * 11; ++i)
        mask.getData()[i] = std::uint8_t(i * 7 % 256);
    SxImageRgbaBytes blended(image);
    ASSERT_TRUE(applyMaskBlendGpu(&blended, &source, &mask, 0.6f));
    int worst = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x)
        {
            // The mask protects the base: 0 gives the source in full, while 255 at strength 0.6
            // still goes 0.4 of the way to it.
            const float m = mask.getData()[y * 19 + x] / 255.0f;
            const Colour b = colourAt(image, x, y), o = colourAt(source, x, y), got = colourAt(blended, x, y);
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, int(std::lround(std::abs(b[c] + (o[c] - b[c]) * (1.0f - m * 0.6f) - got[c]) * 255.0f)));
        }
    EXPECT_LE(worst, 2);

    const struct
    {
        std::uint8_t maskValue;
        float strength;
        // With mask 0 the strength drops out of the formula, so the source is expected at 0.3 as
        // well as at 1.
        bool givesSource;
    } ends[] = {{0, 1.0f, true}, {0, 0.3f, true}, {255, 1.0f, false}};
    for (const auto& e : ends)
    {
        SxImageAlphaByte flat(19, 11);
        std::fill(flat.getData(), flat.getData() + 19 * 11, e.maskValue);
        SxImageRgbaBytes result(image);
        ASSERT_TRUE(applyMaskBlendGpu(&result, &source, &flat, e.strength));
        EXPECT_LE(maxByteDifference(result, e.givesSource ? source : image), 1) << int(e.maskValue);
    }
    // A mask of another size or no mask must be refused, with the image left as it was.
    SxImageAlphaByte wrongSize(5, 5);
    SxImageRgbaBytes untouched(image);
    EXPECT_FALSE(applyMaskBlendGpu(&untouched, &source, &wrongSize, 1.0f));
    EXPECT_FALSE(applyMaskBlendGpu(&untouched, &source, nullptr, 1.0f));
    EXPECT_TRUE(sameBytes(untouched, image));

    // Hand tint: mid grey takes the source's colour; black stays black with
    // the source's alpha; a transparent source keeps the colour, alpha + 1.
    const struct
    {
        // The first base averages 127.67, just above half, so its tint moves about 0.0013 of the
        // way to white, less than one level. In the last one alpha 100 + 255 is cut to 255.
        SxRgbaPixel base, src, expected;
    } tints[] = {
        {SxRgbaPixel::fromArgb(200, 128, 127, 128), SxRgbaPixel::fromArgb(255, 40, 90, 200),
         SxRgbaPixel::fromArgb(200, 40, 90, 200)},
        {SxRgbaPixel::fromArgb(255, 0, 0, 0), SxRgbaPixel::fromArgb(255, 40, 90, 200),
         SxRgbaPixel::fromArgb(255, 0, 0, 0)},
        {SxRgbaPixel::fromArgb(100, 70, 20, 220), SxRgbaPixel::fromArgb(0, 40, 90, 200),
         SxRgbaPixel::fromArgb(255, 70, 20, 220)},
    };
    for (const auto& t : tints)
    {
        SxImageRgbaBytes base(3, 2), src(3, 2);
        base.fill(t.base);
        src.fill(t.src);
        ASSERT_TRUE(applyHandTintGpu(&base, &src, 1.0f));
        const SxRgbaPixel got = base.getPixel(1, 1);
        EXPECT_NEAR(got.red, t.expected.red, 1);
        EXPECT_NEAR(got.green, t.expected.green, 1);
        EXPECT_NEAR(got.blue, t.expected.blue, 1);
        EXPECT_NEAR(got.alpha, t.expected.alpha, 1);
    }
}

// A texture smaller than the image and of another aspect covers every tile,
// stretched per axis: tiles give the single draw's picture, up to rounding
// where the tiles meet.
TEST_F(CompositeTexturePassesTest, TextureIsStretchedOverEveryTile)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = makeRandomImage(150, 100, 8);
    SxImageRgbaBytes texture(40, 13);
    // Red climbs by 6 a column up to 234 and green by 19 a row up to 228, so a texture stretched
    // or placed wrongly shows up as a colour error.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 40; ++x)
            texture.setPixel(SxRgbaPixel::fromArgb(255, std::uint8_t(x * 6), std::uint8_t(y * 19), 140), x, y);
    const Blend blends[] = {applyOverlayMultiplyTextureGpu, applyLightenTextureGpu, applyVividLightColorBurnTextureGpu};
    for (const auto& blend : blends)
    {
        SxImageRgbaBytes single(image), tiled(image);
        // The turn before left the limit at 64, so it has to be lifted again before the single
        // draw.
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        ASSERT_TRUE(blend(&single, &texture, 0.8f));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(64);
        ASSERT_TRUE(blend(&tiled, &texture, 0.8f));
        int worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x)
            {
                // Skips remainders 0..3 and 57..59, a band of seven pixels about each multiple of
                // 60 on either axis.
                const bool nearSeam = std::abs(x % 60 - 30) > 26 || std::abs(y % 60 - 30) > 26;
                if (nearSeam)
                    continue;
                const SxRgbaPixel p = single.getPixel(x, y), q = tiled.getPixel(x, y);
                worst = std::max({worst, std::abs(p.red - q.red), std::abs(p.green - q.green),
                                  std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
            }
        EXPECT_LE(worst, 3);
        EXPECT_GT(maxByteDifference(tiled, image), 20); // the blend did reach the picture
    }
}

TEST_F(CompositeTexturePassesTest, VividLightTilesWithinTheGlLimit)
{
    const struct
    {
        int maxTexture, processors, edge, columns, rows;
    } cases[] = {{16384, 4, 4000, 2, 1}, {16384, 1, 2000, 3, 2}, {2048, 4, 2048, 3, 2}, {1000, 8, 1000, 5, 3}};
    // The expected counts are the picture's size over the edge, rounded up: 5000 / 2048 gives 3
    // columns and 3000 / 2048 gives 2 rows. The third and fourth cases have the texture limit
    // itself as the edge.
    for (const auto& c : cases)
    {
        const int edge = vividLightTileEdge(c.maxTexture, c.processors);
        EXPECT_EQ(edge, c.edge);
        int columns = 0, rows = 0;
        getTileCounts(SxStrokePoint(5000, 3000), edge, columns, rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
    }
}
