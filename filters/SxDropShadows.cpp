/*
 * Paints soft shadows, either cast by a lit height relief or made from a flat mask.
 * renderDropShadows moves each silhouette pixel by its height for each light, blurs the result and
 * puts the image back over it; getDropShadowBounds estimates the area such shadows reach. The mask
 * functions skip the heights: they blur an alpha plane twice and blend it at one offset,
 * drawOwnShadow beneath the image and the other two on top of it. Rectangles are walked with both
 * edges included, and shadow opacity is the blurred coverage times the colour's alpha.
 */
#include "filters/SxDropShadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "image/SxBoxBlur.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
// Works on a copy of the colour. The alpha is narrowed to a byte without a check, so it has to lie
// in 0..255 already.
SxRgbaPixel withAlpha(SxRgbaPixel colour, int alpha)
{
    colour.alpha = static_cast<std::uint8_t>(alpha);
    return colour;
}

SxRgbaPixel dropShadowColour(const SxLight& light)
{
    // The product is cut to a whole number, so a strength of 0.5 gives alpha 127; strengths above
    // 1 end at 255.
    return withAlpha(light.shadowColor, std::clamp(static_cast<int>(light.shadowStrength * 255.0f), 0, 255));
}

// Two box passes of half the blur, as every shadow helper here blurs.
void blurTwice(SxImageAlphaByte& a, float blur)
{
    // The first pass writes into this scratch plane and the second writes back, so the result ends
    // up in a itself.
    SxImageAlphaByte b(a.getWidth(), a.getHeight());
    boxBlurAlpha(&a, &b, blur * 0.5f);
    boxBlurAlpha(&b, &a, blur * 0.5f);
}

// The light's shadow offset for a length (its direction times the light's
// projection factor T times length).
SxStrokePoint offsetFor(const SxShading& shading, int light, float length)
{
    SxStrokePoint o;
    shading.getShadowOffset(o, length, light);
    return o;
}

float blurRadiusOf(const SxLight& light, float scale)
{
    // Even a light with radius 0 keeps a blur of 3 * scale. Radius 4 at scale 1 gives 6.4.
    return (0.85f * light.shadowRadius + 3.0f) * scale;
}

bool sameSize(const SxImageRgbaBytes& image, const SxImageAlphaByte& alpha)
{
    return alpha.getData() != nullptr && alpha.getWidth() == image.getWidth() && alpha.getHeight() == image.getHeight();
}

// Converting a float outside the int range is undefined, so the value is limited first, which also
// leaves room for the + 1 some callers add. Fractions are cut towards zero: -0.5 becomes 0.
int truncated(float v)
{
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// Composites the image pixel, its alpha cut to the silhouette value q when a
// silhouette was given, over the shadow and stores it.
void putOverShadow(SxImageRgbaBytes& image, int x, int y, SxRgbaPixel shadow, bool cut, int q)
{
    SxRgbaPixel p = image.getPixel(x, y);
    if (cut)
        p.alpha = static_cast<std::uint8_t>(divideBy255(p.alpha * q));
    blendPixelOver(shadow, p);
    image.setPixel(shadow, x, y);
}
} // namespace

