// Masked layer blends of a base and a blend image into this image, weighted
// by an alpha mask (SxImageRgbaBytes::blendDodgeBurnMasked and its family,
// blendOverlayGreyMasked, blendMultiplyMasked, blendMultiplySquaredMasked,
// blendLightImage). Each walks the base image (or the rectangle) cut to the
// images it writes and the mask it reads; other images read outside their
// extent give transparent black. Every pixel reads only its own position, so
// the base or the blend may be this image.
#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "foundation/SxWorkerPool.h"
#include "image/SxBlendOperations.h"
#include "image/SxColourModels.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
// The zeroed pixel is what callers get for a null image or a position outside it. That is why the
// blends check only the base and the mask for null and let the blend, grey or light image be
// missing.
SxRgbaPixel readPixel(const SxImageRgbaBytes* image, int x, int y) noexcept
{
    SxRgbaPixel p{};
    if (image != nullptr)
        image->getPixelIfInside(p, x, y);
    return p;
}

// Runs f(x, y) over walked (null rectangle: all of it), cut to this image and
// the mask, rows on the worker pool.
template <typename F>
void walkArea(const SxImageRgbaBytes& walked, const SxImageRgbaBytes& destination, const SxImageAlphaByte& mask,
              const SxFloatRect* rect, F f)
{
    int x0 = 0, y0 = 0;
    // The limits are inclusive. Cutting to the destination as well lets the callbacks index its
    // pixel data directly without a check of their own, and cutting to the mask keeps its reads
    // inside. The callback runs on several workers at once, so it may write only the pixel at its
    // own x and y.
    int x1 = std::min({walked.getWidth(), destination.getWidth(), mask.getWidth()}) - 1;
    int y1 = std::min({walked.getHeight(), destination.getHeight(), mask.getHeight()}) - 1;
    if (rect != nullptr)
    {
        // The clamp comes before the cast because a float beyond int range has no defined
        // conversion. Fractions are dropped, so edges of 10.7 and 20.3 walk columns 10 to 20, both
        // included. A rectangle wholly outside leaves a start beyond its end and the walk returns.
        const auto cut = [](float v) { return (int) std::clamp((double) v, -1.0, 1.0e9); };
        x0 = std::max(x0, cut(rect->left));
        y0 = std::max(y0, cut(rect->top));
        x1 = std::min(x1, cut(rect->right));
        y1 = std::min(y1, cut(rect->bottom));
    }
    if (x1 < x0 || y1 < y0)
        return;
    sxParallelPixelRows(y0, y1 + 1, x1 - x0 + 1, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = x0; x <= x1; ++x)
                f(x, y);
    });
}

enum class DodgeBurnColour
{
    vivid,
    vividLightness,
    burn,
    dodge
};

// The blend colour of one opaque blend pixel: channel by channel a function
// of the base's and the blend's channel alone, so tabled once per colour from
// the pixel operations themselves.
using ChannelTable = std::array<std::array<std::uint8_t, 256>, 256>;

template <typename Colour>
ChannelTable makeChannelTable(Colour colour)
{
    ChannelTable table{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
        {
            const auto av = (std::uint8_t) a, bv = (std::uint8_t) b;
            // Both inputs are opaque greys, so one call yields the result for a pair of channel
            // values and any of its three channels could be read. This holds only for an operation
            // that treats red, green and blue alike and apart from each other; one that mixes
            // channels must not be tabled. The first index is the base, the second the blend,
            // 65536 bytes in all.
            table[(std::size_t) a][(std::size_t) b] = colour(SxRgbaPixel{255, av, av, av}, SxRgbaPixel{255, bv, bv, bv}).red;
        }
    return table;
}

SxRgbaPixel vividColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    return vividLightColour(a, b);
}

// Wraps an operation that writes to its first argument as one that returns its result, the
// signature tabledColour needs for its template argument.
SxRgbaPixel burnColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    SxRgbaPixel k{};
    burnPixel(k, a, b);
    return k;
}

