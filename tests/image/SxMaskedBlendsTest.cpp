#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "image/SxBlendOperations.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
using DodgeBurn = std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes*, const SxImageRgbaBytes*,
                                     const SxImageAlphaByte*)>;
const std::pair<const char*, DodgeBurn> dodgeBurnFamily[] = {
    {"dodge burn", [](auto& d, auto b, auto l, auto m) { d.blendDodgeBurnMasked(b, l, m); }},
    {"dodge burn grey", [](auto& d, auto b, auto l, auto m) { d.blendDodgeBurnGreyMasked(b, l, m, 1.0f); }},
    {"dodge burn lightness", [](auto& d, auto b, auto l, auto m) { d.blendDodgeBurnLightnessMasked(b, l, m); }},
    {"burn grey", [](auto& d, auto b, auto l, auto m) { d.blendBurnGreyMasked(b, l, m); }},
    {"dodge grey", [](auto& d, auto b, auto l, auto m) { d.blendDodgeGreyMasked(b, l, m); }},
};

SxImageRgbaBytes onePixel(SxRgbaPixel p)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(p, 0, 0);
    return image;
}
} // namespace

// The blend colour of the dodge and burn pair is the vivid-light colour:
// with an opaque blend, a full mask and the base as destination, the result
// is that colour.
TEST(SxMaskedBlends, DodgeBurnGivesTheVividLightColour)
{
    const SxRgbaPixel a{255, 100, 30, 220}, b{255, 200, 60, 128};
    // Dodge 100 x 256 / 56 caps at 255; burn trunc(100 - (55 / 255) x 155) = 66;
    // (55 / 255) x 66 + (200 / 255) x 255 = 214.2.
    EXPECT_EQ(vividLightColour(a, b).red, 214);
    SxImageRgbaBytes destination = onePixel(a);
    const SxImageRgbaBytes base = onePixel(a), blend = onePixel(b);
    const auto full = filledMask(1, 1, 255);
    destination.blendDodgeBurnMasked(&base, &blend, full.get());
    EXPECT_EQ(destination.getPixel(0, 0), vividLightColour(a, b));
    // The image blend of the same pair agrees.
    SxImageRgbaBytes vivid = onePixel(a);
    blendVividLight(&vivid, &base, &blend);
    EXPECT_EQ(vivid.getPixel(0, 0), vividLightColour(a, b));
}

