/*
 * Blends images pixel by pixel with the usual layer modes, for RGBA images, alpha masks and single
 * pixels. Each image operation builds an Extent, the range common to the images it visits, and
 * runs a lambda over it; pixels outside that range keep their values. The lambda copies its input
 * pixels, computes a colour with a byte rule, and either stores it or mixes it into the
 * destination by some alpha, mask or factor. Which operand is the base, whose alpha is the weight
 * and whether the old destination counts differ from function to function, so check these before
 * swapping one for another. A result depends on the same position in each image, apart from tops
 * read through ScaledReader.
 */
#include "image/SxBlendOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Inclusive range of pixels an operation visits.
struct Extent
{
    // The bounds include x1 and y1, so the default of -1 describes an empty range, as does an
    // image of zero width or height.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    template <typename Image>
    static Extent of(const Image* image)
    {
        Extent e;
        e.x1 = image->getWidth() - 1;
        e.y1 = image->getHeight() - 1;
        return e;
    }

    // Keeps the range inside another image that is read or written.
    template <typename Image>
    Extent& within(const Image* image)
    {
        // A null image sets no limit, which lets multiplyByMaskGated pass its optional gate
        // straight in.
        if (image != nullptr)
        {
            x1 = std::min(x1, image->getWidth() - 1);
            y1 = std::min(y1, image->getHeight() - 1);
        }
        return *this;
    }

    // The clip rectangle cut onto the range (SxFloatRect::clipTo), edges truncated.
    Extent& clippedTo(const SxFloatRect* clip)
    {
        if (clip == nullptr)
            return *this;
        SxFloatRect r = *clip;
        r.clipTo(SxFloatRect((float) x0, (float) y0, (float) x1, (float) y1));
        // The max and min keep the range from ever growing, whatever the clip holds. Since the
        // edges are inclusive, a right edge of 10.7 truncates to 10 and column 10 is still
        // visited.
        x0 = std::max(x0, (int) r.left);
        y0 = std::max(y0, (int) r.top);
        x1 = std::min(x1, (int) r.right);
        y1 = std::min(y1, (int) r.bottom);
        return *this;
    }

    template <typename F>
    void forEach(F f) const
    {
        // Rows run top to bottom on the calling thread; an empty range calls f not once.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                f(x, y);
    }
};

// These accessors do no bounds checks of their own and rely on Extent for that. Each indexes with
// its own image's width, so images of different sizes can be combined. A non-const image yields a
// reference to write through, a const one a copy.
inline SxRgbaPixel& at(SxImageRgbaBytes* image, int x, int y) noexcept
{
    return image->getData()[x + (std::ptrdiff_t) y * image->getWidth()];
}
inline SxRgbaPixel at(const SxImageRgbaBytes* image, int x, int y) noexcept
{
    return image->getData()[x + (std::ptrdiff_t) y * image->getWidth()];
}
inline std::uint8_t& at(SxImageAlphaByte* image, int x, int y) noexcept
{
    return image->getRowPointer(y)[x];
}
inline int at(const SxImageAlphaByte* image, int x, int y) noexcept
{
    return image->getValue(x, y);
}

inline std::uint8_t clampByte(int v) noexcept
{
    // Takes an int, so float results are truncated before they are clamped: 99.9 becomes 99.
    return (std::uint8_t) std::clamp(v, 0, 255);
}

// A pixel whose red, green and blue are f(channel of a, channel of b); alpha given.
template <typename F>
inline SxRgbaPixel channels(SxRgbaPixel a, SxRgbaPixel b, std::uint8_t alpha, F f)
{
    // The result of f is narrowed without a clamp, so f must itself return 0..255. The order of a
    // and b matters to rules such as overlay, where the first argument is the base.
    return SxRgbaPixel{ alpha, (std::uint8_t) f(a.red, b.red), (std::uint8_t) f(a.green, b.green),
                        (std::uint8_t) f(a.blue, b.blue) };
}

inline SxRgbaPixel mixed(SxRgbaPixel x, SxRgbaPixel c, float w) noexcept
{
    // Works on a copy of x; w is the weight of c, with 0 keeping x.
    x.mixWith(c, w);
    return x;
}

