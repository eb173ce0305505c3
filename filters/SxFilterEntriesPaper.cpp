// Registry entries of paper creases, shadow paper and the surface warps. The
// height planes come from the picture: creases drawn across it, or its grey.
#include "filters/SxFilterEntries.h"

#include <algorithm>

#include "filters/SxPaperCreases.h"
#include "filters/SxShadowPaper.h"
#include "filters/SxSurfaceWarps.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
SxSegment paperLineAcross(float x1, float y1, float x2, float y2, int w, int h)
{
    return SxSegment(SxStrokePoint(x1 * w, y1 * h), SxStrokePoint(x2 * w, y2 * h));
}

// Four creases of one type across a w x h sheet: two valleys and two ridges.
SxFloatPlane paperCreasePlane(int w, int h, int type, float width, float depth, int seed)
{
    SxFloatPlane plane(w, h);
    const std::vector<SxSegment> segments = {paperLineAcross(-0.1f, 0.3f, 1.1f, 0.45f, w, h),
                                             paperLineAcross(0.35f, -0.1f, 0.55f, 1.1f, w, h),
                                             paperLineAcross(-0.1f, 0.9f, 1.1f, 0.15f, w, h),
                                             paperLineAcross(0.8f, -0.1f, 0.75f, 1.1f, w, h)};
    std::vector<SxCreaseData> creases(segments.size());
    for (size_t i = 0; i < creases.size(); ++i)
    {
        creases[i].mCreaseType = type;
        creases[i].mWidth = width;
        creases[i].mDepth = depth;
        creases[i].mWayup = static_cast<int>(i % 2);
        creases[i].mSeed = seed + static_cast<int>(i);
    }
    renderPaperCreases(plane, nullptr, segments, creases, nullptr);
    return plane;
}

// The picture's grey (0..1) as heights.
SxFloatPlane paperGreyPlane(const SxImageRgbaBytes& image)
{
    SxFloatPlane plane(image.getWidth(), image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            plane.setValue(x, y, static_cast<float>(p.red + p.green + p.blue) / (3.0f * 255.0f));
        }
    return plane;
}

// Multiplies the picture by the plane's grey shading relative to flat paper.
void paperShadeWithPlane(SxImageRgbaBytes& image, const SxFloatPlane& plane)
{
    SxShading shading;
    SxMaterial material;
    material.prepare(nullptr, false);
    shading.prepare(image, material, false);
    SxImageAlphaByte shade(image.getWidth(), image.getHeight()), flat(1, 1);
    shading.shadeHeightPlane(shade, &plane, material, SxFloatRect::ofImage(image.getWidth(), image.getHeight()));
    shading.shadeHeightPlane(flat, nullptr, material, SxFloatRect(0, 0, 0, 0));
    const float level = std::max(1, static_cast<int>(flat.getValue(0, 0))) * 1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            const float k = shade.getValue(x, y) / level;
            p.red = static_cast<std::uint8_t>(std::min(255.0f, p.red * k));
            p.green = static_cast<std::uint8_t>(std::min(255.0f, p.green * k));
            p.blue = static_cast<std::uint8_t>(std::min(255.0f, p.blue * k));
            image.setPixel(p, x, y);
        }
}

// One light from the azimuth and elevation keys casting a black shadow.
void paperShadowLight(SxShading& shading, const SxFilterValues& v)
{
    SxLight& light = *shading.lights[0];
    light.azimuth = v.number("azimuth");
    light.elevation = v.number("elevation");
    light.shadowColor = SxRgbaPixel::fromArgb(255, 0, 0, 0);
    light.shadowStrength = v.number("opacity");
    light.shadowRadius = v.number("radius");
}

std::vector<SxFilterKey> paperShadowKeys()
{
    return {{"azimuth", 0.375, -1, 1}, {"elevation", 0.3, 0, 1}, {"opacity", 0.6, 0, 1},
            {"radius", 20, 0, 400}, {"strength", 1, 0, 100}, {"width", 0.05, 0, 1}, seedFilterKey()};
}

SxFloatPlane paperShadowCreases(const SxImageRgbaBytes& image, const SxFilterValues& v)
{
    return paperCreasePlane(image.getWidth(), image.getHeight(), 1, v.number("width"), 1.0f, v.whole("seed"));
}
} // namespace

void addPaperFilters(SxFilterList& list)
{
    list.add({"paper-creases",
              "Four creases (type 0 thin, 1 broad, 2 step, 9 groove; two valleys, two ridges) pressed into "
              "paper and lit",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"type", 1, 0, 9, true}, {"width", 0.05, 0, 1}, {"depth", 0.5, 0, 1}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  float width = v.number("width");
                  if (v.whole("type") == 2 || v.whole("type") == 9)
                      width *= static_cast<float>(std::max(d.getWidth(), d.getHeight())); // whole pixels
                  paperShadeWithPlane(d, paperCreasePlane(d.getWidth(), d.getHeight(), v.whole("type"), width,
                                                v.number("depth"), v.whole("seed")));
              })});
    list.add({"shadow-paper-soft", "Soft shadows that broad creases cast on the picture (blurred by radius)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperShadowKeys(),
              colourFilter([](const auto&, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  renderSoftShadowPaper(shading, d, nullptr, paperShadowCreases(d, v), v.number("strength"));
              })});
    list.add({"shadow-paper", "Crisp shadows that broad creases cast on the picture", SxFilterPlanes::colour,
              SxFilterPlanes::colour, paperShadowKeys(), colourFilter([](const auto&, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  renderShadowPaper(shading, d, nullptr, paperShadowCreases(d, v), v.number("strength"));
              })});
    list.add({"shadow-paper-dual",
              "Crisp shadows of two crease height planes (broad creases and grooves) on the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperShadowKeys(),
              colourFilter([](const auto&, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  const SxFloatPlane grooves =
                      paperCreasePlane(d.getWidth(), d.getHeight(), 9,
                                  v.number("width") * 0.5f * static_cast<float>(std::max(d.getWidth(), d.getHeight())),
                                  0.3f, v.whole("seed") + 7);
                  renderShadowPaperDualDepth(shading, d, nullptr, paperShadowCreases(d, v), grooves, v.number("strength"));
              })});
    list.add({"perspective", "Bright parts swell toward a centre (fractions of the size), by strength",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"strength", 0.1, -10, 10}, {"centre-x", 0.5, 0, 1}, {"centre-y", 0.5, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxMaterial material;
                  material.displacementStrength = v.number("strength");
                  renderPerspective(d, paperGreyPlane(s), material,
                                    SxStrokePoint(v.number("centre-x") * d.getWidth(),
                                                  v.number("centre-y") * d.getHeight()));
              })});
    list.add({"material-displacement", "A centred bump of height 1 and radius (a fraction of the size) displaces "
                                       "the picture toward the centre by strength",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"strength", 0.1, -10, 10}, {"radius", 0.35, 0.01, 2}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  const int w = d.getWidth(), h = d.getHeight();
                  SxFloatPlane bump(w, h);
                  const float r = v.number("radius") * static_cast<float>(std::max(w, h));
                  for (int y = 0; y < h; ++y)
                      for (int x = 0; x < w; ++x)
                      {
                          const float dx = (x - w * 0.5f) / r, dy = (y - h * 0.5f) / r;
                          const float q = 1.0f - (dx * dx + dy * dy);
                          bump.setValue(x, y, q > 0.0f ? q * q : 0.0f);
                      }
                  SxMaterial material;
                  material.prepare(&bump, false);
                  material.displacementStrength = v.number("strength");
                  applyMaterialDisplacement(d, bump, material);
              })});
}