SxRgbaPixel dodgeColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    SxRgbaPixel k{};
    dodgePixelMix(k, a, b);
    return k;
}

// colour(a, b) through its table when the blend is opaque.
template <SxRgbaPixel (*colour)(SxRgbaPixel, SxRgbaPixel)>
[[gnu::always_inline]] inline SxRgbaPixel tabledColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    // The table was made with a blend alpha of 255, so any other alpha has to take the direct
    // call.
    if (b.alpha != 255)
        return colour(a, b);
    // Each colour function has its own table, built when the first opaque blend pixel meets it.
    // Initialisation of a local static is thread-safe in C++, which matters because the first
    // callers may be several pool workers at once. The result takes the alpha of the base, since
    // the table holds channels only.
    static const ChannelTable table = makeChannelTable(colour);
    return SxRgbaPixel{a.alpha, table[a.red][b.red], table[a.green][b.green], table[a.blue][b.blue]};
}

// The blend colour of base a and blend b for one member of the family.
template <DodgeBurnColour colour>
SxRgbaPixel dodgeBurnColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    if constexpr (colour == DodgeBurnColour::vivid)
        return tabledColour<vividColour>(a, b);
    else if constexpr (colour == DodgeBurnColour::vividLightness)
    {
        SxRgbaPixel k = tabledColour<vividColour>(a, b);
        // Green has to be saved before the conversion, which overwrites the pixel in place. The
        // saved byte then replaces what the conversion left in the green place, and the way back
        // to RGB uses it.
        const std::uint8_t lightness = k.green;
        sxPixelToHslBytes(k);
        k.green = lightness;
        sxPixelFromHslBytes(k);
        return k;
    }
    else if constexpr (colour == DodgeBurnColour::burn)
        return tabledColour<burnColour>(a, b);
    else
        return tabledColour<dodgeColour>(a, b);
}

// The dodge and burn family: the blend colour of base and (grey) blend mixed
// into the destination by the blend's alpha, the destination's alpha scaled
// by the mask and strength, composited over the base. The colour and the
// grey choice are fixed per call, outside the pixel loop.
template <DodgeBurnColour colour, bool greyBlend>
void blendDodgeBurnPixels(SxImageRgbaBytes& destination, const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                          const SxImageAlphaByte* mask, float strength)
{
    walkArea(*base, destination, *mask, nullptr, [&](int x, int y) {
        SxRgbaPixel b = readPixel(blend, x, y);
        // The sum is divided as an integer, so 10, 20 and 31 give 20. The blend's alpha is left
        // alone and still sets the mixing weight below.
        if constexpr (greyBlend)
            b.red = b.green = b.blue = (std::uint8_t) ((b.red + b.green + b.blue) / 3);
        const SxRgbaPixel a = readPixel(base, x, y);
        const SxRgbaPixel k = dodgeBurnColour<colour>(a, b);
        // This is a copy, and the pixel is written once at the end, after all reads. The
        // destination's earlier content matters: its colour is what the blend colour is mixed
        // into, and its alpha limits how much of the result covers the base.
        SxRgbaPixel d = destination.getData()[x + (std::ptrdiff_t) y * destination.getWidth()];
        const int keptAlpha = d.alpha;
        d.mixWith(k, (float) b.alpha / 255.0f);
        // Uses the alpha from before the mix, so whatever mixWith does to alpha has no effect
        // here. A mask of 255, strength 0.5 and an earlier alpha of 200 give 100. Where the mask
        // or the earlier alpha is 0 the layer gets alpha 0, and the base is what remains.
        d.alpha = sxTruncByte((float) mask->getValue(x, y) / 255.0f * strength * (float) keptAlpha);
        SxRgbaPixel out = a;
        blendPixelOver(out, d);
        destination.setPixel(out, x, y);
    });
}