// Every member of the family, pixel by pixel, against its formula written
// out with the pixel operations: the blend colour (vivid light, burn or dodge
// of the base and the blend, greyed first where the member greys it; the
// lightness member keeps the colour's hue and saturation with its green as
// lightness), mixed into the destination by the blend's alpha, the
// destination's alpha scaled by the mask, then composited over the base.
// Random pixels, half of them opaque blends, so both the direct and the
// tabled colours are met.
TEST(SxMaskedBlends, DodgeBurnFamilyFollowsThePixelFormula)
{
    struct Member
    {
        const char* name;
        SxRgbaPixel (*colour)(SxRgbaPixel, SxRgbaPixel);
        bool grey, lightness;
    };
    const auto burn = [](SxRgbaPixel a, SxRgbaPixel b) {
        SxRgbaPixel k{};
        burnPixel(k, a, b);
        return k;
    };
    const auto dodge = [](SxRgbaPixel a, SxRgbaPixel b) {
        SxRgbaPixel k{};
        dodgePixelMix(k, a, b);
        return k;
    };
    const Member members[] = {{"dodge burn", vividLightColour, false, false},
                              {"dodge burn grey", vividLightColour, true, false},
                              {"dodge burn lightness", vividLightColour, true, true},
                              {"burn grey", burn, true, false},
                              {"dodge grey", dodge, true, false}};
    const int w = 37, h = 23;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto randomPixel = [&] {
        return SxRgbaPixel{(std::uint8_t) (byte(rng) < 128 ? 255 : byte(rng)), (std::uint8_t) byte(rng),
                           (std::uint8_t) byte(rng), (std::uint8_t) byte(rng)};
    };
    SxImageRgbaBytes base(w, h), blend(w, h), start(w, h);
    SxImageAlphaByte mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            base.setPixel(randomPixel(), x, y);
            blend.setPixel(randomPixel(), x, y);
            start.setPixel(randomPixel(), x, y);
            mask.setValue(x, y, (std::uint8_t) byte(rng));
        }
    ASSERT_EQ(std::size(members), std::size(dodgeBurnFamily));
    for (std::size_t m = 0; m < std::size(members); ++m)
    {
        const Member& member = members[m];
        SCOPED_TRACE(member.name);
        SxImageRgbaBytes destination(&start);
        dodgeBurnFamily[m].second(destination, &base, &blend, &mask);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                SxRgbaPixel b = blend.getPixel(x, y);
                if (member.grey)
                    b.red = b.green = b.blue = (std::uint8_t) ((b.red + b.green + b.blue) / 3);
                const SxRgbaPixel a = base.getPixel(x, y);
                SxRgbaPixel k = member.colour(a, b);
                if (member.lightness)
                {
                    const std::uint8_t lightness = k.green;
                    k.toHsl();
                    k.green = lightness;
                    k.fromHsl();
                }
                SxRgbaPixel d = start.getPixel(x, y);
                const int keptAlpha = d.alpha;
                d.mixWith(k, (float) b.alpha / 255.0f);
                d.alpha = sxTruncByte((float) mask.getValue(x, y) / 255.0f * (float) keptAlpha);
                SxRgbaPixel expected = a;
                blendPixelOver(expected, d);
                ASSERT_EQ(destination.getPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(SxMaskedBlends, DodgeBurnFamilyWithoutBlendOrMask)
{
    const SxRgbaPixel a{255, 90, 140, 200}, d{180, 10, 250, 60};
    const SxImageRgbaBytes base = onePixel(a);
    for (const auto& [name, blend] : dodgeBurnFamily)
    {
        SCOPED_TRACE(name);
        // Blend alpha 0: the destination's colour stays; its alpha scaled by
        // the mask (128 / 255), composited over the base.
        SxImageRgbaBytes destination = onePixel(d);
        const SxImageRgbaBytes clearBlend = onePixel({0, 255, 0, 255});
        const auto half = filledMask(1, 1, 128);
        blend(destination, &base, &clearBlend, half.get());
        SxRgbaPixel expected = a;
        blendPixelOver(expected, SxRgbaPixel{(std::uint8_t) (128.0f / 255.0f * 180), d.red, d.green, d.blue});
        EXPECT_EQ(destination.getPixel(0, 0), expected);
        // Mask 0: the base.
        SxImageRgbaBytes masked = onePixel(d);
        const SxImageRgbaBytes opaqueBlend = onePixel({255, 30, 200, 90});
        const auto none = filledMask(1, 1, 0);
        blend(masked, &base, &opaqueBlend, none.get());
        EXPECT_EQ(masked.getPixel(0, 0), a);
    }
}

TEST(SxMaskedBlends, Multiply)
{
    const SxImageRgbaBytes white = onePixel({255, 255, 255, 255});
    const auto full = filledMask(1, 1, 255);
    // Mixed into white by 255 x 255 / 65535 of the product.
    SxImageRgbaBytes plain(white), squared(white);
    plain.blendMultiplyMasked(&white, &white, full.get(), 1.0f, nullptr);
    squared.blendMultiplySquaredMasked(&white, &white, full.get(), 1.0f, nullptr);
    EXPECT_EQ(plain.getPixel(0, 0), (SxRgbaPixel{255, 254, 254, 254}));
    EXPECT_EQ(squared.getPixel(0, 0), (SxRgbaPixel{255, 252, 252, 252}));
    // Mask, strength or the second image's alpha at 0: unchanged.
    const SxRgbaPixel d{200, 10, 20, 30};
    const auto none = filledMask(1, 1, 0);
    const SxImageRgbaBytes clear = onePixel({0, 255, 255, 255});
    for (int which = 0; which < 3; ++which)
    {
        SxImageRgbaBytes image = onePixel(d);
        image.blendMultiplyMasked(&white, which == 2 ? &clear : &white, which == 0 ? none.get() : full.get(),
                                  which == 1 ? 0.0f : 1.0f, nullptr);
        image.blendMultiplySquaredMasked(&white, which == 2 ? &clear : &white, which == 0 ? none.get() : full.get(),
                                         which == 1 ? 0.0f : 1.0f, nullptr);
        EXPECT_EQ(image.getPixel(0, 0), d) << which;
    }
}

TEST(SxMaskedBlends, OverlayWithAGreySource)
{
    const auto full = filledMask(1, 1, 255);
    struct Case
    {
        int base, grey, want;
    };
    // Below 128: (a x g) >> 7; from 128: 255 - ((255 - a)(255 - g) >> 7).
    for (const Case c : {Case{100, 200, 156}, Case{200, 100, 189}, Case{0, 255, 0}, Case{255, 0, 255}})
    {
        const SxImageRgbaBytes base = onePixel({255, (std::uint8_t) c.base, (std::uint8_t) c.base, (std::uint8_t) c.base});
        const SxImageRgbaBytes grey = onePixel({255, (std::uint8_t) c.grey, (std::uint8_t) c.grey, (std::uint8_t) c.grey});
        SxImageRgbaBytes destination = onePixel({255, 7, 7, 7});
        destination.blendOverlayGreyMasked(&base, &grey, full.get(), nullptr);
        EXPECT_EQ(destination.getPixel(0, 0), (SxRgbaPixel{255, (std::uint8_t) c.want, (std::uint8_t) c.want,
                                                           (std::uint8_t) c.want}))
            << c.base << " " << c.grey;
    }
    const SxImageRgbaBytes base = onePixel({255, 90, 90, 90});
    const auto none = filledMask(1, 1, 0);
    SxImageRgbaBytes destination = onePixel({255, 7, 7, 7});
    destination.blendOverlayGreyMasked(&base, &base, none.get(), nullptr);
    EXPECT_EQ(destination.getPixel(0, 0), base.getPixel(0, 0));
}

TEST(SxMaskedBlends, LightImage)
{
    struct Case
    {
        int base, light;
        float amount;
        int want;
    };
    // A black light: 2 x 200 - 255 = 145 in the first pass, 2 x 145 - 255 = 35 in the second.
    for (const Case c : {Case{200, 0, 1.0f, 35}, Case{200, 0, 0.0f, 145}, Case{200, 0, 0.5f, 90},
                         Case{100, 128, 1.0f, 100}, Case{100, 255, 0.0f, 223}})
    {
        const SxImageRgbaBytes base = onePixel({255, (std::uint8_t) c.base, (std::uint8_t) c.base, (std::uint8_t) c.base});
        const SxImageRgbaBytes light = onePixel({77, (std::uint8_t) c.light, (std::uint8_t) c.light, (std::uint8_t) c.light});
        SxImageRgbaBytes out(1, 1);
        out.blendLightImage(&base, &light, c.amount);
        const SxRgbaPixel p = out.getPixel(0, 0);
        EXPECT_EQ(p.red, c.want) << c.base << " " << c.light << " " << c.amount;
        EXPECT_EQ(p.blue, c.want);
        EXPECT_EQ(p.alpha, 77);
    }
}

// Any image or mask smaller than the base: the walk keeps to the destination
// and the mask, and images read outside give transparent black.
TEST(SxMaskedBlends, SmallerImagesAndMasks)
{
    const SxImageRgbaBytes base = makeOpaqueRandomImage(20, 16, 3);
    const SxImageRgbaBytes smallBlend = makeOpaqueRandomImage(5, 30, 4);
    const auto smallMask = filledMask(12, 8, 255);
    const auto fullMask = filledMask(20, 16, 255);
    const SxRgbaPixel untouched{1, 2, 3, 4};
    using Blend = std::function<void(SxImageRgbaBytes&, const SxImageAlphaByte*)>;
    std::vector<std::pair<const char*, Blend>> blends;
    for (const auto& [name, blend] : dodgeBurnFamily)
        blends.push_back({name, [&, blend = blend](auto& d, auto m) { blend(d, &base, &smallBlend, m); }});
    blends.push_back({"overlay", [&](auto& d, auto m) { d.blendOverlayGreyMasked(&base, &smallBlend, m, nullptr); }});
    blends.push_back({"multiply", [&](auto& d, auto m) { d.blendMultiplyMasked(&base, &smallBlend, m, 1.0f, nullptr); }});
    blends.push_back({"multiply squared",
                      [&](auto& d, auto m) { d.blendMultiplySquaredMasked(&base, &smallBlend, m, 1.0f, nullptr); }});
    blends.push_back({"light", [&](auto& d, auto) { d.blendLightImage(&base, &smallBlend, 0.5f); }});
    for (const auto& [name, blend] : blends)
    {
        SCOPED_TRACE(name);
        // A small mask: pixels beyond it are left.
        const auto destination = filledImage(20, 16, untouched);
        blend(*destination, smallMask.get());
        const bool usesMask = std::string(name) != "light";
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                if (usesMask && (x >= 12 || y >= 8))
                {
                    ASSERT_EQ(destination->getPixel(x, y), untouched) << x << "," << y;
                }
        // A small destination: written within itself alone (the sanitizer
        // sees any write beyond it).
        const auto smallDestination = filledImage(6, 4, untouched);
        blend(*smallDestination, fullMask.get());
        EXPECT_NE(smallDestination->getPixel(0, 0), untouched);
    }
}