inline SxRgbaPixel over(SxRgbaPixel x, SxRgbaPixel c) noexcept
{
    blendPixelOver(x, c);
    return x;
}

inline SxRgbaPixel hsl(SxRgbaPixel p) noexcept
{
    // After the conversion red holds the hue, green the lightness and blue the saturation, which
    // is how the colour modes below pick their parts.
    p.toHsl();
    return p;
}

// The colour-mode pixel: hue and saturation of hs, lightness of l.
inline SxRgbaPixel fromHueSat(SxRgbaPixel hs, std::uint8_t lightness, std::uint8_t alpha) noexcept
{
    // The lightness goes into the green slot, the place fromHsl expects it in.
    SxRgbaPixel c{ alpha, hs.red, lightness, hs.blue };
    c.fromHsl();
    return c;
}

inline int burnByte(int p, int q) noexcept
{
    // Avoids dividing by zero; a q of 0 gives black even where p is 255.
    if (q == 0)
        return 0;
    // For p = 200 and q = 128: 1 - (55 / 255) / (128 / 255) = 0.5703, and times 255 that is 145.4,
    // so 145.
    const double v = 255.0 * std::max(1.0 - (1.0 - p / 255.0) / (q / 255.0), 0.0);
    return std::clamp((int) v, 0, 255);
}

// Position in a top image of another size: nearest sampling scaled to the base.
struct ScaledReader
{
    const SxImageRgbaBytes* top;
    bool sameSize;
    float sx, sy;

    // The factors map base columns and rows to those of the top: a top 50 wide over a base 100
    // wide gives sx = 0.5, and column 99 reads column 49. The max keeps an empty base from
    // dividing by zero.
    ScaledReader(const SxImageRgbaBytes* t, const SxImageRgbaBytes* base)
        : top(t), sameSize(t->getWidth() == base->getWidth() && t->getHeight() == base->getHeight()),
          sx((float) t->getWidth() / (float) std::max(base->getWidth(), 1)),
          sy((float) t->getHeight() / (float) std::max(base->getHeight(), 1))
    {
    }

    SxRgbaPixel read(int x, int y) const noexcept
    {
        // Equal sizes skip the float scaling and read the pixel directly.
        if (sameSize)
            return at(top, x, y);
        return top->getPixel((int) (sx * (float) x), (int) (sy * (float) y));
    }
};
} // namespace

//==== Byte rules ===============================================================

int screenBytes(int a, int b) noexcept
{
    // Multiplies the inverted values and inverts the product: 128 with 128 gives 255 - 127 * 127 /
    // 255 = 191.75, truncated to 191. Either input at 255 gives 255.
    return (int) (255.0f - (float) ((255 - a) * (255 - b)) / 255.0f);
}

int overlayBytes(int base, int top) noexcept
{
    int v;
    // The base alone chooses the branch. Base 200 with top 100 gives 255 + 2 * 55 * (-155) / 255 =
    // 255 - 66 = 189; base 100 with top 200 gives 40000 / 255 = 156. The integer division
    // truncates toward zero in both.
    if (base >= 128)
        v = 255 + 2 * (255 - base) * (top - 255) / 255;
    else
        v = 2 * top * base / 255;
    return std::clamp(v, 0, 255);
}

int hardOverlayBytes(int base, int top) noexcept
{
    // True for a base up to 127. The rule divides by 128 where overlayBytes works with 255 / 2, so
    // results can differ slightly: base 127 under top 255 gives 32385 >> 7 = 253, while
    // overlayBytes gives 254.
    if ((float) base / 255.0f < 0.5f)
        return (top * base) >> 7;
    return std::max(255 - (255 - top) * (255 - base) / 128, 0);
}

//==== Colour modes ===============================================================

void blendColorMode(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    // Puts p's hue and saturation on q's lightness, then mixes that into q by p's alpha. The old
    // content of d is not read.
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c = fromHueSat(hsl(pp), hsl(qp).green, qp.alpha);
        at(d, x, y) = mixed(qp, c, (float) pp.alpha / 255.0f);
    });
}

