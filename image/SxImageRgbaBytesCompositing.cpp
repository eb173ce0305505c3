// Compositing of colour images: non-premultiplied "over" of images and of
// colours shaped by masks, mixing, and alpha scaling.

#include <algorithm>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageSpan.h"
#include "image/SxPixelHelpers.h"
#include "image/SxPixelMath.h"

namespace
{
// Formula I: integer rest, float division. w is the effective source alpha
// (1..255); the source colour is (r, g, b).
inline void overWithIntegerRest(SxRgbaPixel& d, int w, int r, int g, int b) noexcept
{
    // The share of the old destination that stays visible is taken from d.alpha before
    // line-by-line updates overwrite it, and all three colours reuse it. With w 100 over an opaque
    // pixel, rest is 155 and the new alpha 255; red 200 over red 10 gives (20000 + 1550) / 255 =
    // 84.5, stored as 84.
    const int rest = divideBy255((255 - w) * d.alpha);
    const int outA = w + rest;
    d.alpha = static_cast<std::uint8_t>(outA);
    // w of at least 1 keeps outA above zero even over a fully transparent destination, so callers
    // must filter out a zero weight before coming here.
    const float inv = static_cast<float>(1.0 / outA);
    d.red = sxTruncByte(static_cast<float>(r * w + d.red * rest) * inv);
    d.green = sxTruncByte(static_cast<float>(g * w + d.green * rest) * inv);
    d.blue = sxTruncByte(static_cast<float>(b * w + d.blue * rest) * inv);
}

// Formula D: everything in double, colours rounded half up. w is 1..255.
inline void overInDouble(SxRgbaPixel& d, int w, const SxRgbaPixel& s) noexcept
{
    // The fractional alpha is kept for the colour division and truncated only when stored. With w
    // 128 over alpha 128, outA is 191.75 and is stored as 191; red 200 over red 100 then gives
    // 166.75, which the added 0.5 turns into 167.
    const double outA = (255 - d.alpha) * w / 255.0 + d.alpha;
    const double inv = 1.0 / outA;
    // This equals d.alpha * (255 - w) / 255, the destination's remaining share, so w and under add
    // up to outA and the colours form a true weighted mean.
    const double under = outA - w;
    d.alpha = sxTruncByte(outA);
    d.red = sxTruncByte((w * s.red + d.red * under) * inv + 0.5);
    d.green = sxTruncByte((w * s.green + d.green * under) * inv + 0.5);
    d.blue = sxTruncByte((w * s.blue + d.blue * under) * inv + 0.5);
}

// Gives from at t = 0 and to at t = 1, dropping the fraction: from 10 to 20 with t 0.25 is 12.5,
// stored as 12. t is not clamped here, so keeping it in 0..1 is up to the caller.
inline std::uint8_t mixByte(std::uint8_t from, std::uint8_t to, float t) noexcept
{
    return sxTruncByte(to * t + from * (1.0f - t));
}

int widthOf(const SxImageAlphaByte* m) noexcept
{
    return m->getWidth();
}
int heightOf(const SxImageAlphaByte* m) noexcept
{
    return m->getHeight();
}

// Calls op(destination pixel, source pixel) over the span, rows of the two
// images addressed by their own widths. Each pixel depends on its own pair
// alone, so row bands run on the worker threads.
template <typename Op>
void forEachPixelPair(SxRgbaPixel* destination, int destinationWidth, const SxRgbaPixel* source, int sourceWidth,
                      const SxImageSpan& span, Op op)
{
    if (span.isEmpty())
        return;
    // The span's edges are inclusive while the row range ends before its second argument, hence
    // the + 1. The lambda holds references into this frame and the bands share one op, so op must
    // not change state of its own and the bands must be done before this function returns.
    sxParallelPixelRows(span.top, span.bottom + 1, span.right - span.left + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            // The row number is widened before the multiplication, so that where long is wider
            // than int a large image does not overflow the offset.
            SxRgbaPixel* d = destination + static_cast<long>(y) * destinationWidth;
            const SxRgbaPixel* s = source + static_cast<long>(y) * sourceWidth;
            for (int x = span.left; x <= span.right; ++x)
                op(d[x], s[x]);
        }
    });
}

