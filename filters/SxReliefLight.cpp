/*
 * Lights an image as if a height plane were its surface. ReliefHeights turns the plane, less an
 * optional texture, into heights and unit normals; lightPixel combines a normal with the material
 * and the lights into a new colour. illuminateRelief checks the sizes and runs
 * illuminateReliefSlice over a rectangle or over parallel bands of rows. A second route splits the
 * work: computeLightPlanes stores the light terms of one light, and applyLightPlanes later colours
 * an image from them without going back to the heights.
 */
#include "filters/SxReliefLight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
// Truncates and saturates: 0.5 becomes 127, and values below 0 or above 1 end at 0 or 255.
std::uint8_t reliefByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::max(value, 0.0f) * 255.0f), 0, 255));
}

// Heights: the plane less the material's texture when it has one.
struct ReliefHeights
{
    // Plane and material are held by reference and must outlive this object.
    const SxFloatPlane& plane;
    const SxMaterial& material;
    bool textured;
    float w, h;

    ReliefHeights(const SxFloatPlane& p, const SxMaterial& m)
        : plane(p), material(m), textured(m.heightTexture != nullptr && m.heightDepth != 0.0f),
          w(static_cast<float>(p.width)), h(static_cast<float>(p.height))
    {
    }

    float at(int x, int y) const
    {
        const float v = plane.getValue(x, y);
        return textured ? v - material.sampleHeight(static_cast<float>(x), static_cast<float>(y), w, h) : v;
    }

    // The unit normal at (x, y) from the four neighbours (clamped at the edges).
    void normal(int x, int y, float normalZ, float n[3]) const
    {
        // At a border the missing neighbour is replaced by the pixel itself, so the difference
        // spans one pixel instead of two and the slope comes out gentler.
        const int xm = std::max(x - 1, 0), xp = std::min(x + 1, plane.width - 1);
        const int ym = std::max(y - 1, 0), yp = std::min(y + 1, plane.height - 1);
        // Left minus right makes the normal lean towards the falling side. With 0.2 on the left,
        // 0.6 on the right, no change in y and normalZ 1, the vector (-0.4, 0, 0.5) becomes about
        // (-0.62, 0, 0.78). A larger normalZ flattens the relief.
        n[0] = at(xm, y) - at(xp, y);
        n[1] = at(x, ym) - at(x, yp);
        n[2] = normalZ * 0.5f;
        normalizeVector3(n);
    }
};

bool sizesMatch(const SxImageRgbaBytes& sampling, const SxImageRgbaBytes& target, const SxImageAlphaByte* mask,
                const SxFloatPlane& plane)
{
    // The pixel loops use one pair of coordinates for target, mask and plane without further
    // tests, so the sizes must agree exactly. A missing mask is accepted, one without data is not.
    const int w = target.getWidth(), h = target.getHeight();
    return w > 0 && h > 0 && sampling.getWidth() == w && sampling.getHeight() == h && plane.data != nullptr
           && plane.width == w && plane.height == h
           && (mask == nullptr || (mask->getData() != nullptr && mask->getWidth() == w && mask->getHeight() == h));
}

// The result has a use just where d is above 0, since a power of a negative base can be NaN.
// lightPixel tests d before calling; applyLightPlanes tests the stored d before reading the
// specular plane.
float specularTerm(float d, const SxMaterial& material)
{
    return std::pow(d, material.specularExponent) * material.specularMultiplier * 2.0f * material.specularWeight;
}

SxRgbaPixel sampleClamped(const SxImageRgbaBytes& image, float x, float y)
{
    return image.samplePixel(std::clamp(x, 0.0f, static_cast<float>(image.getWidth() - 1)),
                             std::clamp(y, 0.0f, static_cast<float>(image.getHeight() - 1)), 1);
}
} // namespace