// Does nothing when the plane or a given silhouette differs in size from the image. Without a
// silhouette, a copy of the image's alpha serves, taken before painting starts so that finished
// pixels cannot influence later ones.
void renderDropShadows(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* silhouette,
                       const SxFloatPlane& plane, const SxFloatRect* rect, float scale, float heightFactor,
                       bool supersample)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || plane.data == nullptr || plane.width != w || plane.height != h)
        return;
    if (silhouette != nullptr && !sameSize(image, *silhouette))
        return;
    SxImageAlphaByte own;
    // Remembers whether the alpha must be cut. The image's own alpha must not be applied to
    // itself: a value of 128 would drop to about 64.
    const bool given = silhouette != nullptr;
    if (!given)
    {
        own.setFromAlphaChannel(image);
        silhouette = &own;
    }
    const SxImageAlphaByte& sil = *silhouette;
    SxFloatRect area = rect != nullptr ? *rect : SxFloatRect::ofImage(w, h);
    if (area.left > area.right || area.top > area.bottom)
        return;
    const int lightCount = static_cast<int>(shading.lights.size());
    // The sharpest shadow decides the supersampling for all lights. At scale 1, radius 4 gives a
    // blur of 6.4 and d = 3, whereas radius 5 gives 7.25 and d = 1.
    float smallest = 1000.0f;
    for (const auto& light : shading.lights)
        smallest = std::min(smallest, blurRadiusOf(*light, scale));
    int d = scale > 2.0f ? 2 : 3;
    if (lightCount == 0 || smallest > 7.0f || !supersample)
        d = 1;
    const int areaLeft = static_cast<int>(area.left), areaTop = static_cast<int>(area.top);
    std::unique_ptr<SxImageRgbaBytes> accumulation;
    // Several lights are collected here first and the image is put over the sum once. Doing it per
    // light would cut the alpha by a given silhouette repeatedly, and where the silhouette is 0
    // that would erase the earlier lights' shadows.
    if (lightCount >= 2)
        accumulation = std::make_unique<SxImageRgbaBytes>(std::max(1, static_cast<int>(area.right) - areaLeft + 1),
                                                          std::max(1, static_cast<int>(area.bottom) - areaTop + 1));
    SxFloatRect overall;
    // A neighbour outside the silhouette counts with the pixel's own height, so the background's
    // height does not stretch the shadow at the outline.
    auto heightAt = [&](int x, int y, float h0) {
        return sil.getValue(x, y) != 0 ? plane.getValue(x, y) : h0;
    };
    for (int light = 0; light < lightCount; ++light)
    {
        const SxLight& L = *shading.lights[static_cast<size_t>(light)];
        const float b = blurRadiusOf(L, scale);
        // B is the fixed shift from the light's shadow height and D the extra shift per unit of
        // plane height. Both are multiplied by d because S is d times as large as the image.
        const SxStrokePoint B = offsetFor(shading, light, scale * L.shadowHeight * d);
        const SxStrokePoint D = offsetFor(shading, light, heightFactor * 10.0f * scale * 0.35f * d);
        SxImageAlphaByte S(w * d, h * d);
        SxFloatRect work(area.left * d, area.top * d, area.right * d, area.bottom * d);
        if (!work.isEmpty())
            work.expand(static_cast<float>(static_cast<int>((b + 20.0f) * 3.0f * d)));
        work.clipTo(SxFloatRect::ofImage(w * d, h * d));
        SxFloatRect bounds;
        const int sw = S.getWidth(), sh = S.getHeight();
        for (int Y = static_cast<int>(work.top); Y <= static_cast<int>(work.bottom); ++Y)
            for (int X = static_cast<int>(work.left); X <= static_cast<int>(work.right); ++X)
            {
                const int px = X / d, py = Y / d;
                const std::uint8_t v = sil.getValue(px, py);
                if (v == 0)
                    continue;
                const float h0 = plane.getValue(px, py);
                // The pixel is projected with its own height and those of its upper and upper-left
                // neighbours, and the box around the three landing points is filled. Landing
                // points of adjacent pixels move apart where the height changes, and single points
                // would leave gaps there.
                const float heights[3] = {heightAt(std::max(px - 1, 0), std::max(py - 1, 0), h0),
                                          heightAt(px, std::max(py - 1, 0), h0), h0};
                float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
                for (float hh : heights)
                {
                    const float cx = X - B.x - hh * D.x, cy = Y - B.y - hh * D.y;
                    minX = std::min(minX, cx);
                    maxX = std::max(maxX, cx);
                    minY = std::min(minY, cy);
                    maxY = std::max(maxY, cy);
                }
                const int x0 = std::max(truncated(minX), 0), x1 = std::min(truncated(maxX) + 1, sw - 1);
                const int y0 = std::max(truncated(minY), 0), y1 = std::min(truncated(maxY) + 1, sh - 1);
                if (x0 > x1 || y0 > y1)
                    continue;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        S.setValue(x, y, std::max(S.getValue(x, y), v));
                bounds.unionWith(SxFloatRect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                             static_cast<float>(y1)));
            }
        if (bounds.isEmptyValue())
            continue;
        // Back from the enlarged grid to image pixels: with d = 3 a right edge of 17 becomes 5.
        bounds = SxFloatRect(std::floor(bounds.left / d), std::floor(bounds.top / d), std::floor(bounds.right / d),
                             std::floor(bounds.bottom / d));
        if (d != 1)
            S.resizeTo(w, h, 3);
        if (!bounds.isEmpty())
            bounds.expand(static_cast<float>(static_cast<int>(b * 1.125f + 4.0f)));
        bounds.clipTo(SxFloatRect::ofImage(w, h));
        bounds.clipTo(area);
        overall.unionWith(bounds);
        SxImageAlphaByte Z(w, h);
        blurAlphaFractional(&S, &Z, b);
        const SxRgbaPixel colour = dropShadowColour(L);
        for (int y = static_cast<int>(bounds.top); y <= static_cast<int>(bounds.bottom); ++y)
            for (int x = static_cast<int>(bounds.left); x <= static_cast<int>(bounds.right); ++x)
            {
                const int q = sil.getValue(x, y);
                // Where the silhouette is full, the image pixel stays as it is and gets no shadow
                // beneath it.
                if (q == 255)
                    continue;
                const SxRgbaPixel shadow = withAlpha(colour, divideBy255(Z.getValue(x, y) * colour.alpha));
                if (accumulation == nullptr)
                    putOverShadow(image, x, y, shadow, given, q);
                else
                {
                    const int ax = x - areaLeft, ay = y - areaTop;
                    if (ax < 0 || ay < 0 || ax >= accumulation->getWidth() || ay >= accumulation->getHeight())
                        continue;
                    // Later lights are blended over earlier ones, so the order of the lights
                    // affects the result.
                    SxRgbaPixel under = accumulation->getPixel(ax, ay);
                    blendPixelOver(under, shadow);
                    accumulation->setPixel(under, ax, ay);
                }
            }
    }
    if (accumulation == nullptr || overall.isEmptyValue())
        return;
    overall.clipTo(area);
    // The only place where the image is written when there are two or more lights.
    for (int y = static_cast<int>(overall.top); y <= static_cast<int>(overall.bottom); ++y)
        for (int x = static_cast<int>(overall.left); x <= static_cast<int>(overall.right); ++x)
        {
            const int q = sil.getValue(x, y);
            const int ax = x - areaLeft, ay = y - areaTop;
            if (q == 255 || ax < 0 || ay < 0 || ax >= accumulation->getWidth() || ay >= accumulation->getHeight())
                continue;
            putOverShadow(image, x, y, accumulation->getPixel(ax, ay), given, q);
        }
}