void blendColorModeInto(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    // Makes the same colour as blendColorMode but mixes it into what d already holds, weighted by
    // q's alpha instead of p's.
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c = fromHueSat(hsl(pp), hsl(qp).green, pp.alpha);
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

void blendHueMode(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel hp = hsl(pp), hq = hsl(qp);
        // Only the hue comes from p; lightness and saturation are q's.
        SxRgbaPixel c{ pp.alpha, hp.red, hq.green, hq.blue };
        c.fromHsl();
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

//==== Screen, overlay and soft light ===============================================

void blendScreen(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    // The alpha of q serves twice, as the alpha of the screened colour and as its weight over d.
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c = channels(pp, qp, qp.alpha, screenBytes);
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

void blendScreenColor(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, SxRgbaPixel k)
{
    // With a constant colour the weight is the same for the whole range: k's alpha.
    Extent::of(p).within(d).forEach([&](int x, int y) {
        const SxRgbaPixel c = channels(k, at(p, x, y), k.alpha, screenBytes);
        at(d, x, y) = mixed(at(d, x, y), c, (float) k.alpha / 255.0f);
    });
}

void blendScreenAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q)
{
    // Stores the screened value outright; there is no weight, and the old mask value is lost.
    Extent::of(p).within(d).within(q).forEach(
        [&](int x, int y) { at(d, x, y) = (std::uint8_t) screenBytes(at(p, x, y), at(q, x, y)); });
}

void blendOverlayScaled(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // There is no clamp here, so q's alpha times factor must stay within 0..255; a factor from
        // 0 to 1 ensures that. blendOverlayClipped does clamp.
        const auto alpha = (std::uint8_t) (int) ((float) qp.alpha * factor);
        // q is the base and p the top, the reverse of blendOverlay.
        const SxRgbaPixel c = channels(qp, pp, alpha, overlayBytes);
        at(d, x, y) = over(at(d, x, y), c);
    });
}

void blendOverlayAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q)
{
    // Here too q is the base and p the top; blendHardOverlayAlpha takes them the other way round.
    Extent::of(p).within(d).within(q).forEach(
        [&](int x, int y) { at(d, x, y) = (std::uint8_t) overlayBytes(at(q, x, y), at(p, x, y)); });
}

void SxImageRgbaBytes::blendSoftLight(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, const SxFloatRect* clip)
{
    Extent::of(p).within(this).within(q).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c = channels(pp, qp, pp.alpha, [](int pc, int qc) {
            // s is the screen of the two channels. The result goes from their product to s as p
            // gets brighter, the weights 255 - pc and pc adding up to 255. A q of about 128 leaves
            // p nearly unchanged: for pc = 100 the parts are about 30 and 70.
            const int s = 255 - divideBy255((255 - pc) * (255 - qc));
            return divideBy255(divideBy255(pc * qc) * (255 - pc)) + divideBy255(s * pc);
        });
        // Fades back to p as q gets more transparent; the old destination is not read.
        at(this, x, y) = mixed(c, pp, 1.0f - (float) qp.alpha / 255.0f);
    });
}

void SxImageRgbaBytes::blendOverlay(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, const SxFloatRect* clip)
{
    // The range is not cut to q, because a q of another size is stretched over p. Such a q is read
    // at other positions than the one being written, so it must not be the destination.
    const ScaledReader top(q, p);
    Extent::of(p).within(this).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = top.read(x, y);
        // Both alphas count: 128 and 128 give 16384 / 255 = 64.25, stored as 64.
        const auto alpha = (std::uint8_t) (int) ((float) (pp.alpha * qp.alpha) / 255.0f);
        at(this, x, y) = over(at(this, x, y), channels(pp, qp, alpha, overlayBytes));
    });
}

void blendOverlayClipped(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor,
                         const SxFloatRect* clip)
{
    const ScaledReader top(q, p);
    Extent::of(p).within(d).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = top.read(x, y);
        // The clamp lets factor exceed 1: a combined alpha of 200 with factor 1.5 comes to 300 and
        // is held at 255.
        const int alpha = (int) ((float) (qp.alpha * pp.alpha / 255) * factor);
        at(d, x, y) = over(at(d, x, y), channels(pp, qp, clampByte(alpha), overlayBytes));
    });
}

void blendOverlayMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q,
                        const SxImageAlphaByte* m, const SxFloatRect* clip)
{
    // Unlike blendOverlayClipped, q is not scaled here, so the range also ends where q or the mask
    // ends.
    Extent::of(p).within(d).within(q).within(m).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // The overlay's opacity is the product of q's alpha, p's alpha and the mask, brought back
        // to a byte after each multiplication.
        const int alpha = divideBy255(divideBy255(qp.alpha * pp.alpha) * at(m, x, y));
        at(d, x, y) = over(at(d, x, y), channels(pp, qp, (std::uint8_t) alpha, overlayBytes));
    });
}

void blendOverlayColorMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m,
                             SxRgbaPixel k, const SxFloatRect* clip)
{
    Extent::of(p).within(d).within(m).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        // The mask scales k's alpha first and p's alpha scales the outcome, so the colour shows
        // only where the mask and p both have coverage.
        const int alpha = (int) ((float) (divideBy255(at(m, x, y) * k.alpha) * pp.alpha) / 255.0f);
        at(d, x, y) = over(at(d, x, y), channels(pp, k, (std::uint8_t) alpha, overlayBytes));
    });
}

void blendHardOverlayAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q,
                           const SxFloatRect* clip)
{
    // p is the base that picks the branch of the rule, q the top; the result replaces the mask
    // value without any weight.
    Extent::of(p).within(d).within(q).clippedTo(clip).forEach(
        [&](int x, int y) { at(d, x, y) = (std::uint8_t) hardOverlayBytes(at(p, x, y), at(q, x, y)); });
}

void SxImageRgbaBytes::blendHardOverlayByDifference(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q,
                                                    float factor, int level)
{
    Extent::of(this).within(p).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // The further q's mean brightness lies from level, on either side, the stronger the
        // overlay. With mean 200, level 128, both alphas 255 and factor 1 the alpha is about 72; a
        // mean equal to level gives 0.
        const int mean = (qp.red + qp.green + qp.blue) / 3;
        const float alpha =
            (float) std::abs(mean - level) / 255.0f * (float) (qp.alpha * pp.alpha) * factor / 255.0f;
        at(this, x, y) = over(at(this, x, y), channels(pp, qp, clampByte((int) alpha), hardOverlayBytes));
    });
}

//==== Lighten, darken, normal ========================================================

void SxImageRgbaBytes::blendLighten(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor)
{
    Extent::of(this).within(p).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        SxRgbaPixel& dp = at(this, x, y);
        // factor scales q before the comparison and may exceed 1, hence the cap at 255. The colour
        // carries the destination's own alpha, and q's alpha decides how much of it is mixed in.
        const SxRgbaPixel c = channels(pp, qp, dp.alpha, [factor](int pc, int qc) {
            return std::min(std::max(pc, (int) ((float) qc * factor)), 255);
        });
        dp = mixed(dp, c, (float) qp.alpha / 255.0f);
    });
}

void SxImageAlphaByte::blendLighten(const SxImageAlphaByte* p, const SxImageAlphaByte* q, float factor)
{
    Extent::of(this).within(p).within(q).forEach([&](int x, int y) {
        const int qv = at(q, x, y);
        const int c = std::min(std::max(at(p, x, y), (int) ((float) qv * factor)), 255);
        // The value of q is also its weight, on a scale of 0..256 so that the shift by 8 is exact
        // at both ends: 0 keeps dv and 255 gives w = 256 and stores c. With dv = 100, p = 50, q =
        // 128 and factor 1, w and c are 128 and the result is 29311 >> 8 = 114.
        const int w = (int) ((float) qv / 255.0f * 256.0f);
        std::uint8_t& dv = at(this, x, y);
        dv = (std::uint8_t) (((256 - w) * dv + w * c + 127) >> 8);
    });
}

void blendDarken(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        SxRgbaPixel& dp = at(d, x, y);
        // Takes the darker channel at full strength; q's alpha is not read, and d keeps its own
        // alpha.
        dp = channels(at(p, x, y), at(q, x, y), dp.alpha, [](int a, int b) { return std::min(a, b); });
    });
}