void blendDodgeBurnFamily(SxImageRgbaBytes& destination, const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                          const SxImageAlphaByte* mask, DodgeBurnColour colour, bool greyBlend, float strength)
{
    if (base == nullptr || mask == nullptr)
        return;
    // The choice arrives at run time but the pixel loop takes it as a template argument. Passing
    // an integral_constant carries the enumerator in the type of the parameter, so it can be read
    // as a constant inside the lambda. A new colour needs a case here and a branch in
    // dodgeBurnColour, whose last else takes everything not named.
    const auto run = [&](auto fixedColour) {
        constexpr DodgeBurnColour c = decltype(fixedColour)::value;
        if (greyBlend)
            blendDodgeBurnPixels<c, true>(destination, base, blend, mask, strength);
        else
            blendDodgeBurnPixels<c, false>(destination, base, blend, mask, strength);
    };
    using Fixed = DodgeBurnColour;
    switch (colour)
    {
        case Fixed::vivid:
            run(std::integral_constant<Fixed, Fixed::vivid>{});
            break;
        case Fixed::vividLightness:
            run(std::integral_constant<Fixed, Fixed::vividLightness>{});
            break;
        case Fixed::burn:
            run(std::integral_constant<Fixed, Fixed::burn>{});
            break;
        case Fixed::dodge:
            run(std::integral_constant<Fixed, Fixed::dodge>{});
            break;
    }
}

void blendMultiplyFamily(SxImageRgbaBytes& destination, const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                         const SxImageAlphaByte* mask, float strength, const SxFloatRect* rect, bool squared)
{
    if (first == nullptr || mask == nullptr)
        return;
    walkArea(*first, destination, *mask, rect, [&](int x, int y) {
        const SxRgbaPixel q = readPixel(first, x, y), p = readPixel(second, x, y);
        const auto product = [squared](int pc, int qc) {
            // The shift divides by 256, not 255, so white times white gives 254, and 252 when
            // squared. Two channels of 128 give 64, or 16 when squared.
            const int c = (pc * qc) >> 8;
            return (std::uint8_t) (squared ? (c * c) >> 8 : c);
        };
        const SxRgbaPixel c{q.alpha, product(p.red, q.red), product(p.green, q.green), product(p.blue, q.blue)};
        SxRgbaPixel& d = destination.getData()[x + (std::ptrdiff_t) y * destination.getWidth()];
        // The product is mixed into what the destination already holds, not into the first image,
        // so a caller that wants the first image to show where the mask is 0 must have it there
        // beforehand. Mask and alpha both run to 255, so at strength 1 the largest weight is 65025
        // / 65535 = 0.992. A missing second image has alpha 0 and so weight 0.
        d.mixWith(c, (float) mask->getValue(x, y) * ((float) p.alpha * strength) / 65535.0f);
    });
}
} // namespace

// Unlike the other four of the family, this one keeps the blend's own colours instead of turning
// them grey.
void SxImageRgbaBytes::blendDodgeBurnMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                            const SxImageAlphaByte* mask)
{
    blendDodgeBurnFamily(*this, base, blend, mask, DodgeBurnColour::vivid, false, 1.0f);
}

void SxImageRgbaBytes::blendDodgeBurnGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                                const SxImageAlphaByte* mask, float strength)
{
    blendDodgeBurnFamily(*this, base, blend, mask, DodgeBurnColour::vivid, true, strength);
}

void SxImageRgbaBytes::blendDodgeBurnLightnessMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                                     const SxImageAlphaByte* mask)
{
    blendDodgeBurnFamily(*this, base, blend, mask, DodgeBurnColour::vividLightness, true, 1.0f);
}

void SxImageRgbaBytes::blendBurnGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                           const SxImageAlphaByte* mask)
{
    blendDodgeBurnFamily(*this, base, blend, mask, DodgeBurnColour::burn, true, 1.0f);
}

void SxImageRgbaBytes::blendDodgeGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                            const SxImageAlphaByte* mask)
{
    blendDodgeBurnFamily(*this, base, blend, mask, DodgeBurnColour::dodge, true, 1.0f);
}

