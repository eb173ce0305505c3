/*
 * Turns brightness, contrast and gamma settings into 256-entry byte tables, so the power functions
 * run per table entry and a pixel costs only lookups. Brightness comes first and contrast bends
 * its result. The image forms of that pair build their tables per call and walk the area shared by
 * source and destination, while the single-pixel and single-byte forms keep theirs per thread. One
 * float form evaluates the curve directly, and the sketch effect chains whole-image operations
 * instead.
 */
#include "image/SxBrightnessContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
using Table = std::array<std::uint8_t, 256>;

inline std::uint8_t clampTrunc(double v) noexcept
{
    // The negated test also catches NaN, which would pass a plain v <= 0 check and make the
    // integer cast undefined.
    if (! (v > 0.0))
        return 0;
    return (std::uint8_t) std::min((int) v, 255);
}

// The contrast curve for contrast c: each half of the range is bent by the
// power c + 1 (c < 0) or 1 / (1 - c) about its end, so the middle moves
// toward or away from the ends.
Table contrastTable(double c)
{
    // With c = 0.5 the exponent is 2, so 64 becomes (128 / 255)^2 / 2 * 255 = 32.1, stored as 32.
    // At c = -1 the exponent is 0 and every entry is 127.
    const double e = c < 0.0 ? c + 1.0 : 1.0 / (1.0 - c);
    Table t{};
    for (int v = 0; v < 256; ++v)
        t[v] = v >= 128 ? clampTrunc((1.0 - std::pow(2.0 * (1.0 - v / 255.0), e) / 2.0) * 255.0)
                        : clampTrunc(std::pow(2.0 * v / 255.0, e) / 2.0 * 255.0);
    return t;
}

// The contrast curve of images: limited to -0.99..0.99, identity at 0.
struct ContrastCurve
{
    Table curve{};
    bool active = false;

    explicit ContrastCurve(float contrast)
    {
        // The limit keeps the exponent between 0.01 and 100 and away from the division by zero at
        // c = 1.
        const double c = std::clamp((double) contrast, -0.99, 0.99);
        if (c == 0.0)
            return;
        active = true;
        curve = contrastTable(c);
    }

    int apply(int v) const noexcept
    {
        // An inactive curve still holds a table of zeros, so the lookup must be skipped. Otherwise
        // v has to lie in 0..255.
        if (! active)
            return v;
        return curve[v];
    }
};

// Brightness of the member form and the alpha and pixel forms: scaled toward
// 0 for b < 0, toward 255 otherwise; the low 8 bits are kept.
Table scaledBrightnessTable(float b)
{
    Table t{};
    for (int j = 0; j < 256; ++j)
    {
        // For b in -1..1 the result stays in 0..255: b = -0.5 takes 200 to 100, and b = 0.5 takes
        // 100 to 77.5 + 100, truncated to 177.
        const int v = b < 0.0f ? (int) ((b + 1.0f) * (float) j)
                               : (int) ((1.0f - (float) j / 255.0f) * b * 255.0f + (float) j);
        t[j] = (std::uint8_t) v;
    }
    return t;
}

// v / 255 to the power g, back on 0..255.
Table gammaTable(float g)
{
    // With g = 2 the value 128 becomes 64.25, stored as 64.
    Table t{};
    for (int v = 0; v < 256; ++v)
        t[v] = clampTrunc((double) (std::pow((float) v / 255.0f, g) * 255.0f));
    return t;
}

// Brightness of the free form: clamp(trunc(j + 100 b)).
Table offsetBrightnessTable(float b)
{
    Table t{};
    for (int j = 0; j < 256; ++j)
        t[j] = (std::uint8_t) std::clamp((int) ((float) j + 100.0f * b), 0, 255);
    return t;
}

// The one-pair curve of the single-pixel forms, applied at contrast 0 too;
// contrast is taken as passed.
struct PixelCurve
{
    // Starting values outside the documented -1..1 range make the first prepare build the tables.
    float brightness = -5.0f, contrast = -5.0f;
    Table bright{}, curve{};

    void prepare(float b, float c)
    {
        if (b == brightness && c == contrast)
            return;
        bright = scaledBrightnessTable(b);
        curve = contrastTable(c);
        brightness = b;
        contrast = c;
    }

    std::uint8_t apply(std::uint8_t v) const noexcept { return curve[bright[v]]; }
};

// One set of tables per thread for each of the two single-value forms: a
// thread never sees another thread's half-built table.
thread_local PixelCurve pixelCurve;
thread_local PixelCurve byteCurve;

struct Range
{
    // Both ends are inclusive; x1 < x0 or y1 < y0 means nothing to visit, as for an image of width
    // 0, where x1 is -1.
    int x0, y0, x1, y1;
};

Range clippedRange(int w, int h, const SxFloatRect* clip)
{
    Range r{ 0, 0, w - 1, h - 1 };
    if (clip != nullptr)
    {
        SxFloatRect c = *clip;
        c.clipTo(SxFloatRect::ofImage(w, h));
        r = { std::max(0, (int) c.left), std::max(0, (int) c.top), std::min(w - 1, (int) c.right),
              std::min(h - 1, (int) c.bottom) };
    }
    return r;
}
} // namespace

//==== Brightness, contrast and gamma (free functions) ===========================