void SxImageRgbaBytes::blendDarken(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor)
{
    Extent::of(this).within(p).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        const SxRgbaPixel c = channels(pp, at(q, x, y), pp.alpha, [](int a, int b) { return std::min(a, b); });
        // Blends between p (factor 0) and the darker colour (factor 1). The old destination and
        // q's alpha play no part, and the result replaces the pixel.
        at(this, x, y) = mixed(c, pp, 1.0f - factor);
    });
}

void blendNormal(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // The combined coverage of both pixels: alphas of 128 and 128 give 128 + 128 * 127 / 255 =
        // 191.75. The truncated 191 serves as the colour's alpha and as its weight over d.
        const float a = (float) pp.alpha + (float) qp.alpha * (float) (255 - pp.alpha) / 255.0f;
        // Two transparent pixels give transparent black instead of a division by zero.
        const SxRgbaPixel c = a <= 0.0f ? SxRgbaPixel{}
                                        : channels(pp, qp, (std::uint8_t) (int) a, [&](int pc, int qc) {
                                              return clampByte((int) ((float) qc * (float) qp.alpha / a
                                                                      + (float) pc * (float) pp.alpha / a));
                                          });
        at(d, x, y) = mixed(at(d, x, y), c, (float) (int) a / 255.0f);
    });
}

//==== Dodge, burn, multiply ============================================================

void blendDodge(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c =
            channels(pp, qp, pp.alpha, [](int pc, int qc) { return std::min(255, pc * 256 / (256 - qc)); });
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

void blendBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        const SxRgbaPixel c = channels(pp, qp, pp.alpha, burnByte);
        // factor scales q's alpha, so 0 gives the burn no weight.
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f * factor);
    });
}

void blendBurnMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, float factor,
                     const SxFloatRect* clip)
{
    Extent::of(p).within(d).within(m).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        const int mv = at(m, x, y);
        // The mask value is the burn operand of all three channels: 0 gives black and 255 leaves p
        // about as it was. The mask does not weight the mix; factor alone does.
        const SxRgbaPixel c{ pp.alpha, (std::uint8_t) burnByte(pp.red, mv), (std::uint8_t) burnByte(pp.green, mv),
                             (std::uint8_t) burnByte(pp.blue, mv) };
        at(d, x, y) = mixed(at(d, x, y), c, factor);
    });
}

void blendLinearBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // Adds the channels and drops 255: 200 and 100 give 45, and sums up to 255 give 0.
        const SxRgbaPixel c = channels(pp, qp, pp.alpha, [](int a, int b) { return std::max(a + b - 255, 0); });
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

void blendMultiply(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q,
                   const SxFloatRect* clip)
{
    Extent::of(p).within(d).within(q).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y), qp = at(q, x, y);
        // The shift divides by 256, so white is not quite neutral: 255 with 255 gives 65025 >> 8 =
        // 254. blendMultiplyColor uses divideBy255 instead.
        const SxRgbaPixel c = channels(pp, qp, pp.alpha, [](int a, int b) { return (b * a) >> 8; });
        at(d, x, y) = mixed(at(d, x, y), c, (float) qp.alpha / 255.0f);
    });
}

void blendMultiplyColor(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, SxRgbaPixel k)
{
    Extent::of(p).within(d).within(m).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        const SxRgbaPixel c = channels(pp, k, pp.alpha, [](int a, int b) { return divideBy255(a * b); });
        // The mask scales k's alpha to form the weight, so the multiplied colour has no weight
        // where the mask is 0.
        at(d, x, y) = mixed(at(d, x, y), c, (float) divideBy255(k.alpha * at(m, x, y)) / 255.0f);
    });
}

void blendMultiplyAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q)
{
    // Two full mask values give 254, so multiplying the same mask repeatedly darkens it a little
    // each time.
    Extent::of(p).within(d).within(q).forEach(
        [&](int x, int y) { at(d, x, y) = (std::uint8_t) ((at(q, x, y) * at(p, x, y)) >> 8); });
}

