/*
 * Finds the shadowed pixels of a height plane by marching from each pixel along the light's offset
 * while a ray level climbs from the pixel's own height: meeting the surface on the way puts the
 * pixel in shadow, while climbing past the highest point or leaving the plane leaves it lit. Light
 * by light, the renderers turn height range, strength and plane size into a step and a rise, fill
 * an alpha mask, bring it to image size and blend the light's shadow colour through it. A later
 * light blends over what earlier ones left, so light order can show.
 */
#include "filters/SxShadowPaper.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/SxWorkerPool.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"
#include "image/SxWeightedBlurs.h"

namespace
{
bool shadowPlaneUsable(const SxFloatPlane& p)
{
    return p.data != nullptr && p.width > 0 && p.height > 0;
}

// A null mask counts as fully open. A given mask is compared with the image and not with the
// plane, because blendShadow reads it at image coordinates.
bool inputsUsable(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask, const SxFloatPlane& plane)
{
    if (!shadowPlaneUsable(plane) || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    return mask == nullptr
           || (mask->getData() != nullptr && mask->getWidth() == image.getWidth()
               && mask->getHeight() == image.getHeight());
}

// The larger side in units of 1024 pixels, so that shadow lengths and blur radii grow with the
// picture: 2048 x 1000 gives 2.
float largerSide(int w, int h)
{
    return static_cast<float>(std::max(w, h)) / 1024.0f;
}

// The light's offset for length s, or false when it is zero or not finite:
// such a light casts no shadow (a zero step would never leave its pixel).
bool lightOffset(const SxShading& shading, float s, int light, SxStrokePoint& o)
{
    o.x = 0.0f;
    o.y = 0.0f;
    shading.getShadowOffset(o, s, light);
    const float length = std::sqrt(o.x * o.x + o.y * o.y);
    return std::isfinite(length) && length > 0.0f;
}

// The strength travels in the alpha byte of the colour: 0.5 becomes 127, and strengths outside
// 0..1 are clamped before the narrowing cast.
SxRgbaPixel shadowColourOf(const SxLight& light)
{
    SxRgbaPixel c = light.shadowColor;
    c.alpha = static_cast<std::uint8_t>(std::clamp(static_cast<int>(light.shadowStrength * 255.0f), 0, 255));
    return c;
}

// Blends the light's shadow colour into the image area whose top-left corner
// is (left, top), through the shadow mask m (of the area's size) and the mask.
void blendShadow(SxImageRgbaBytes& image, const SxImageAlphaByte* mask, const SxImageAlphaByte& m, int left, int top,
                 SxRgbaPixel colour)
{
    const int w = m.getWidth(), h = m.getHeight();
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < w; ++x)
            {
                // The product of two bytes reaches 65025 and is brought back to 0..255 below;
                // without a mask the factor 255 leaves the shadow value as the weight.
                const int v = m.getValue(x, y) * (mask != nullptr ? mask->getValue(x + left, y + top) : 255);
                const int weight = divideBy255(v);
                if (weight == 0)
                    continue;
                SxRgbaPixel p = image.getPixel(x + left, y + top);
                p.blendColor(colour, static_cast<float>(weight) / 255.0f);
                image.setPixel(p, x + left, y + top);
            }
    });
}

// Fills a plane-sized shadow mask: inShadow(x, y) per pixel, rows on the pool.
void marchMask(SxImageAlphaByte& m, const std::function<bool(int, int)>& inShadow)
{
    // Only shadowed pixels are written, so m has to arrive cleared. Several rows call inShadow at
    // the same time, so it must keep the state of its ray in locals.
    const int w = m.getWidth(), h = m.getHeight();
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < w; ++x)
                if (inShadow(x, y))
                    m.setValue(x, y, 255);
    });
}

void resampleTo(SxImageAlphaByte& m, int w, int h)
{
    if (m.getWidth() != w || m.getHeight() != h)
        m.resizeTo(w, h, 3);
}

// The CPU Gaussian matching the GPU blur of this radius (about sigma
// radius / 2; 0.54 radius matches its bytes best).
void blurOnCpu(SxImageAlphaByte& m, float radius)
{
    const double sigma = radius * 0.54;
    // The distance at which a Gaussian of this sigma has fallen to 1/255 of its peak, about 3.33
    // sigma. A radius of 10 gives sigma 5.4, a reach of about 18 and a CPU radius of about 12.6;
    // radii below about 0.56 come out negative and are not blurred.
    const double reach = sigma * std::sqrt(2.0 * std::log(255.0));
    const double cpuRadius = (reach - 1.0) / 1.35;
    if (cpuRadius > 0.0)
        gaussianBlurAlpha(&m, cpuRadius);
}