// Works in a fixed order: fixed colour, refraction, environment, second image, then the lights,
// the gain and the glow of the positioned lights. The lit result is mixed in by weight at the end,
// so weight does not scale the earlier image steps. colour is both input and output.
void lightPixel(const SxShading& shading, const SxImageRgbaBytes* sampling, SxRgbaPixel& colour,
                const float n[3], const SxMaterial& material, float weight, float height, int x, int y)
{
    SxRgbaPixel c = colour;
    if (shading.useFixedColour)
        c.blendColor(shading.fixedColour, 1.0f);
    const float f = material.refractionFactor;
    if (f > 0.0f && sampling != nullptr && sampling->getWidth() > 0)
    {
        // The sample point shifts against the normal, further where the surface is higher. With x
        // 100, height 10, n[0] 0.3 and f 0.5 it is 98.5; a flat spot reads its own position.
        SxRgbaPixel sample = sampleClamped(*sampling, x - height * n[0] * f, y - height * n[1] * f);
        if (shading.useFixedColour)
            blendPixelOver(sample, shading.fixedColour);
        c.blendColor(sample, 1.0f);
    }
    const SxImageRgbaBytes* environment = material.environmentImage;
    const float e = material.environmentMix;
    if (e != 0.0f && environment != nullptr && environment->getWidth() > 0 && sampling != nullptr
        && sampling->getWidth() > 0)
    {
        const float ew = static_cast<float>(environment->getWidth()), eh = static_cast<float>(environment->getHeight());
        // Scales the position from the sampling image's size to the environment's, so that the
        // environment spans the whole picture.
        const float p = ew / sampling->getWidth() * x, q = eh / sampling->getHeight() * y;
        // The normal moves the point a share of the way to the edge it leans towards, so it cannot
        // leave the image. With ew 100 and p 40, n[0] = 0.5 gives 70 and -0.5 gives 20.
        const float u = p + n[0] * (n[0] >= 0.0f ? ew - p : p);
        const float v = q + n[1] * (n[1] >= 0.0f ? eh - q : q);
        const SxRgbaPixel s = sampleClamped(*environment, u, v);
        c.red = static_cast<std::uint8_t>(std::min(static_cast<int>(c.red * (1.0f - e) + s.red * e), 255));
        c.green = static_cast<std::uint8_t>(std::min(static_cast<int>(c.green * (1.0f - e) + s.green * e), 255));
        c.blue = static_cast<std::uint8_t>(std::min(static_cast<int>(c.blue * (1.0f - e) + s.blue * e), 255));
    }
    const SxImageRgbaBytes* second = material.secondImage;
    const float g = material.secondImageMix;
    if (g != 0.0f && second != nullptr && second->getWidth() > 0)
    {
        const float tw = static_cast<float>(second->getWidth()), th = static_cast<float>(second->getHeight());
        // Here the position is used in pixels without scaling, and the normal covers at most a
        // quarter of the way to the edge. Where the second image is smaller than the picture,
        // sampleClamped repeats its border.
        const float u = x + n[0] * 0.25f * (n[0] >= 0.0f ? tw - x : static_cast<float>(x));
        const float v = y + n[1] * 0.25f * (n[1] >= 0.0f ? th - y : static_cast<float>(y));
        const SxRgbaPixel s = sampleClamped(*second, u, v);
        c.red = static_cast<std::uint8_t>(std::min(static_cast<int>(s.red * g + c.red * (1.0f - g)), 255));
        c.green = static_cast<std::uint8_t>(std::min(static_cast<int>(s.green * g + c.green * (1.0f - g)), 255));
        c.blue = static_cast<std::uint8_t>(std::min(static_cast<int>(s.blue * g + c.blue * (1.0f - g)), 255));
    }
    const float a = c.alpha / 255.0f, r = c.red / 255.0f, gr = c.green / 255.0f, b = c.blue / 255.0f;
    const float* ambient = shading.ambientFactors;
    // Light and ambient factors are ordered alpha, red, green, blue.
    float A = a * ambient[0], R = r * ambient[1], G = gr * ambient[2], B = b * ambient[3];
    // Lights of type 1 are summed apart because their glow is laid over the result after the gain,
    // and so is not scaled by it.
    float GA = 0.0f, GR = 0.0f, GG = 0.0f, GB = 0.0f;
    const float W = shading.imageSize[0], Hh = shading.imageSize[1];
    for (const auto& light : shading.lights)
    {
        const float* k = light->colorFactors;
        const float* L = light->direction;
        if (light->lightType == 0)
        {
            const float d = n[0] * L[0] + n[1] * L[1] + n[2] * L[2];
            // A surface turned away from the light gets neither diffuse nor specular light from
            // it.
            if (d > 0.0f)
            {
                A += k[0] * a * d;
                R += k[1] * r * d;
                G += k[2] * gr * d;
                B += k[3] * b * d;
                // The diffuse part above is multiplied by the surface colour; this part adds the
                // light's colour alone, so a black surface can still show a highlight.
                const float s = specularTerm(d, material);
                A += k[0] * s;
                R += k[1] * s;
                G += k[2] * s;
                B += k[3] * s;
            }
            // Stands outside the test on d, so it can brighten spots the diffuse term leaves dark:
            // kk uses the light direction with its y part reversed.
            if (shading.caustic > 0.0f)
            {
                const float kk = L[0] * n[0] - L[1] * n[1] + L[2] * n[2];
                if (kk > 0.0f)
                {
                    // The offset cuts off weak values: kk = 0.25 gives 0.08 + 0.21 - 0.024 = 0.266
                    // before the caustic factor, while kk near 0 gives 0.
                    const float q = std::max(0.16f * std::sqrt(kk) + 0.84f * kk - 0.024f, 0.0f) * shading.caustic;
                    const float M = k[0] * 0.6667f;
                    A += a * M * q;
                    R += r * M * q;
                    G += gr * M * q;
                    B += b * M * q;
                    // The exponent is about 5.5, so this colourless addition matters just where q
                    // is large: q = 0.5 raised to it is about 0.02.
                    const float extra = std::pow(q, 2.346f * 2.346f) * 2.346f * 0.44f * M;
                    A += extra;
                    R += extra;
                    G += extra;
                    B += extra;
                }
            }
        }
        else if (light->lightType == 1)
        {
            // Elevation 1 is a quarter turn, which puts the light over the image centre; azimuth 1
            // is a full turn around it. At elevation 0 and azimuth 0 with W 200, px is about 241,
            // beyond the right edge.
            const double psi = light->elevation * 3.141592653589793 / 2.0;
            const double theta = light->azimuth * 2.0 * 3.141592653589793;
            const double limit = 1.4142133;
            const double gx = std::clamp(std::cos(theta) * std::cos(psi) * limit, -limit, limit);
            const double gy = std::clamp(std::sin(theta) * std::cos(psi) * limit, -limit, limit);
            const double px = gx * W / 2.0 + W / 2.0, py = gy * Hh / 2.0 + Hh / 2.0;
            // Full strength reaches to half of rho, then fades smoothly to 0 at rho. An image of
            // 200 x 100 with featherDistance 0.5 has rho 100, so a pixel 75 away gets t = 0.5 and
            // fall 0.5.
            const double rho = std::max(W, Hh) * light->featherDistance;
            const double delta = std::hypot(x - px, y - py);
            float fall = 0.0f;
            if (delta <= rho / 2.0)
                fall = 1.0f;
            else if (delta <= rho)
            {
                const double t = (delta - rho / 2.0) / (rho / 2.0);
                fall = static_cast<float>(1.0 - (3.0 - 2.0 * t) * t * t);
            }
            GA += fall * k[0];
            GR += fall * k[1];
            GG += fall * k[2];
            GB += fall * k[3];
        }
    }
    A *= shading.gain;
    R *= shading.gain;
    G *= shading.gain;
    B *= shading.gain;
    if (GA > 0.0f)
    {
        // Lays the glow over the lit colour with colours not premultiplied, hence the division by
        // the combined alpha. A = 0.5 and GA = 0.5 give A2 = 0.75, of which the glow holds 0.5 and
        // the old colour 0.25. If A is 0, A2 equals GA and the division still holds.
        const float A2 = (1.0f - A) * GA + A;
        R = (GA * GR + (A2 - GA) * R) / A2;
        G = (GA * GG + (A2 - GA) * G) / A2;
        B = (GA * GB + (A2 - GA) * B) / A2;
        A = A2;
    }
    const SxRgbaPixel out = SxRgbaPixel::fromArgb(reliefByte(A + a), reliefByte(R), reliefByte(G), reliefByte(B));
    c.mixWith(out, weight);
    colour = c;
}