void multiplyByMask(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, float strength)
{
    Extent::of(p).within(d).within(m).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        const int mv = at(m, x, y);
        // Full strength takes the integer result as it is; other strengths blend it with p in
        // float. A strength of 0 gives back p. The clamp covers strengths outside 0..1.
        auto rule = [&](int pc) {
            const int v = divideBy255(pc * mv);
            if (strength == 1.0f)
                return v;
            return (int) clampByte((int) ((float) pc * (1.0f - strength) + (float) v * strength));
        };
        at(d, x, y) = SxRgbaPixel{ pp.alpha, (std::uint8_t) rule(pp.red), (std::uint8_t) rule(pp.green),
                                   (std::uint8_t) rule(pp.blue) };
    });
}

void multiplyByMaskGated(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m,
                         const SxImageAlphaByte* gate, float strength)
{
    Extent::of(p).within(d).within(m).within(gate).forEach([&](int x, int y) {
        // A missing gate counts as fully open.
        const int g = gate != nullptr ? at(gate, x, y) : 255;
        // A closed gate leaves d as it was, rather than copying p there; this shows when d and p
        // are different images.
        if (g == 0)
            return;
        const SxRgbaPixel pp = at(p, x, y);
        const int mv = at(m, x, y);
        const bool partial = strength != 1.0f || g != 255;
        // e is the share of the unmultiplied p: gate 128 and strength 0.5 give 1 - 0.502 * 0.5 =
        // 0.749. A full gate at full strength skips the blend.
        const float e = 1.0f - (float) g / 255.0f * strength;
        auto rule = [&](int pc) {
            const int v = divideBy255(pc * mv);
            if (! partial)
                return v;
            return (int) clampByte((int) ((float) pc * e + (float) v * (1.0f - e)));
        };
        at(d, x, y) = SxRgbaPixel{ pp.alpha, (std::uint8_t) rule(pp.red), (std::uint8_t) rule(pp.green),
                                   (std::uint8_t) rule(pp.blue) };
    });
}

void SxImageRgbaBytes::multiplyMasked(const SxImageRgbaBytes* p, const SxImageAlphaByte* m, float factor)
{
    Extent::of(this).within(p).within(m).forEach([&](int x, int y) {
        const int mv = at(m, x, y);
        if (mv == 0)
            return;
        const SxRgbaPixel pp = at(p, x, y);
        SxRgbaPixel& dp = at(this, x, y);
        // The copy is needed because the old destination is both a factor of the product and the
        // colour it fades back to.
        const SxRgbaPixel previous = dp;
        const SxRgbaPixel multiplied =
            channels(pp, previous, previous.alpha, [](int a, int b) { return divideBy255(a * b); });
        const int l = divideBy255(pp.alpha * mv);
        // The mix is left out when its weight for the old pixel would be 0, which takes full p
        // alpha, full mask and factor 1.
        if (factor != 1.0f || l < 255)
            dp = mixed(multiplied, previous, 1.0f - (float) l / 255.0f * factor);
        else
            dp = multiplied;
    });
}

void blendVividLight(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel qp = at(q, x, y);
        const SxRgbaPixel c = vividLightColour(at(p, x, y), qp);
        SxRgbaPixel& dp = at(d, x, y);
        // Only the colours are to change, so the alpha is put back after the mix.
        const std::uint8_t keptAlpha = dp.alpha;
        dp = mixed(dp, c, (float) qp.alpha / 255.0f);
        dp.alpha = keptAlpha;
    });
}