// A radius of 0, a negative one or NaN leaves the mask sharp. When the GPU blur reports failure,
// control falls through to the CPU blur, so the mask is blurred either way.
void blurSoftShadow(SxImageAlphaByte& m, float radius, bool allowGpu)
{
    if (!(radius > 0.0f))
        return;
    if (allowGpu && isGpuRenderingStarted())
    {
        ScopedGpuRender gpu;
        if (gaussianBlurGpu(&m, radius, false))
            return;
    }
    blurOnCpu(m, radius);
}

// The body of both public soft renderers, which differ only in allowGpu. Unlike the other two
// marches, this one compares raw heights without tolerances and counts a pixel as shadowed as soon
// as the surface is level with the ray or above it.
void renderSoft(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                const SxFloatPlane& plane, float strength, bool allowGpu)
{
    if (!inputsUsable(image, mask, plane))
        return;
    const int w = plane.width, h = plane.height;
    float mn = 16384.0f, mx = -16384.0f;
    for (long i = 0; i < static_cast<long>(w) * h; ++i)
    {
        mn = std::min(mn, plane.data[i]);
        mx = std::max(mx, plane.data[i]);
    }
    const float R = std::abs(mx - mn);
    const float s = R * 0.15f * strength * largerSide(w, h);
    // The ray gains a fiftieth of the height range per step, so even from the lowest point it
    // passes mx after about 50 steps, which bounds the length of a shadow to about 50 offsets.
    const float u = R / 50.0f;
    for (int light = 0; light < static_cast<int>(shading.lights.size()); ++light)
    {
        SxStrokePoint o;
        // Without a rise, a neighbour of equal height would already satisfy I <= J and level
        // ground would shade itself.
        if (!lightOffset(shading, s, light, o) || !(u > 0.0f))
            continue;
        SxImageAlphaByte m(w, h);
        marchMask(m, [&](int x, int y) {
            float I = plane.getValue(x, y), J = -65535.0f;
            float qx = static_cast<float>(x), qy = static_cast<float>(y);
            while (I > J && I <= mx)
            {
                if (qx < 0.0f || qy < 0.0f || qx >= w || qy >= h)
                    break;
                qx += o.x;
                qy += o.y;
                if (qx >= 0.0f && qy >= 0.0f && qx < w && qy < h)
                    J = plane.getValue(static_cast<int>(qx), static_cast<int>(qy));
                I += u;
            }
            return I <= J;
        });
        resampleTo(m, image.getWidth(), image.getHeight());
        const SxLight& L = *shading.lights[static_cast<size_t>(light)];
        // The blur follows the resampling and takes its scale from the image, so its radius is in
        // image pixels, whereas the shadow length above is in plane pixels.
        blurSoftShadow(m, 0.25f * L.shadowRadius * largerSide(image.getWidth(), image.getHeight()), allowGpu);
        blendShadow(image, mask, m, 0, 0, shadowColourOf(L));
    }
}

bool outside(int value, int centre, int tolerance)
{
    return value < centre - tolerance || value > centre + tolerance;
}

// The dual-depth march of one pixel (x, y) of the first plane.
struct DualMarch
{
    const SxFloatPlane* first;
    const SxFloatPlane* second;
    // mn and mx are the lowest and highest heights of the first plane, and u is the rise of the
    // ray per step.
    float mn, mx, u;
    SxStrokePoint step;
    // Tolerances in height levels (height x 255, cut to an integer): within E the ray touches a
    // surface, and it must be more than G away from its starting heights before a touch counts.
    int E, G;

    // Marches over both planes at once, starting at the height of the first. The method is const
    // and its ray lives in locals, so one DualMarch can serve all the rows of a pool run.
    bool inShadow(int x, int y) const
    {
        const int w = first->width, h = first->height;
        const float F1 = first->getValue(x, y);
        const float P = second->getValue(x, y) * 255.0f;
        const int f1 = static_cast<int>(F1 * 255.0f), p = static_cast<int>(P);
        float I = F1, J1 = -65535.0f, J2 = -65535.0f;
        float qx = static_cast<float>(x), qy = static_cast<float>(y);
        // A touch is a band around the ray and not "at or above" it: a surface far higher than the
        // ray does not count until the ray has climbed to within E levels of it.
        auto touches = [&](int Li) {
            return std::abs(Li - static_cast<int>(J1 * 255.0f)) <= E || std::abs(Li - static_cast<int>(J2 * 255.0f)) <= E;
        };
        int Li = static_cast<int>(I * 255.0f);
        for (;;)
        {
            Li = static_cast<int>(I * 255.0f);
            // Near its own heights the ray would touch the slope it starts from. From level 100 on
            // both planes with G = 6 it has to reach 107 before a touch can end the march.
            if (touches(Li) && outside(Li, f1, G) && outside(Li, p, G))
                break;
            if (I >= mx || qx < 0.0f || qy < 0.0f || qx >= w || qy >= h)
                break;
            qx += step.x;
            qy += step.y;
            if (qx >= 0.0f && qy >= 0.0f && qx < w && qy < h)
            {
                J1 = first->getValue(static_cast<int>(qx), static_cast<int>(qy));
                J2 = second->getValue(static_cast<int>(qx), static_cast<int>(qy));
            }
            I += u;
        }
        // Both exits leave Li, J1 and J2 as they were last tested, so repeating the test tells a
        // hit from a ray that ran out. On top of that, a hit within E levels of the lowest height
        // is rejected.
        return touches(Li) && outside(Li, static_cast<int>(mn * 255.0f), E) && outside(Li, f1, G)
               && outside(Li, p, G);
    }
};