void renderDropShadowsWholeImage(const SxShading& shading, SxImageRgbaBytes& image, const SxFloatPlane& plane,
                                 const SxFloatRect* rect, float scale, float heightFactor)
{
    renderDropShadows(shading, image, nullptr, plane, rect, scale, heightFactor, true);
}

// Clips the caller's rect in place and returns in out the area covering that rect and its shadows,
// within the plane. It has no silhouette, so all pixels of rect count as casting. Since out grows
// while rect is still being read, the two must be separate objects. Without lights out equals the
// clipped rect.
void getDropShadowBounds(const SxShading& shading, SxFloatRect& out, SxFloatRect& rect, const SxFloatPlane& plane,
                         float scale, float heightFactor)
{
    if (plane.data == nullptr || plane.width <= 0 || plane.height <= 0)
    {
        out = SxFloatRect();
        return;
    }
    const SxFloatRect whole = SxFloatRect::ofImage(plane.width, plane.height);
    rect.clipTo(whole);
    out = rect;
    for (int light = 0; light < static_cast<int>(shading.lights.size()); ++light)
    {
        const SxLight& L = *shading.lights[static_cast<size_t>(light)];
        const SxStrokePoint E = offsetFor(shading, light, scale * L.shadowHeight);
        const SxStrokePoint F = offsetFor(shading, light, heightFactor * 10.0f * shading.reliefStrength);
        SxFloatRect bounds = rect;
        for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y)
            for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x)
            {
                const float heights[3] = {plane.getValue(std::max(x - 1, 0), std::max(y - 1, 0)),
                                          plane.getValue(x, std::max(y - 1, 0)), plane.getValue(x, y)};
                for (float hh : heights)
                {
                    const float px = x - E.x - hh * F.x, py = y - E.y - hh * F.y;
                    bounds.left = std::min(bounds.left, static_cast<float>(truncated(px)));
                    bounds.top = std::min(bounds.top, static_cast<float>(truncated(py)));
                    // The + 1 covers the pixel that a fractional position reaches into: 7.4 needs
                    // columns 7 and 8.
                    bounds.right = std::max(bounds.right, static_cast<float>(truncated(px) + 1));
                    bounds.bottom = std::max(bounds.bottom, static_cast<float>(truncated(py) + 1));
                }
            }
        if (!bounds.isEmpty())
            bounds.expand(static_cast<float>(static_cast<int>(blurRadiusOf(L, scale) * 1.125f + 4.0f)));
        out.unionWith(bounds);
    }
    out.clipTo(whole);
}