void blendVividGrey(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float strength)
{
    Extent::of(p).within(d).within(q).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        SxRgbaPixel qg = at(q, x, y);
        // From here on q acts as a neutral grey of its mean brightness, while its alpha still
        // weights the burn and dodge below.
        const int g = (int) ((float) (qg.blue + qg.green + qg.red) / 3.0f);
        qg.red = qg.green = qg.blue = (std::uint8_t) g;

        // Both helpers mix into their target, so the targets have to start zeroed.
        SxRgbaPixel burn{}, dodge{};
        burn.burnFrom(pp, qg);
        dodgePixelMix(dodge, pp, qg);
        // Dark greys favour the burned colour, light ones the dodged: g = 0 takes the burn alone,
        // g = 255 the dodge alone.
        auto vivid = [g](int bc, int dc) {
            return (std::uint8_t) (int) ((float) bc * (1.0f - (float) g / 255.0f) + (float) dc * (float) g / 255.0f);
        };
        SxRgbaPixel v{ pp.alpha, vivid(burn.red, dodge.red), vivid(burn.green, dodge.green),
                       vivid(burn.blue, dodge.blue) };
        v = mixed(v, pp, 0.5f);

        // Applies the rule of hardOverlayBytes and then that of screenBytes, both with g, and
        // fades from p by strength. For e = 100 and g = 128, o is 12800 >> 7 = 100 and s is 255 -
        // 155 * 127 / 255, truncated to 177.
        auto finish = [&](int e, int pc) {
            const int o = (float) e / 255.0f < 0.5f ? (e * g) >> 7 : std::max(255 - (255 - e) * (255 - g) / 128, 0);
            const int s = (std::uint8_t) (int) (255.0f - (float) ((255 - o) * (255 - g)) / 255.0f);
            return clampByte((int) ((float) pc * (1.0f - strength) + (float) s * strength));
        };
        SxRgbaPixel& dp = at(d, x, y);
        dp.red = finish(v.red, pp.red);
        dp.green = finish(v.green, pp.green);
        dp.blue = finish(v.blue, pp.blue);
        dp.alpha = clampByte((int) ((float) v.alpha * strength + (float) pp.alpha * (1.0f - strength)));
    });
}

void blendReflect(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(q).within(d).within(p).forEach([&](int x, int y) {
        const SxRgbaPixel qp = at(q, x, y);
        at(d, x, y) = channels(at(p, x, y), qp, qp.alpha, [](int pc, int qc) {
            // The check for 255 prevents a division by zero. For pc = 100 and qc = 100 the result
            // is 10000 / 155 = 64; a bright p quickly reaches the cap.
            return pc == 255 ? 255 : std::min(255, qc * qc / (255 - pc));
        });
    });
}

void blendSoftDodgeBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q)
{
    Extent::of(q).within(d).within(p).forEach([&](int x, int y) {
        const SxRgbaPixel qp = at(q, x, y);
        at(d, x, y) = channels(at(p, x, y), qp, qp.alpha, [](int pc, int qc) -> int {
            // In this branch qc is at least 1, since pc cannot exceed 255, so the division is
            // defined. Values 200 and 100 give 255 - 70 = 185.
            if (pc + qc >= 256)
                return clampByte(255 + ((pc - 255) * 128) / qc);
            // Reached only with qc = 0; it guards the division by 255 - pc below. Otherwise 100
            // and 100 give 12800 / 155 = 82.
            if (pc == 255)
                return 255;
            return clampByte((int) ((float) (qc * 128) / (float) (255 - pc)));
        });
    });
}

void solarize(SxImageRgbaBytes* d, const SxImageRgbaBytes* p)
{
    Extent::of(p).within(d).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        // Inverts the upper half of the range: 200 becomes 55 and 128 becomes 127, while 127
        // stays, so no result exceeds 127.
        at(d, x, y) = channels(pp, pp, pp.alpha, [](int c, int) { return c >= 128 ? 255 - c : c; });
    });
}

//==== Single pixels ==================================================================

void dodgePixel(SxRgbaPixel& output, SxRgbaPixel p, SxRgbaPixel a) noexcept
{
    // Replaces output completely and does not look at a's alpha; dodgePixelMix is the weighted
    // variant.
    output = channels(p, a, p.alpha, [](int pc, int ac) { return std::min(255, pc * 256 / (256 - ac)); });
}

void dodgePixelByAlpha(SxRgbaPixel& output, SxRgbaPixel p, SxRgbaPixel a) noexcept
{
    // One divisor, from 1 to 256, serves all three channels, so a's alpha sets the brightening and
    // its colours are not used.
    const int divisor = 256 - a.alpha;
    output = channels(p, a, p.alpha, [divisor](int pc, int) { return std::min(255, pc * 256 / divisor); });
}