void illuminateReliefSlice(const SxShading& shading, const SxImageRgbaBytes& sampling, SxImageRgbaBytes& target,
                           const SxImageAlphaByte* mask, const SxFloatPlane& plane, const SxMaterial& material,
                           float strength, const SxFloatRect& band)
{
    if (!sizesMatch(sampling, target, mask, plane))
        return;
    const ReliefHeights heights(plane, material);
    // The band includes its right and bottom pixels and may overhang the target; it is cut to the
    // target here.
    const int left = std::max(static_cast<int>(band.left), 0);
    const int right = std::min(static_cast<int>(band.right), target.getWidth() - 1);
    const int top = std::max(static_cast<int>(band.top), 0);
    const int bottom = std::min(static_cast<int>(band.bottom), target.getHeight() - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const int m = mask != nullptr ? mask->getValue(x, y) : 255;
            // Pixels with mask 0 are not written at all, so they keep their colour even when a
            // fixed colour is set.
            if (m == 0)
                continue;
            const float weight = m / 255.0f;
            float n[3];
            heights.normal(x, y, shading.normalDepth, n);
            SxRgbaPixel c = target.getPixel(x, y);
            // The fixed colour replaces the pixel before lighting, with its alpha scaled by the
            // mask: alpha 200 under a mask value of 128 becomes 100.
            if (shading.useFixedColour)
            {
                c = shading.fixedColour;
                c.alpha = static_cast<std::uint8_t>(static_cast<int>(shading.fixedColour.alpha * weight));
            }
            // Saved now because lightPixel changes alpha as well; unless the shading is
            // translucent it is put back afterwards.
            const std::uint8_t alpha = c.alpha;
            lightPixel(shading, &sampling, c, n, material, strength * weight, heights.at(x, y), x, y);
            if (!shading.illuminateAsTranslucent)
                c.alpha = alpha;
            target.setPixel(c, x, y);
        }
}