// The silhouette may differ in size from the image; its pixel (u, v) lands at (u + offsetX, v +
// offsetY), with the offsets cut to whole pixels. Image pixels that fall outside the cropped mask
// stay unchanged.
void drawMaskShadow(SxImageRgbaBytes& image, const SxImageAlphaByte& silhouette, SxRgbaPixel colour, float blur,
                    float offsetX, float offsetY, const SxFloatRect* rect)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || silhouette.getData() == nullptr)
        return;
    SxFloatRect area = rect != nullptr ? *rect : SxFloatRect::ofImage(w, h);
    if (area.left > area.right || area.top > area.bottom)
        return;
    const int ox = truncated(offsetX), oy = truncated(offsetY);
    // For a blur of 8 the crop is 12 pixels larger on each side.
    const float reach = std::max(blur, 0.0f) * 1.25f + 2.0f;
    // The silhouette area the shadows of the image area come from, with room
    // for the blur to read its neighbours.
    SxFloatRect source(area.left - ox - reach, area.top - oy - reach, area.right - ox + reach,
                       area.bottom - oy + reach);
    const int sl = std::max(truncated(source.left), 0), st = std::max(truncated(source.top), 0);
    const int sr = std::min(truncated(source.right), silhouette.getWidth() - 1);
    const int sb = std::min(truncated(source.bottom), silhouette.getHeight() - 1);
    if (sl > sr || st > sb)
        return;
    SxImageAlphaByte A(sr - sl + 1, sb - st + 1);
    for (int y = st; y <= sb; ++y)
        std::copy_n(silhouette.getRowPointer(y) + sl, A.getWidth(), A.getRowPointer(y - st));
    blurTwice(A, blur);
    area.clipTo(SxFloatRect::ofImage(w, h));
    for (int y = static_cast<int>(area.top); y <= static_cast<int>(area.bottom); ++y)
        for (int x = static_cast<int>(area.left); x <= static_cast<int>(area.right); ++x)
        {
            // Undoes the offset and then the crop: with ox = 5 and sl = 2, image column 12 reads
            // column 5 of A, which is column 7 of the silhouette.
            const int u = x - ox - sl, v = y - oy - st;
            if (u < 0 || v < 0 || u >= A.getWidth() || v >= A.getHeight())
                continue;
            SxRgbaPixel p = image.getPixel(x, y);
            blendPixelOver(p, withAlpha(colour, divideBy255(A.getValue(u, v) * colour.alpha)));
            image.setPixel(p, x, y);
        }
}

// The alpha plane is a blurred copy, so writing the image does not disturb the shadows still to
// come. The loops run over source pixels, and destinations that no source pixel reaches are left
// alone.
void drawOwnShadow(SxImageRgbaBytes& image, SxRgbaPixel colour, float blur, float offsetX, float offsetY)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0)
        return;
    SxImageAlphaByte A;
    A.setFromAlphaChannel(image);
    blurTwice(A, blur);
    const int ox = truncated(offsetX), oy = truncated(offsetY);
    // Each destination is read and written by its own source pixel only.
    for (int n = 0; n < h; ++n)
        for (int i = 0; i < w; ++i)
        {
            const long x = static_cast<long>(i) + ox, y = static_cast<long>(n) + oy;
            if (x < 0 || y < 0 || x >= w || y >= h)
                continue;
            SxRgbaPixel shadow = withAlpha(colour, divideBy255(A.getValue(i, n) * colour.alpha));
            // The image pixel goes over the shadow here, so the shadow shows only where the image
            // is not opaque.
            blendPixelOver(shadow, image.getPixel(static_cast<int>(x), static_cast<int>(y)));
            image.setPixel(shadow, static_cast<int>(x), static_cast<int>(y));
        }
}

// Here position shifts the image within the mask's coordinates and (bx, by) shifts the shadow: for
// j = 7, position.x = 10 and bx = 3, column 14 is read. The sum is cut to a whole pixel, not the
// separate offsets.
void drawPlacedMaskShadow(SxImageRgbaBytes& image, const SxImageAlphaByte& silhouette, SxRgbaPixel colour, float blur,
                          float bx, float by, const SxStrokePoint& position)
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || silhouette.getData() == nullptr)
        return;
    SxImageAlphaByte A(&silhouette);
    blurTwice(A, blur);
    for (int i = 0; i < image.getHeight(); ++i)
        for (int j = 0; j < image.getWidth(); ++j)
        {
            const float fu = j + position.x - bx, fv = i + position.y - by;
            // Values between -1 and 0 pass because the cast below turns them into 0. The negated
            // form also rejects NaN, for which each comparison is false.
            if (!(fu > -1.0f && fv > -1.0f && fu < A.getWidth() && fv < A.getHeight()))
                continue;
            const int u = static_cast<int>(fu), v = static_cast<int>(fv);
            SxRgbaPixel p = image.getPixel(j, i);
            blendPixelOver(p, withAlpha(colour, divideBy255(A.getValue(u, v) * colour.alpha)));
            image.setPixel(p, j, i);
        }
}