SxRgbaPixel vividLightColour(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    SxRgbaPixel burn{}, dodge{};
    burn.burnFrom(a, b);
    dodgePixelMix(dodge, a, b);
    // Each channel of b weighs its own pair: 0 takes the burned value, 255 the dodged one.
    auto vivid = [](int bc, int uc, int dc) {
        return (std::uint8_t) (int) ((1.0f - (float) bc / 255.0f) * (float) uc + (float) dc * (float) bc / 255.0f);
    };
    return SxRgbaPixel{a.alpha, vivid(b.red, burn.red, dodge.red), vivid(b.green, burn.green, dodge.green),
                       vivid(b.blue, burn.blue, dodge.blue)};
}

void dodgePixelMix(SxRgbaPixel& o, SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    const SxRgbaPixel c = channels(a, b, a.alpha, [](int ac, int bc) { return std::min(255, ac * 256 / (256 - bc)); });
    // Mixes into the value o already has, so the caller must have set o beforehand.
    o.mixWith(c, (float) b.alpha / 255.0f);
}

void SxRgbaPixel::burnFrom(SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    const SxRgbaPixel c = channels(a, b, a.alpha, [](int ac, int bc) {
        // Subtracts in proportion to the darkness of both channels instead of dividing as burnByte
        // does: 200 with 128 gives 200 - 0.498 * 55 = 172.6, so 172, where burnByte gives 145.
        // Dark pairs go negative and are clamped to 0.
        const float v = (float) ac - (1.0f - (float) bc / 255.0f) * ((1.0f - (float) ac / 255.0f) * 255.0f);
        return clampByte((int) v);
    });
    mixWith(c, (float) b.alpha / 255.0f);
}

void overlayPixel(SxRgbaPixel& p, SxRgbaPixel k, SxRgbaPixel a) noexcept
{
    const auto alpha = (std::uint8_t) (int) ((float) (a.alpha * k.alpha) / 255.0f);
    // k is the base of the overlay and a the top; p only receives the result, at the product of
    // their alphas.
    blendPixelOver(p, channels(k, a, alpha, overlayBytes));
}

void overlayPixelByGrey(SxRgbaPixel& p, SxRgbaPixel k, std::uint32_t grey) noexcept
{
    // Only the low byte of grey is used. The zero alpha of greyPixel has no effect, as the overlay
    // takes k's alpha.
    const int g = (int) (grey & 0xff);
    const SxRgbaPixel greyPixel{ 0, (std::uint8_t) g, (std::uint8_t) g, (std::uint8_t) g };
    blendPixelOver(p, channels(k, greyPixel, k.alpha, overlayBytes));
}

//==== Channel mixing ===================================================================

void SxImageRgbaBytes::desaturateWeighted(const SxImageRgbaBytes* p, float wr, float wg, float wb, float amount,
                                          const SxFloatRect* clip)
{
    // o is the share of the original colour: an amount of 1 leaves pure grey, 0 the unchanged
    // colour.
    const float o = 1.0f - amount;
    Extent::of(this).within(p).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel pp = at(p, x, y);
        // The weights need not add up to 1; the clamp holds sums beyond the byte range. Red 100,
        // green 200 and blue 50 with weights 0.3, 0.6 and 0.1 give about 155.
        const int grey = clampByte((int) ((float) pp.green * wg + (float) pp.red * wr + (float) pp.blue * wb));
        auto rule = [&](int c) { return clampByte((int) ((float) c * o + (float) grey * (1.0f - o))); };
        at(this, x, y) = SxRgbaPixel{ clampByte((int) ((float) pp.alpha * (1.0f - o) + (float) pp.alpha * o)),
                                      rule(pp.red), rule(pp.green), rule(pp.blue) };
    });
}

void SxImageAlphaByte::setFromChannelMix(const SxImageRgbaBytes* source, float wr, float wg, float wb,
                                         const SxFloatRect* clip)
{
    Extent::of(this).within(source).clippedTo(clip).forEach([&](int x, int y) {
        const SxRgbaPixel sp = at(source, x, y);
        // The source's alpha is ignored, so transparent pixels count by their stored colour.
        // Negative weights are possible, with sums below 0 clamped to 0.
        at(this, x, y) = clampByte((int) ((float) sp.red * wr + (float) sp.green * wg + (float) sp.blue * wb));
    });
}