void adjustBrightnessContrast(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, float brightness, float contrast,
                              const SxFloatRect* clip)
{
    const Table bright = offsetBrightnessTable(brightness);
    const bool useBrightness = brightness != 0.0f;
    const ContrastCurve curve(contrast);
    const Range r = clippedRange(std::min(p->getWidth(), d->getWidth()), std::min(p->getHeight(), d->getHeight()), clip);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
        {
            // The whole pixel is copied and only its colours are changed, so the alpha written
            // comes from p.
            SxRgbaPixel px = p->getData()[x + (std::ptrdiff_t) y * p->getWidth()];
            for (std::uint8_t* c : { &px.red, &px.green, &px.blue })
                *c = (std::uint8_t) curve.apply(useBrightness ? bright[*c] : *c);
            d->setPixel(px, x, y);
        }
}

void adjustImageBrightnessContrast(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, float brightness, float contrast,
                                   const SxFloatRect* clip)
{
    d->adjustBrightnessContrast(p, brightness, contrast, clip);
}

std::array<std::uint8_t, 256> brightnessContrastTable(float brightness, float contrast)
{
    // Folding both steps into one table leaves a single lookup per channel. For brightness -0.5
    // and contrast 0.5, 128 goes to 64 and then to 32.
    const Table bright = scaledBrightnessTable(brightness);
    const bool useBrightness = brightness != 0.0f;
    const ContrastCurve curve(contrast);
    Table t{};
    for (int v = 0; v < 256; ++v)
        t[(std::size_t) v] = (std::uint8_t) curve.apply(useBrightness ? bright[(std::size_t) v] : v);
    return t;
}

void adjustBrightnessContrastByte(std::uint8_t& value, float brightness, float contrast)
{
    byteCurve.prepare(brightness, contrast);
    value = byteCurve.apply(value);
}

float brightnessContrastValue(float v, float b, float c)
{
    v = b < 0.0f ? v * (b + 1.0f) : v + (1.0f - v) * b;
    if (c == 0.0f)
        return v;
    const bool low = v <= 0.5f;
    float exponent, u;
    if (c < 0.0f)
    {
        exponent = c + 1.0f;
        u = low ? 2.0f * v : 2.0f * (1.0f - v);
    }
    else
    {
        exponent = c == 1.0f ? 127.0f : 1.0f / (1.0f - c);
        // pow with a negative base and a fractional exponent gives NaN, so values of v outside
        // 0..1 are held at a base of 0. With c = 0.5, v = 0.25 gives u = 0.5 and the result 0.125,
        // while 0.75 gives 0.875.
        u = 2.0f * std::max(low ? v : 1.0f - v, 0.0f);
    }
    const float e = std::pow(u, exponent) * 0.5f;
    return low ? e : 1.0f - e;
}

//==== Brightness, contrast and gamma (members) ==================================

void SxImageRgbaBytes::adjustBrightnessContrast(const SxImageRgbaBytes* p, float brightness, float contrast,
                                                const SxFloatRect* clip)
{
    const Table table = brightnessContrastTable(brightness, contrast);
    const Range r = clippedRange(std::min(p->getWidth(), width), std::min(p->getHeight(), height), clip);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
        {
            const SxRgbaPixel src = p->getData()[x + (std::ptrdiff_t) y * p->getWidth()];
            SxRgbaPixel& dst = data[x + (std::ptrdiff_t) y * width];
            // Alpha is not written here, so the destination keeps its own, unlike in the free
            // adjustBrightnessContrast.
            dst.red = table[src.red];
            dst.green = table[src.green];
            dst.blue = table[src.blue];
        }
}

void SxImageAlphaByte::applyContrastCurve(const SxImageAlphaByte* p, float brightness, float contrast)
{
    const Table table = brightnessContrastTable(brightness, contrast);
    const int w = std::min(width, p->getWidth());
    const int h = std::min(height, p->getHeight());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setValue(x, y, table[p->getValue(x, y)]);
}

void SxRgbaPixel::adjustBrightnessContrast(float brightness, float contrast)
{
    pixelCurve.prepare(brightness, contrast);
    red = pixelCurve.apply(red);
    green = pixelCurve.apply(green);
    blue = pixelCurve.apply(blue);
}

void SxImageRgbaBytes::applyGamma(float g)
{
    const Table t = gammaTable(g);
    const std::ptrdiff_t count = (std::ptrdiff_t) width * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        data[i].red = t[data[i].red];
        data[i].green = t[data[i].green];
        data[i].blue = t[data[i].blue];
    }
}

void SxImageAlphaByte::applyGamma(float g)
{
    const Table t = gammaTable(g);
    const std::ptrdiff_t count = (std::ptrdiff_t) width * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        data[i] = t[data[i]];
}

void SxImageRgbaBytes::applySketch(const SxImageRgbaBytes* p)
{
    // p must be a different image: the steps before the blend overwrite this one, and the blend
    // reads p again.
    const int s = std::max(width, height);
    desaturateWeighted(p, 0.33f, 0.34f, 0.33f, 1.0f, nullptr);
    invertColours();
    // The radius follows the longer side, 10 at 1024 pixels and 20 at 2048, so the blur keeps its
    // proportion to the picture.
    boxBlur(this, (float) s / 1024.0f * 10.0f);
    blendSoftLight(p, this, nullptr);
}