// forEachPixelPair over rect (null: the whole destination) within the area
// both images cover.
template <typename Op>
void forEachSharedPixelPair(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                            const SxFloatRect* rect, Op op)
{
    const int width = destination.getWidth(), height = destination.getHeight();
    // The rectangle is resolved against the destination's size, then limited to the smaller of
    // both widths and heights, so one pair of coordinates is valid in both buffers.
    const auto span = SxImageSpan::ofOptional(rect, width, height, std::min(width, source.getWidth()),
                                              std::min(height, source.getHeight()));
    forEachPixelPair(destination.getData(), width, source.getData(), source.getWidth(), span, op);
}

// As forEachPixelPair, with the mask value at the same place as a third argument.
template <typename Op>
void forEachPixelPairThroughMask(SxRgbaPixel* destination, int destinationWidth, const SxRgbaPixel* source,
                                 int sourceWidth, const SxImageAlphaByte* mask, const SxImageSpan& span, Op op)
{
    if (span.isEmpty())
        return;
    sxParallelPixelRows(span.top, span.bottom + 1, span.right - span.left + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* d = destination + static_cast<long>(y) * destinationWidth;
            const SxRgbaPixel* s = source + static_cast<long>(y) * sourceWidth;
            // The mask row is fetched through the mask itself, so its own row layout applies and
            // only the two images need a width passed in. The span must already lie inside the
            // mask.
            const std::uint8_t* m = mask->getRowPointer(y);
            for (int x = span.left; x <= span.right; ++x)
                op(d[x], s[x], m[x]);
        }
    });
}

// Composites source over destination through the mask (inverted: through
// 255 - mask), each pixel weighted by its mask value times its alpha.
void blendThroughMaskValues(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                            const SxImageAlphaByte& mask, const SxFloatRect* rect, bool inverted) noexcept
{
    const int width = destination.getWidth(), height = destination.getHeight();
    // The mask takes part in the limits as well, because the row loop indexes all three buffers
    // with the same x and y and does no bounds checks.
    const auto span =
        SxImageSpan::ofOptional(rect, width, height, std::min({width, source.getWidth(), widthOf(&mask)}),
                                std::min({height, source.getHeight(), heightOf(&mask)}));
    forEachPixelPairThroughMask(destination.getData(), width, source.getData(), source.getWidth(), &mask,
                                span, [&](SxRgbaPixel& d, const SxRgbaPixel& s, std::uint8_t m) {
                                    // Integer arithmetic, truncated once at the end: an inverted
                                    // mask value of 64 becomes 191, and with source alpha 200 the
                                    // weight is 38200 / 255 = 149.
                                    const int weight = (inverted ? 255 - m : m) * s.alpha / 255;
                                    // A zero weight leaves the pixel as it is. It must not reach
                                    // overInDouble, where a destination alpha of 0 would make outA
                                    // zero and the division meaningless.
                                    if (weight > 0)
                                        overInDouble(d, weight, s);
                                });
}
} // namespace

void SxImageRgbaBytes::compositeOver(const SxImageRgbaBytes* source, const SxFloatRect* rect) noexcept
{
    if (source == nullptr)
        return;
    forEachSharedPixelPair(*this, *source, rect,
                           [&](SxRgbaPixel& d, const SxRgbaPixel& s) { blendPixelOver(d, s); });
}

void SxImageRgbaBytes::compositePremultipliedOver(const SxImageRgbaBytes* source, const SxFloatRect* rect) noexcept
{
    if (source == nullptr)
        return;
    // The helper gets the destination as raw bytes and the source as one packed word, so this call
    // depends on the memory layout of SxRgbaPixel. Changing the order or size of its members
    // affects this path.
    forEachSharedPixelPair(*this, *source, rect, [&](SxRgbaPixel& d, const SxRgbaPixel& s) {
        blendPremultipliedPixel(reinterpret_cast<std::uint8_t*>(&d), s.toWord());
    });
}

