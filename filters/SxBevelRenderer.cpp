/*
 * Paints a cut-out with a coloured border in stages that build on each other. The shape is first
 * limited by the source's alpha, and the style then derives an outer and an inner mask from it.
 * The edge colour is blended through the outer mask and the source over it through the inner one.
 * The difference of the masks becomes the rim mask, which the relief light of style 0 needs along
 * with the painted target. The shape is input to the styles and result at the end, so it is
 * rewritten last.
 */
#include "filters/SxBevelRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/SxBevelProfiles.h"
#include "filters/SxReliefLight.h"
#include "image/SxAlphaFeathering.h"
#include "image/SxBoxBlur.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxResourcePack.h"
#include "image/SxShading.h"

namespace
{
template <typename Profile>
Profile makeRipProfile(int seed, float noiseScale)
{
    Profile profile;
    profile.noise.init(200);
    profile.noise.setSeed(seed);
    profile.noiseScale = noiseScale;
    return profile;
}

// The rip noise scale: float(a x (edge / 20)) / 20 x 25 with the edge
// quotient taken in double precision.
float ripNoiseScale(float a, float edge)
{
    // With a = 1.5 and an edge of 30 this is 2.25 / 20 x 25 = 2.8125, which the rip profiles turn
    // into noise cells of 33.75 pixels at scale 1.
    return static_cast<float>(a * (static_cast<double>(edge) / 20.0)) / 20.0f * 25.0f;
}

bool sameSize(const SxImageAlphaByte& a, int w, int h) noexcept
{
    return a.getWidth() == w && a.getHeight() == h;
}
} // namespace