void SxImageRgbaBytes::blendOverlayGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* greySource,
                                              const SxImageAlphaByte* mask, const SxFloatRect* rect)
{
    if (base == nullptr || mask == nullptr)
        return;
    walkArea(*base, *this, *mask, rect, [&](int x, int y) {
        const SxRgbaPixel s = readPixel(greySource, x, y);
        const int g = (int) (0.7 * s.green + 0.15 * s.red + 0.15 * s.blue);
        const SxRgbaPixel a = readPixel(base, x, y);
        const auto overlay = [g](int ac) {
            // Grey 128 is close to neutral: a base channel of 64 stays 64 and 200 becomes 201.
            // Darker grey lowers the channel and lighter grey raises it, with the two formulas
            // meeting around 128.
            return sxClampByte(ac < 128 ? (ac * g) >> 7 : 255 - (((255 - ac) * (255 - g)) >> 7));
        };
        const SxRgbaPixel o{(std::uint8_t) (s.alpha * a.alpha / 255), overlay(a.red), overlay(a.green),
                            overlay(a.blue)};
        SxRgbaPixel d = getData()[x + (std::ptrdiff_t) y * getWidth()];
        blendPixelOver(d, o);
        // The weight pulls towards the base and so runs against the mask: 0 at mask 255, which
        // keeps the composite, and 1 at mask 0, which puts the base there in place of the
        // destination's earlier pixel.
        d.mixWith(a, 1.0f - (float) mask->getValue(x, y) / 255.0f);
        setPixel(d, x, y);
    });
}

void SxImageRgbaBytes::blendMultiplyMasked(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                                           const SxImageAlphaByte* mask, float strength, const SxFloatRect* rect)
{
    blendMultiplyFamily(*this, first, second, mask, strength, rect, false);
}

void SxImageRgbaBytes::blendMultiplySquaredMasked(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                                                  const SxImageAlphaByte* mask, float strength,
                                                  const SxFloatRect* rect)
{
    blendMultiplyFamily(*this, first, second, mask, strength, rect, true);
}

void SxImageRgbaBytes::blendLightImage(const SxImageRgbaBytes* base, const SxImageRgbaBytes* light, float amount)
{
    if (base == nullptr)
        return;
    // The light image does not limit the area. Where it is missing or too small its pixel reads as
    // transparent black, and as the result takes the light's alpha, those pixels are written with
    // alpha 0.
    const int width = std::min(base->getWidth(), getWidth()), height = std::min(base->getHeight(), getHeight());
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < width; ++x)
            {
                const SxRgbaPixel a = readPixel(base, x, y), l = readPixel(light, x, y);
                const double lum = (a.red + a.green + a.blue) / 765.0;
                const auto channel = [&](int ac, int lc) {
                    const double v = lc / 255.0;
                    // Light above the middle scales the channel up, more strongly where the base
                    // pixel is dark (lum near 0); below the middle it takes away a share of the
                    // distance to 255. A base channel of 0 therefore stays 0 under bright light,
                    // and one of 255 stays 255 under dark light.
                    double f1 = v > 0.5 ? ac + ac * std::pow((v - 0.5) * 1.75, 2.0) * (2.0 - lum)
                                        : ac - (1.0 - 2.0 * v) * (255.0 - ac);
                    f1 = sxTruncByte(f1);
                    // The second step starts from the truncated f1 and strengthens it, and amount
                    // chooses between the two. For a grey base of 100 and a light of 204, v is
                    // 0.8, f1 is 144 and f2 is 187; amount 0.5 gives 165.
                    double f2 = v > 0.5 ? f1 + (v - 0.5) * f1 : f1 - (1.0 - f1 / 255.0) * 255.0 * (1.0 - 2.0 * v);
                    f2 = sxTruncByte(f2);
                    return sxTruncByte(f1 * (1.0 - amount) + f2 * amount);
                };
                setPixel(SxRgbaPixel{l.alpha, channel(a.red, l.red), channel(a.green, l.green),
                                     channel(a.blue, l.blue)},
                         x, y);
            }
    });
}