void SxImageRgbaBytes::blendWithOpacity(const SxImageRgbaBytes* source, float opacity, const SxFloatRect* rect) noexcept
{
    if (source == nullptr)
        return;
    // Only the low byte of (int)(opacity * 255) is passed on.
    const auto op = static_cast<std::uint8_t>(sxTruncCoordinate(opacity * 255.0f) & 0xff);
    // An opacity of 0.5 arrives here as 127. Above 1 the value wraps instead of saturating: 1.5
    // gives 382, whose low byte is 126, so callers should stay within 0..1.
    forEachSharedPixelPair(*this, *source, rect,
                           [&](SxRgbaPixel& d, const SxRgbaPixel& s) { d.blendFrom(s, op); });
}

void SxImageRgbaBytes::blendThroughMaskWithOpacity(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                                                   float opacity, const SxFloatRect* rect) noexcept
{
    if (source == nullptr || mask == nullptr)
        return;
    const int w = std::min({width, source->width, widthOf(mask)});
    const int h = std::min({height, source->height, heightOf(mask)});
    // Here the rectangle is resolved against the source's size rather than the destination's, then
    // limited to the area shared by both images and the mask.
    const auto span = SxImageSpan::ofClipped(rect, source->width, source->height, w, h);
    forEachPixelPairThroughMask(data, width, source->data, source->width, mask, span,
                                [&](SxRgbaPixel& d, const SxRgbaPixel& s, std::uint8_t m) {
                                    // Mask, opacity and source alpha are multiplied in float and
                                    // truncated once: 255 * 0.5 * 200 / 255 gives 100. The clamp
                                    // makes an opacity above 1 saturate at 255, and a negative one
                                    // gives 0 and draws nothing.
                                    const int weight = sxTruncClamped(m * opacity * s.alpha / 255.0f, 0, 255);
                                    if (weight > 0)
                                        overInDouble(d, weight, s);
                                });
}

void SxImageRgbaBytes::blendThroughMask(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                                        const SxFloatRect* rect) noexcept
{
    if (source == nullptr || mask == nullptr)
        return;
    blendThroughMaskValues(*this, *source, *mask, rect, false);
}

void SxImageRgbaBytes::blendThroughInvertedMask(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                                                const SxFloatRect* rect) noexcept
{
    if (source == nullptr || mask == nullptr)
        return;
    // With the flag set, mask value 0 lets the source through at its own alpha and mask value 255
    // leaves the destination untouched.
    blendThroughMaskValues(*this, *source, *mask, rect, true);
}

void SxImageRgbaBytes::fillColourThroughMask(SxRgbaPixel colour, const SxImageAlphaByte* mask,
                                             const SxFloatRect* rect) noexcept
{
    if (mask == nullptr)
        return;
    const auto span = SxImageSpan::ofOptional(rect, width, height, std::min(width, widthOf(mask)),
                                              std::min(height, heightOf(mask)));
    // The colour's alpha becomes a fraction once, outside the loops, so that each pixel needs a
    // single multiplication by its mask value.
    const float colourAlpha = colour.alpha / 255.0f;
    for (int y = span.top; y <= span.bottom; ++y)
    {
        SxRgbaPixel* d = data + static_cast<long>(y) * width;
        const std::uint8_t* m = mask->getRowPointer(y);
        for (int x = span.left; x <= span.right; ++x)
        {
            // Each pixel starts from a fresh copy of the colour and replaces only the alpha, so
            // one mask value never affects the next. Colour alpha 128 through mask value 128 gives
            // 64.25, stored as 64.
            SxRgbaPixel c = colour;
            c.alpha = sxTruncByte(colourAlpha * m[x]);
            blendPixelOver(d[x], c);
        }
    }
}