void renderBevel(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, SxImageAlphaByte& shape,
                 SxFloatPlane* heights, SxImageAlphaByte* rimMask, float size, float roughness,
                 SxRgbaPixel edgeColour, int seed, int style, float heightFactor, float scale,
                 bool materialFlag, const SxShading* shading, float depth)
{
    const int w = shape.getWidth(), h = shape.getHeight();
    // All checks come before the first write, so a refused call leaves every image as it was. A
    // height plane of the wrong size is no reason to refuse; a temporary one replaces it below.
    if (w <= 0 || h <= 0 || shape.getData() == nullptr || target.getWidth() != w || target.getHeight() != h ||
        source.getWidth() != w || source.getHeight() != h || target.getData() == nullptr ||
        source.getData() == nullptr || (rimMask != nullptr && !sameSize(*rimMask, w, h)))
        return;
    // A value that is not a number would pass through the clamp below and reach the conversion to
    // int, which is undefined for it.
    for (const float v : {size, roughness, heightFactor, scale, depth})
        if (!std::isfinite(v))
            return;
    const float f = scale;
    // Radii are whole pixels, never beyond the shape's larger side.
    const float largest = static_cast<float>(std::max(w, h));
    const auto radius = [largest](float r) { return static_cast<int>(std::clamp(r, 0.0f, largest)); };
    // Blur radii keep their fraction; cut to whole pixels, a radius of 0.75 would become 0 and the
    // blur would be lost.
    const auto blurRadius = [largest](float r) { return std::clamp(r, 0.0f, largest); };

    // The shape limited by the source's alpha (rounded product).
    for (int y = 0; y < h; ++y)
    {
        std::uint8_t* s = shape.getRowPointer(y);
        const std::uint8_t* p = source.getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            // Divides the product by 255 with rounding, without a division: 255 x 128 gives 128,
            // so an opaque source leaves the shape unchanged.
            const int t = p[4 * x] * s[x] + 128;
            s[x] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        }
    }

    SxImageAlphaByte outer(w, h), inner(w, h);
    float a = 0.0f;
    switch (style)
    {
        case 0:
        {
            // Sizes from 0 to 1 give an edge of 3 to 30 pixels before scaling.
            a = (size * 0.9f + 0.1f) * 30.0f;
            SxImageAlphaByte base(w, h);
            SxBevelStraight straight;
            featherAlphaEdges(&shape, &base, radius(f * a * 0.5f), true, &straight);
            const float r = ripNoiseScale((roughness * 3.0f + 1.5f) * f, a);
            // The outer and inner outlines get different seeds, so their tears need not run
            // parallel.
            auto ripOut = makeRipProfile<SxBevelRipOutside>(seed + 2, r);
            featherAlphaEdges(&base, &outer, radius(f * a), false, &ripOut);
            // The rip profile answers 0 or 1 only, so the cut is hard until this blur softens it
            // in place.
            blurAlphaFractional(&outer, &outer, blurRadius(f * 1.25f));
            auto ripIn = makeRipProfile<SxBevelRipInside>(seed, r);
            featherAlphaEdges(&base, &inner, radius(a * 1.5f * f), false, &ripIn);
            blurAlphaFractional(&inner, &inner, blurRadius(f));
            break;
        }
        case 1:
        {
            // Sizes from 0 to 1 give 6 to 14 pixels before scaling. The outer mask is the shape
            // itself, so the shape's outline stays where it is and only the inner mask is
            // feathered.
            a = (size * 0.8f + 0.2f) * 10.0f + 4.0f;
            outer.copyPixelsFrom(&shape);
            SxBevelStraight straight;
            featherAlphaEdges(&shape, &inner, radius(f * a), false, &straight);
            break;
        }
        case 2:
        {
            // Sizes from 0 to 1 give 3.2 to 8 pixels before scaling. Both masks share this radius
            // but differ in noise scale, where roughness weighs more on the inner one.
            a = (size * 0.8f + 0.2f) * 6.0f + 2.0f;
            const int r = radius(f * a);
            auto ripOut = makeRipProfile<SxBevelRipOutside>(seed + 2, ripNoiseScale((roughness * 4.0f + 4.0f) * f, a));
            featherAlphaEdges(&shape, &outer, r, false, &ripOut);
            blurAlphaFractional(&outer, &outer, blurRadius(f * 0.75f));
            auto ripIn = makeRipProfile<SxBevelRipInside>(seed, ripNoiseScale((roughness * 6.0f + 4.0f) * f, a));
            featherAlphaEdges(&shape, &inner, r, false, &ripIn);
            blurAlphaFractional(&inner, &inner, blurRadius(f * 0.75f));
            break;
        }
        case 3:
            // Equal masks leave no border, so the rim mask comes out as 0 everywhere.
            outer.copyPixelsFrom(&shape);
            inner.copyPixelsFrom(&shape);
            break;
        default:
            break;
    }

    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* o = outer.getRowPointer(y);
        const std::uint8_t* in = inner.getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            SxRgbaPixel p = source.getPixel(x, y);
            // The product is cut, not rounded: a mask of 128 and an alpha of 200 give 100.
            p.alpha = static_cast<std::uint8_t>(static_cast<float>(in[x]) / 255.0f * static_cast<float>(p.alpha));
            if (style == 3)
            {
                // The pixel is replaced with its alpha, so outside the inner mask the target
                // becomes transparent instead of keeping its old picture.
                target.setPixel(p, x, y);
                continue;
            }
            SxRgbaPixel t = target.getPixel(x, y);
            if (o[x] != 0)
            {
                SxRgbaPixel edge = edgeColour;
                // The mask takes the place of the edge colour's own alpha, which therefore has no
                // effect.
                edge.alpha = o[x];
                blendPixelOver(t, edge);
            }
            // Blended after the edge colour, so the border shows just where the inner mask is not
            // full.
            if (in[x] != 0)
                blendPixelOver(t, p);
            target.setPixel(t, x, y);
        }
    }

    // This has to come before the lighting, which reads the rim mask. The difference stops at 0:
    // 200 against 150 leaves 50, and 100 against 150 leaves 0.
    if (rimMask != nullptr)
    {
        rimMask->copyPixelsFrom(&outer);
        std::uint8_t* r = rimMask->getData();
        const std::uint8_t* in = inner.getData();
        for (std::ptrdiff_t i = 0, n = static_cast<std::ptrdiff_t>(w) * h; i < n; ++i)
            r[i] = r[i] > in[i] ? static_cast<std::uint8_t>(r[i] - in[i]) : 0;
    }

    if (style == 0)
    {
        std::unique_ptr<SxFloatPlane> temporary;
        SxFloatPlane* plane = heights;
        // A fitting plane from the caller is filled directly and so returns the heights. Any other
        // is left untouched and the heights live in the temporary plane until the end of this
        // block.
        if (plane == nullptr || plane->width != w || plane->height != h || plane->data == nullptr)
        {
            temporary = std::make_unique<SxFloatPlane>(w, h);
            plane = temporary.get();
        }
        SxImageAlphaByte edge(w, h);
        featherAlphaEdges(&outer, &edge, radius(a), false);
        boxBlurAlpha(&edge, &edge, blurRadius(f * 3.0f));
        plane->setFromAlpha(edge);
        for (std::ptrdiff_t i = 0, n = static_cast<std::ptrdiff_t>(w) * h; i < n; ++i)
            if (plane->data[i] > 0.0f)
                plane->data[i] *= heightFactor;
        // The scale must be above 0 because the normal depth below is divided by it.
        if (shading != nullptr && f > 0.0f)
        {
            // The raised edge lit through the rim, roughened by newsprint.
            const std::unique_ptr<SxImageAlphaByte> texture(
                loadResourcePackAlpha("Generic_Shared_Content", "Newsprint_t"));
            // The material is given a bare pointer to the texture, so the texture has to outlive
            // the lighting call.
            SxMaterial material;
            material.heightDepth = depth * 0.1f;
            material.heightTexture = texture.get();
            material.tiled = true;
            material.textureScale = 0.35f;
            material.environmentMix = 0.0f;
            material.displacementStrength = 0.0f;
            material.environmentImage = nullptr;
            material.prepare(plane, materialFlag);
            material.imageScale = f;
            SxShading lights(*shading);
            lights.prepare(target, material, true);
            // The normal depth shrinks as scale or strength grows: scale 2 and strength 0.5 give
            // 0.2 / 2 / 0.5 = 0.2. A strength of 0 would divide by zero, so the prepared depth is
            // then kept.
            if (lights.reliefStrength != 0.0f)
                lights.normalDepth = 0.2f / f / lights.reliefStrength;
            illuminateRelief(lights, target, target, rimMask, *plane, material, 1.0f, nullptr);
        }
    }

    shape.copyPixelsFrom(&outer);
    shape.screenWith(inner);
}