void illuminateRelief(const SxShading& shading, const SxImageRgbaBytes& sampling, SxImageRgbaBytes& target,
                      const SxImageAlphaByte* mask, const SxFloatPlane& plane, const SxMaterial& material,
                      float strength, SxFloatRect* rect)
{
    if (!sizesMatch(sampling, target, mask, plane))
        return;
    const int w = target.getWidth(), h = target.getHeight();
    // Refraction must not read rows that another band is rewriting.
    std::unique_ptr<SxImageRgbaBytes> copy;
    // Without refraction lightPixel reads just the size of the sampling image, not its pixels, so
    // sharing it with the target needs no copy.
    if (&sampling == &target && material.refractionFactor > 0.0f)
        copy.reset(target.clone());
    const SxImageRgbaBytes& source = copy != nullptr ? *copy : sampling;
    if (rect != nullptr)
    {
        if (rect->isEmptyValue())
            return;
        // Clips the caller's rectangle in place, so the caller gets back the area that was worked
        // on.
        rect->clipTo(SxFloatRect::ofImage(w, h));
        illuminateReliefSlice(shading, source, target, mask, plane, material, strength, *rect);
        return;
    }
    // endRow is exclusive while a slice's bottom is inclusive, hence the minus one: rows 0 to 50
    // become a band ending at 49. Normals at a band's border read neighbouring rows of the plane,
    // which is not written, so the bands do not depend on each other.
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        illuminateReliefSlice(shading, source, target, mask, plane, material, strength,
                              SxFloatRect(0.0f, static_cast<float>(firstRow), static_cast<float>(w - 1),
                                          static_cast<float>(endRow - 1)));
    });
}