void SxImageRgbaBytes::fillColourThroughMaskAt(SxRgbaPixel colour, const SxImageAlphaByte* mask, int offsetX,
                                               int offsetY, const SxFloatRect* rect) noexcept
{
    if (mask == nullptr)
        return;
    // The span is in mask coordinates and limited by the mask's size alone. The offset is added
    // later, so the destination's edges have to be tested inside the loops.
    const auto span = SxImageSpan::ofOptional(rect, width, height, widthOf(mask), heightOf(mask));
    const float colourAlpha = colour.alpha / 255.0f;
    for (int my = span.top; my <= span.bottom; ++my)
    {
        // Offsets may be negative: with offsetY -3, mask rows 0 to 2 fall above the image and are
        // skipped, and row 3 lands on image row 0. The test comes before any row pointer is
        // formed.
        const long ty = static_cast<long>(offsetY) + my;
        if (ty < 0 || ty >= height)
            continue;
        const std::uint8_t* m = mask->getRowPointer(my);
        SxRgbaPixel* d = data + ty * width;
        for (int mx = span.left; mx <= span.right; ++mx)
        {
            const long tx = static_cast<long>(offsetX) + mx;
            // Skips mask columns that the shift moves past the left or right edge; without this,
            // d[tx] would touch a neighbouring row or memory outside the image.
            if (tx < 0 || tx >= width)
                continue;
            SxRgbaPixel c = colour;
            c.alpha = sxTruncByte(colourAlpha * m[mx]);
            blendPixelOver(d[tx], c);
        }
    }
}

void SxImageRgbaBytes::flattenOnto(SxRgbaPixel background) noexcept
{
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = data[i];
        if (p.alpha == 255)
            continue;
        // A fully transparent pixel takes the background whole, its alpha included. Sending it on
        // with weight 0 would divide by zero if the background were transparent too.
        if (p.alpha == 0)
        {
            p = background;
            continue;
        }
        // The blend writes its result into its first argument, so a copy of the background serves
        // as the destination and the image pixel as the source. The result is opaque if the
        // background is; otherwise some transparency can remain.
        SxRgbaPixel under = background;
        overWithIntegerRest(under, p.alpha, p.red, p.green, p.blue);
        p = under;
    }
}

void SxImageRgbaBytes::fillColourThroughInvertedMask(SxRgbaPixel colour, const SxImageAlphaByte* mask) noexcept
{
    if (mask == nullptr)
        return;
    const int w = std::min(width, widthOf(mask));
    const int h = std::min(height, heightOf(mask));
    const float colourAlpha = colour.alpha / 255.0f;
    // Weight 255 is reached only by an opaque colour where the mask is 0. The pixel is then wholly
    // replaced, so a ready-made opaque pixel is stored without blending.
    SxRgbaPixel opaque = colour;
    opaque.alpha = 255;
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* d = data + static_cast<long>(y) * width;
        const std::uint8_t* m = mask->getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            // The mask is inverted before scaling, so an opaque colour at mask value 55 gets
            // weight 200. The zero test that follows also keeps the weight in the range
            // overWithIntegerRest needs.
            const int weight = sxTruncByte(colourAlpha * (255 - m[x]));
            if (weight == 0)
                continue;
            if (weight == 255)
                d[x] = opaque;
            else
                overWithIntegerRest(d[x], weight, colour.red, colour.green, colour.blue);
        }
    }
}

void SxImageRgbaBytes::multiplyAlphaByMask(const SxImageAlphaByte* mask) noexcept
{
    if (mask == nullptr)
        return;
    const int w = std::min(width, widthOf(mask));
    const int h = std::min(height, heightOf(mask));
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* d = data + static_cast<long>(y) * width;
        const std::uint8_t* m = mask->getRowPointer(y);
        // Only alpha changes; the colours can stay because they are not premultiplied. Mask 128 on
        // alpha 200 gives 100.4, stored as 100, and mask 255 changes nothing. Pixels beyond the
        // mask's edges keep their alpha.
        for (int x = 0; x < w; ++x)
            d[x].alpha = sxTruncByte(m[x] / 255.0f * d[x].alpha);
    }
}