// The march settings of one light for the dual-depth renderer; false when
// the light casts no shadow.
bool dualMarchFor(const SxShading& shading, const SxFloatPlane& first, const SxFloatPlane& second, float strength,
                  int light, DualMarch& march)
{
    const SxStrokePoint range = first.getRange();
    const float R = std::abs(range.y - range.x);
    const float s = R * 0.021568628f * strength * largerSide(first.width, first.height);
    SxStrokePoint o;
    if (!lightOffset(shading, s, light, o))
        return false;
    const float length = std::sqrt(o.x * o.x + o.y * o.y);
    float u = R / 255.0f;
    SxStrokePoint step = o;
    // Offsets shorter than a pixel are stretched to one pixel and the rise is raised by the same
    // factor, which keeps the slope of the ray: at length 0.5 each step climbs twice as far.
    if (length < 1.0f)
    {
        step.x = o.x / length;
        step.y = o.y / length;
        u = (R / 255.0f) / length;
    }
    // With a range of 1 and an offset of a pixel or more, u is 1/255, E is 2 and G is 6; an offset
    // of half a pixel gives 4 and 12.
    const double e = 2.0 * u * 255.0, g = 2.0 * u * 3.0 * 255.0;
    // Written as negated comparisons so that NaN is refused too; the limit keeps the casts to int
    // in range when a tiny offset makes u huge.
    if (!(e < 1.0e9) || !(g < 1.0e9))
        return false;
    march = DualMarch{&first, &second, range.x, range.y, u, step, static_cast<int>(e), static_cast<int>(g)};
    return true;
}

bool dualInputsUsable(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask, const SxFloatPlane& first,
                      const SxFloatPlane& second)
{
    return inputsUsable(image, mask, first) && shadowPlaneUsable(second) && second.width == first.width
           && second.height == first.height;
}
} // namespace

// Takes the offset as the shading gives it, without the zero and finite checks of lightOffset.
void subtractShadowOffset(const SxShading& shading, SxStrokePoint& point, float length, int lightIndex)
{
    SxStrokePoint o;
    shading.getShadowOffset(o, length, lightIndex);
    point.x -= o.x;
    point.y -= o.y;
}

void renderSoftShadowPaper(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                           const SxFloatPlane& plane, float strength)
{
    renderSoft(shading, image, mask, plane, strength, true);
}

void renderSoftShadowPaperCpu(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                              const SxFloatPlane& plane, float strength)
{
    renderSoft(shading, image, mask, plane, strength, false);
}

