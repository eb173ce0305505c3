/*
 * Gives an image the relief of paper or canvas by lighting the slopes of a grey texture. Both
 * emboss routines bring the texture to the image's size, through tileAlphaTexture when needed,
 * take differences over a 3 x 3 window and change red, green and blue in place. embossWithTexture
 * multiplies the colours by an integer shade, while embossWithLight adds a gain or loss through
 * applyEmbossLight. Slopes come from the bump map and not from the image, so bands of rows do not
 * depend on each other's output.
 */
#include "filters/SxPaperEmboss.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLight.h"

namespace
{
// x mod size in 0..size (negative positions wrap forward).
float wrapPosition(float x, float size) noexcept
{
    float r = std::fmod(x, size);
    if (r < 0.0f)
        r += size;
    // Adding size to a tiny negative remainder can round to size itself: -1e-9 + 512 is 512 in
    // float. That result, like a NaN, becomes 0 so the position stays below size.
    return r >= 0.0f && r < size ? r : 0.0f;
}

int clampByte(int v) noexcept
{
    return std::clamp(v, 0, 255);
}
} // namespace

void tileAlphaTexture(SxImageAlphaByte& destination, const SxImageAlphaByte& texture, float scale,
                      SxStrokePoint offset)
{
    const int tw = texture.getWidth(), th = texture.getHeight();
    const int dw = destination.getWidth(), dh = destination.getHeight();
    if (tw <= 0 || th <= 0 || texture.getData() == nullptr || dw <= 0 || dh <= 0 || !(scale > 0.0f))
        return;
    // A shift that is not a finite number counts as none.
    const float ox = std::isfinite(offset.x) ? offset.x : 0.0f, oy = std::isfinite(offset.y) ? offset.y : 0.0f;
    if (scale < 0.5f)
    {
        // Truncation makes the repeat a whole number of pixels: 512 texels at scale 0.3 become
        // 153, so the pattern recurs every 153 pixels, not 153.6.
        const int rw = std::max(1, static_cast<int>(static_cast<float>(tw) * scale));
        const int rh = std::max(1, static_cast<int>(static_cast<float>(th) * scale));
        SxImageAlphaByte reduced(rw, rh);
        SxFloatRect from = SxFloatRect::ofImage(tw, th), to = SxFloatRect::ofImage(rw, rh);
        reduced.drawScaled(&texture, from, to, 1);
        sxParallelPixelRows(0, dh, dw, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const std::uint8_t* row = reduced.getRowPointer(
                    std::min(rh - 1, static_cast<int>(wrapPosition(static_cast<float>(y) + oy, static_cast<float>(rh)))));
                std::uint8_t* out = destination.getRowPointer(y);
                for (int x = 0; x < dw; ++x)
                    out[x] = row[std::min(rw - 1, static_cast<int>(wrapPosition(static_cast<float>(x) + ox,
                                                                                  static_cast<float>(rw))))];
            }
        });
        return;
    }
    sxParallelPixelRows(0, dh, dw, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const float sy = wrapPosition((static_cast<float>(y) + oy) / scale, static_cast<float>(th));
            std::uint8_t* out = destination.getRowPointer(y);
            for (int x = 0; x < dw; ++x)
                out[x] = texture.samplePixel(wrapPosition((static_cast<float>(x) + ox) / scale, static_cast<float>(tw)),
                                             sy, 1);
        }
    });
}

void embossWithTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, float scale, float azimuth,
                       float elevation, float depth, float ambient)
{
    const int w = image.getWidth(), h = image.getHeight();
    const double a = azimuth * M_PI / 180.0, e = elevation * M_PI / 180.0;
    const float k = static_cast<float>(std::sin(e));
    // k divides the shade later, so it must be positive; the negated test also refuses a NaN
    // elevation. Four rows are the least that leave one to light, as the loop covers rows 1 to h -
    // 3.
    if (h < 4 || w < 3 || !(k > 0.0f) || texture.getData() == nullptr || !std::isfinite(depth) ||
        !std::isfinite(ambient) || !std::isfinite(azimuth))
        return;
    SxImageAlphaByte g(w, h);
    tileAlphaTexture(g, texture, scale, {});

    // The light direction in fixed point: elevation 30 and azimuth 0 give lx = 221, ly = 0, lz =
    // 127. Truncation keeps each part within 255 in size.
    const int lx = static_cast<int>(std::cos(a) * std::cos(e) * 255.9);
    const int ly = static_cast<int>(std::sin(a) * std::cos(e) * 255.9);
    const int lz = static_cast<int>(std::sin(e) * 255.9);
    const float unit = static_cast<float>(std::max(w, h)) / 1024.0f;
    // A smaller nz means steeper relief: with a longer side of 1024, depth 1 gives 1785 and depth
    // 10 gives 178. A depth of zero or less meets the 0.001 floor, and the surface is practically
    // flat.
    const int nz = static_cast<int>(1785.0f / std::max(unit * depth, 0.001f));
    const long long nzlz = static_cast<long long>(nz) * lz;
    const long long nz2 = static_cast<long long>(nz) * nz;
    const float toFactor = 1.0f / (k * 255.0f);

    sxParallelPixelRows(1, h - 2, w, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const std::uint8_t* r0 = g.getRowPointer(y);
            const std::uint8_t* r1 = g.getRowPointer(y + 1);
            const std::uint8_t* r2 = g.getRowPointer(y + 2);
            std::uint8_t* px = image.getRowPointer(y);
            for (int x = 0; x < w - 2; ++x, px += 4)
            {
                // Left minus right, then bottom minus top, each within -765..765: the slope away
                // from bright texels, with y counted upwards.
                const int nx = (r0[x] + r1[x] + r2[x]) - (r0[x + 2] + r1[x + 2] + r2[x + 2]);
                const int ny = (r2[x] + r2[x + 1] + r2[x + 2]) - (r0[x] + r0[x + 1] + r0[x + 2]);
                int shade;
                // On flat ground the result reduces to lz, so the root is skipped. This also
                // avoids 0 / 0 when a very large depth truncates nz to 0.
                if (nx == 0 && ny == 0)
                    shade = lz;
                else
                {
                    const long long p = static_cast<long long>(nx) * lx + static_cast<long long>(ny) * ly + nzlz;
                    // The face is turned away from the light. Multiplying ambient by k cancels the
                    // k in toFactor, and the clamp keeps the conversion to int in range.
                    if (p < 0)
                        shade = static_cast<int>(std::clamp(k * ambient, -1e9f, 1e9f));
                    else
                        shade = static_cast<int>(static_cast<double>(p) /
                                                 std::sqrt(static_cast<double>(nx) * nx +
                                                           static_cast<double>(ny) * ny + static_cast<double>(nz2)));
                }
                const float f = static_cast<float>(static_cast<std::uint8_t>(shade)) * toFactor;
                // Starts at 1 to leave alpha alone. The factor can reach about 1 / sin e, which is
                // 2 at elevation 30, so bright channels need the clamp.
                for (int c = 1; c < 4; ++c)
                    px[c] = static_cast<std::uint8_t>(clampByte(static_cast<int>(static_cast<float>(px[c]) * f)));
            }
        }
    });
}