void computeLightPlanes(const SxShading& shading, SxFloatPlane& diffuse, SxFloatPlane& specular,
                        const SxFloatPlane& plane, const SxMaterial& material, int lightIndex, SxFloatRect& rect)
{
    // A refused call leaves both planes and rect unchanged; both output planes must already have
    // the size of the height plane.
    if (lightIndex < 0 || lightIndex >= static_cast<int>(shading.lights.size()) || plane.data == nullptr
        || plane.width <= 0 || plane.height <= 0 || diffuse.data == nullptr || specular.data == nullptr
        || diffuse.width != plane.width || diffuse.height != plane.height || specular.width != plane.width
        || specular.height != plane.height || rect.isEmptyValue())
        return;
    rect.clipTo(SxFloatRect::ofImage(plane.width, plane.height));
    const ReliefHeights heights(plane, material);
    // One light is handled per call and its type is not consulted: the direction is used as it
    // stands.
    const float* L = shading.lights[static_cast<size_t>(lightIndex)]->direction;
    for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y)
        for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x)
        {
            float n[3];
            heights.normal(x, y, shading.normalDepth, n);
            const float d = n[0] * L[0] + n[1] * L[1] + n[2] * L[2];
            // Stored with its sign, because applyLightPlanes relies on it to skip surfaces turned
            // away from the light.
            diffuse.setValue(x, y, d);
            specular.setValue(x, y, specularTerm(d, material));
        }
}

// Colour factors, ambient, gain and strength enter here, so they can change without a new
// computeLightPlanes call. A changed direction, height plane or specular setting does need one.
// The planes should come from the same lightIndex and cover rect. Each call starts from the
// image's current pixels, so repeated calls light an already lit picture.
void applyLightPlanes(const SxShading& shading, SxImageRgbaBytes& image, const SxFloatPlane& diffuse,
                      const SxFloatPlane& specular, int lightIndex, float strength, SxFloatRect& rect)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (lightIndex < 0 || lightIndex >= static_cast<int>(shading.lights.size()) || w <= 0 || h <= 0
        || diffuse.data == nullptr || specular.data == nullptr || diffuse.width != w || diffuse.height != h
        || specular.width != w || specular.height != h || rect.isEmptyValue())
        return;
    // The clipped rectangle goes back to the caller, and its right and bottom edges belong to the
    // area.
    rect.clipTo(SxFloatRect::ofImage(w, h));
    const float* k = shading.lights[static_cast<size_t>(lightIndex)]->colorFactors;
    const float* ambient = shading.ambientFactors;
    for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y)
        for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x)
        {
            SxRgbaPixel c = image.getPixel(x, y);
            const float a = c.alpha / 255.0f, r = c.red / 255.0f, g = c.green / 255.0f, b = c.blue / 255.0f;
            float A = a * ambient[0], R = r * ambient[1], G = g * ambient[2], B = b * ambient[3];
            const float d = diffuse.getValue(x, y);
            if (d > 0.0f)
            {
                A += k[0] * a * d;
                R += k[1] * r * d;
                G += k[2] * g * d;
                B += k[3] * b * d;
                const float s = specular.getValue(x, y);
                // Reading specular inside the test on d keeps out values computed from a negative
                // base.
                if (s > 0.0f)
                {
                    A += k[0] * s;
                    R += k[1] * s;
                    G += k[2] * s;
                    B += k[3] * s;
                }
            }
            const float gain = shading.gain;
            c.mixWith(SxRgbaPixel::fromArgb(reliefByte(A * gain), reliefByte(R * gain), reliefByte(G * gain),
                                            reliefByte(B * gain)),
                      strength);
            image.setPixel(c, x, y);
        }
}