void renderShadowPaper(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                       const SxFloatPlane& plane, float strength)
{
    if (!inputsUsable(image, mask, plane))
        return;
    const int w = plane.width, h = plane.height;
    const SxStrokePoint range = plane.getRange();
    const float mn = range.x, mx = range.y;
    const float R = std::abs(mx - mn);
    const float s = R * 0.0254901964f * strength * largerSide(w, h);
    for (int light = 0; light < static_cast<int>(shading.lights.size()); ++light)
    {
        SxStrokePoint o;
        if (!lightOffset(shading, s, light, o))
            continue;
        // Scales the offset to half a pixel and the rise with it, so the slope stays that of the
        // full offset. With a range of 1 and an offset 2 long, k is 0.25 and the tolerances are E
        // = 0 and G = 2; at length 0.25, k is 2 and they are 4 and 20.
        const float k = 0.5f / std::sqrt(o.x * o.x + o.y * o.y);
        const float sx = o.x * k, sy = o.y * k;
        const float u = (R / 255.0f) * k;
        const double e = 2.0 * u * 255.0, g = 2.0 * u * 5.0 * 255.0;
        if (!(e < 1.0e9) || !(g < 1.0e9))
            continue;
        const int E = static_cast<int>(e), G = static_cast<int>(g);
        const int low = static_cast<int>(mn * 255.0f);
        SxImageAlphaByte m(w, h);
        marchMask(m, [&](int x, int y) {
            const float F = plane.getValue(x, y);
            const int f = static_cast<int>(F * 255.0f);
            float I = F, J = -65535.0f, qx = static_cast<float>(x), qy = static_cast<float>(y);
            int Li;
            auto touches = [&] { return std::abs(Li - static_cast<int>(J * 255.0f)) <= E; };
            for (;;)
            {
                Li = static_cast<int>(I * 255.0f);
                // With half-pixel steps the first sample can fall in the starting pixel itself;
                // the distance G from its own level f keeps that from counting as a hit.
                if (touches() && outside(Li, f, G))
                    break;
                if (I >= mx || qx < 0.0f || qy < 0.0f || qx >= w || qy >= h)
                    break;
                qx += sx;
                qy += sy;
                if (qx >= 0.0f && qy >= 0.0f && qx < w && qy < h)
                    J = plane.getValue(static_cast<int>(qx), static_cast<int>(qy));
                I += u;
            }
            return touches() && outside(Li, low, E) && outside(Li, f, G);
        });
        resampleTo(m, image.getWidth(), image.getHeight());
        blendShadow(image, mask, m, 0, 0, shadowColourOf(*shading.lights[static_cast<size_t>(light)]));
    }
}

void renderShadowPaperDualDepthSlice(const SxShading& shading, SxImageRgbaBytes& image,
                                     const SxImageAlphaByte* mask, const SxFloatPlane& first,
                                     const SxFloatPlane& second, float strength, const SxFloatRect* band)
{
    if (!dualInputsUsable(image, mask, first, second))
        return;
    int left = 0, top = 0, right = first.width - 1, bottom = first.height - 1;
    int iLeft = 0, iTop = 0, iRight = image.getWidth() - 1, iBottom = image.getHeight() - 1;
    if (band != nullptr)
    {
        SxFloatRect r = *band;
        // The edges are inclusive, so four zeros still name one pixel, the top-left one, and are
        // let through although other empty bands draw nothing.
        if (r.isEmpty() && !(r == SxFloatRect(0, 0, 0, 0)))
            return;
        r.clipTo(SxFloatRect::ofImage(first.width, first.height));
        left = static_cast<int>(r.left);
        top = static_cast<int>(r.top);
        right = static_cast<int>(r.right);
        bottom = static_cast<int>(r.bottom);
        // One scale, taken from the widths, serves both axes, so plane and image are expected to
        // have the same proportions.
        const double t = static_cast<double>(image.getWidth()) / first.width;
        iLeft = static_cast<int>(left * t);
        iTop = static_cast<int>(top * t);
        iRight = std::min(static_cast<int>(right * t), image.getWidth() - 1);
        iBottom = std::min(static_cast<int>(bottom * t), image.getHeight() - 1);
    }
    // A band that misses the plane or the image ends here, before a mask of zero or negative size
    // could be made.
    if (left > right || top > bottom || iLeft > iRight || iTop > iBottom)
        return;
    for (int light = 0; light < static_cast<int>(shading.lights.size()); ++light)
    {
        DualMarch march{&first, &second, 0, 0, 0, {}, 0, 0};
        if (!dualMarchFor(shading, first, second, strength, light, march))
            continue;
        SxImageAlphaByte m(right - left + 1, bottom - top + 1);
        // Runs on the calling thread. The rays read the whole planes and the march settings come
        // from the full height range, so heights outside the band still cast shadows into it.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (march.inShadow(x, y))
                    m.setValue(x - left, y - top, 255);
        resampleTo(m, iRight - iLeft + 1, iBottom - iTop + 1);
        blendShadow(image, mask, m, iLeft, iTop, shadowColourOf(*shading.lights[static_cast<size_t>(light)]));
    }
}

void renderShadowPaperDualDepth(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                                const SxFloatPlane& first, const SxFloatPlane& second, float strength)
{
    if (!dualInputsUsable(image, mask, first, second))
        return;
    for (int light = 0; light < static_cast<int>(shading.lights.size()); ++light)
    {
        // Placeholder values; dualMarchFor fills the march, or returns false and the light is
        // skipped.
        DualMarch march{&first, &second, 0, 0, 0, {}, 0, 0};
        if (!dualMarchFor(shading, first, second, strength, light, march))
            continue;
        SxImageAlphaByte m(first.width, first.height);
        marchMask(m, [&](int x, int y) { return march.inShadow(x, y); });
        resampleTo(m, image.getWidth(), image.getHeight());
        blendShadow(image, mask, m, 0, 0, shadowColourOf(*shading.lights[static_cast<size_t>(light)]));
    }
}