// Compares the light on the normal with l[2], the light on a flat surface, and lets only the
// difference count. The normal may have any length, and one of zero length counts as flat. w
// scales the light's part but not the brightness.
void applyEmbossLight(std::uint8_t* pixel, const float* n, float w, const SxLight& light, float brightness,
                      float specular) noexcept
{
    const float* l = light.direction;
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float f = length > 0.0f ? (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / length : l[2];
    const float f0 = l[2];
    const float m = brightness * 255.0f;
    const std::uint8_t colour[3] = {light.lightColor.red, light.lightColor.green, light.lightColor.blue};
    for (int c = 0; c < 3; ++c)
    {
        float v = static_cast<float>(pixel[c + 1]);
        if (f > f0)
        {
            // With white light, f = 0.9, f0 = 0.8, w = 1 and brightness 0, a channel of 100 gains
            // 25.5; specular 0.35 adds another 14.3, giving 139.
            const float d = f - f0;
            v += m + colour[c] * d * w;
            if (specular > 0.0f)
                v += colour[c] * d * d * 16.0f * specular * w;
        }
        else
            v += m - colour[c] * (f0 - f) * w;
        pixel[c + 1] = static_cast<std::uint8_t>(clampByte(static_cast<int>(v)));
    }
}

void embossWithLight(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, const SxImageAlphaByte* mask,
                     float scale, float azimuth, float elevation, float depth, float brightness, float specular,
                     const SxFloatRect* rect)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || texture.getData() == nullptr || !std::isfinite(depth) || !std::isfinite(brightness) ||
        !std::isfinite(specular) || !std::isfinite(azimuth) || !std::isfinite(elevation))
        return;
    std::unique_ptr<SxImageAlphaByte> tiled;
    const SxImageAlphaByte* g = &texture;
    if (texture.getWidth() != w || texture.getHeight() != h || scale != 1.0f)
    {
        tiled = std::make_unique<SxImageAlphaByte>(w, h);
        tileAlphaTexture(*tiled, texture, scale, {});
        g = tiled.get();
    }
    if (mask != nullptr && (mask->getWidth() != w || mask->getHeight() != h))
        mask = nullptr;

    SxFloatRect area = SxFloatRect::ofImage(w, h);
    if (rect != nullptr)
    {
        if (rect->isEmpty())
            return;
        area = *rect;
        area.clipTo(SxFloatRect::ofImage(w, h));
    }
    // The edges are inclusive: the loop runs through x1, and the row end and width passed below
    // add 1.
    const int x0 = static_cast<int>(area.left), x1 = static_cast<int>(area.right);
    const int y0 = static_cast<int>(area.top), y1 = static_cast<int>(area.bottom);
    if (x1 < x0 || y1 < y0)
        return;

    const float unit = static_cast<float>(std::max(w, h)) / 1024.0f;
    // Averaging unit with 1 softens the effect of size: a longer side of 2048 counts 1.5 times,
    // not twice. At 1024 pixels, depth 10 gives z = 2550 / 4 = 637.5; a smaller z tilts the
    // normals more.
    const float z = 2550.0f / std::max(depth * ((unit + 1.0f) * 0.5f) * 0.4f, 0.001f);
    const SxLight light = SxLight::fromDegrees(azimuth, elevation, SxRgbaPixel::fromArgb(255, 255, 255, 255));

    sxParallelPixelRows(y0, y1 + 1, x1 - x0 + 1, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const std::uint8_t* ra = g->getRowPointer(std::max(y - 1, 0));
            const std::uint8_t* rb = g->getRowPointer(y);
            const std::uint8_t* rc = g->getRowPointer(std::min(y + 1, h - 1));
            const std::uint8_t* mrow = mask != nullptr ? mask->getRowPointer(y) : nullptr;
            std::uint8_t* px = image.getRowPointer(y) + 4 * x0;
            for (int x = x0; x <= x1; ++x, px += 4)
            {
                const int c1 = x < w - 2 ? x + 1 : x;
                // The window narrows near the right edge to stay inside the row. With w = 100, x =
                // 96 reads up to column 98; in columns 98 and 99 both c1 and c2 equal x, so nx is
                // 0.
                const int c2 = x < w - 3 ? x + 2 : (x == w - 3 ? x + 1 : x);
                const int nx = (ra[x] + rb[x] + rc[x]) - (ra[c2] + rb[c2] + rc[c2]);
                // Top minus bottom, the opposite sign to ny in embossWithTexture, so the two
                // formulas cannot be exchanged.
                const int ny = (ra[x] + ra[c1] + ra[c2]) - (rc[x] + rc[c1] + rc[c2]);
                float n[3] = {static_cast<float>(nx), static_cast<float>(ny), z};
                const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (float& v : n)
                    v /= len;
                const float weight = mrow != nullptr ? 1.0f - static_cast<float>(mrow[x]) / 255.0f : 1.0f;
                applyEmbossLight(px, n, weight, light, brightness, specular);
            }
        }
    });
}

void embossWithLightFromTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture,
                                const SxImageAlphaByte* mask, float scale, float azimuth, float elevation, float depth,
                                float brightness, float specular, const SxFloatRect* rect)
{
    embossWithLight(image, texture, mask, scale, azimuth, elevation, depth, brightness, specular, rect);
}