void SxImageRgbaBytes::multiplyAlphaByImageAlpha(const SxImageRgbaBytes* other, const SxFloatRect* rect) noexcept
{
    if (other == nullptr)
        return;
    const auto span = SxImageSpan::ofClipped(rect, width, height, std::min(width, other->width),
                                             std::min(height, other->height));
    // The other image acts purely as a mask: its alpha scales this one's and its colours are
    // ignored.
    forEachPixelPair(data, width, other->data, other->width, span,
                     [&](SxRgbaPixel& d, const SxRgbaPixel& o) { d.alpha = sxTruncByte(o.alpha / 255.0f * d.alpha); });
}

void SxImageRgbaBytes::lerpWith(const SxImageRgbaBytes* other, float amount, const SxFloatRect* rect) noexcept
{
    if (other == nullptr)
        return;
    // The rectangle is resolved against the other image's size, then limited to the area both
    // images cover.
    const auto span = SxImageSpan::ofClipped(rect, other->width, other->height, std::min(width, other->width),
                                             std::min(height, other->height));
    forEachPixelPair(data, width, other->data, other->width, span,
                     [&](SxRgbaPixel& d, const SxRgbaPixel& o) { d.mixWith(o, amount); });
}

void SxImageRgbaBytes::lerpThroughMask(const SxImageRgbaBytes* other, const SxImageAlphaByte* mask,
                                       float amount) noexcept
{
    if (other == nullptr || mask == nullptr)
        return;
    const int w = std::min({width, other->width, widthOf(mask)});
    const int h = std::min({height, other->height, heightOf(mask)});
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* d = data + static_cast<long>(y) * width;
        const SxRgbaPixel* o = other->data + static_cast<long>(y) * other->width;
        const std::uint8_t* m = mask->getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            // The mask scales the amount per pixel: mask 128 with amount 0.5 gives t of about
            // 0.25, moving a channel from 0 to 200 as far as 50. The four channels are mixed
            // independently, so the colour of a transparent pixel counts as much as that of an
            // opaque one.
            const float t = m[x] / 255.0f * amount;
            d[x].alpha = mixByte(d[x].alpha, o[x].alpha, t);
            d[x].red = mixByte(d[x].red, o[x].red, t);
            d[x].green = mixByte(d[x].green, o[x].green, t);
            d[x].blue = mixByte(d[x].blue, o[x].blue, t);
        }
    }
}

void SxImageRgbaBytes::fadeAlpha(float amount, const SxFloatRect* rect) noexcept
{
    const auto span = SxImageSpan::ofOptional(rect, width, height, width, height);
    // Alpha is scaled toward 0 by what remains: an amount of 0.25 takes alpha 200 to 150, and an
    // amount of 1 clears it. The colours stay in place.
    const float keep = 1.0f - amount;
    for (int y = span.top; y <= span.bottom; ++y)
    {
        SxRgbaPixel* d = data + static_cast<long>(y) * width;
        for (int x = span.left; x <= span.right; ++x)
            d[x].alpha = sxTruncByte(d[x].alpha * keep);
    }
}

void SxImageRgbaBytes::raiseAlpha(float amount) noexcept
{
    const long count = static_cast<long>(width) * height;
    // The counterpart of fadeAlpha, moving alpha toward 255 instead of 0: with amount 0.5, alpha
    // 100 becomes 50 + 127.5, stored as 177. Fully transparent pixels gain alpha too, which brings
    // out whatever colour they hold.
    for (long i = 0; i < count; ++i)
        data[i].alpha = sxTruncByte(data[i].alpha * (1.0f - amount) + amount * 255.0f);
}

void SxImageRgbaBytes::lerpTowardColour(SxRgbaPixel colour, float amount) noexcept
{
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = data[i];
        // Alpha moves toward the colour's alpha along with the other channels, so an amount of 1
        // turns every pixel into exactly the given colour and an amount of 0 leaves the image
        // unchanged.
        p.alpha = mixByte(p.alpha, colour.alpha, amount);
        p.red = mixByte(p.red, colour.red, amount);
        p.green = mixByte(p.green, colour.green, amount);
        p.blue = mixByte(p.blue, colour.blue, amount);
    }
}
