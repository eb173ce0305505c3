// Registry entries of paper creases, shadow paper and the surface warps. The
// height planes come from the picture: creases drawn across it, or its grey.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/SxDropShadows.h"
#include "filters/SxPaperCreases.h"
#include "filters/SxReliefLight.h"
#include "filters/SxShadowPaper.h"
#include "filters/SxSurfaceWarps.h"
#include "image/SxBoxBlur.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"

namespace
{
// Treats the picture as a sheet of paper with heights: it is creased, folded, lit, shadowed or
// warped. Helpers first make a height plane, from drawn creases or from the picture's grey, or an
// ellipse mask. The entries then set up a light or a material from their keys and hand these to a
// renderer that changes the destination. Where the ellipse cuts the picture out, the cut comes
// first, then the shadow, then the white paper. Positions given as fractions become pixels through
// this helper or in the entry itself.
SxSegment paperLineAcross(float x1, float y1, float x2, float y2, int w, int h)
{
    return SxSegment(SxStrokePoint(x1 * w, y1 * h), SxStrokePoint(x2 * w, y2 * h));
}

// Four creases of one type across a w x h sheet: two valleys and two ridges.
SxFloatPlane paperCreasePlane(int w, int h, int type, float width, float depth, int seed)
{
    SxFloatPlane plane(w, h);
    // The lines begin and end a tenth outside the sheet, so that a crease runs off the edge
    // instead of stopping inside it. On a sheet 1000 wide the first goes from x = -100 to 1100.
    const std::vector<SxSegment> segments = {paperLineAcross(-0.1f, 0.3f, 1.1f, 0.45f, w, h),
                                             paperLineAcross(0.35f, -0.1f, 0.55f, 1.1f, w, h),
                                             paperLineAcross(-0.1f, 0.9f, 1.1f, 0.15f, w, h),
                                             paperLineAcross(0.8f, -0.1f, 0.75f, 1.1f, w, h)};
    // Segments and crease data are matched by index, so both lists must have the same length.
    std::vector<SxCreaseData> creases(segments.size());
    for (size_t i = 0; i < creases.size(); ++i)
    {
        creases[i].mCreaseType = type;
        creases[i].mWidth = width;
        creases[i].mDepth = depth;
        // Alternates 0, 1, 0, 1, which gives the two pairs of opposite folds.
        creases[i].mWayup = static_cast<int>(i % 2);
        // Each crease gets its own seed, so that the four differ from each other yet come back the
        // same on the next run: seed 5 gives 5, 6, 7 and 8.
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
            // A plain mean of the channels, without weights for the eye: pure red gives a third
            // and white gives 1. Alpha is not looked at, so transparent pixels have a height too.
            plane.setValue(x, y, static_cast<float>(p.red + p.green + p.blue) / (3.0f * 255.0f));
        }
    return plane;
}

// Multiplies the picture by the plane's grey shading relative to flat paper.
void paperShadeWithPlane(SxImageRgbaBytes& image, const SxFloatPlane& plane)
{
    SxShading shading;
    SxMaterial material;
    // The material is prepared before the shading because the shading's own preparation takes it
    // as input.
    material.prepare(nullptr, false);
    // A gentle relief: creases tilt the paper by a few tens of degrees at most.
    shading.reliefStrength = 0.25f;
    shading.prepare(image, material, false);
    // The 1 x 1 image receives the shade of paper without any relief, the level the real shade is
    // measured against.
    SxImageAlphaByte shade(image.getWidth(), image.getHeight()), flat(1, 1);
    shading.shadeHeightPlane(shade, &plane, material, SxFloatRect::ofImage(image.getWidth(), image.getHeight()));
    shading.shadeHeightPlane(flat, nullptr, material, SxFloatRect(0, 0, 0, 0));
    // At least 1, so that a light that leaves flat paper black does not lead to a division by
    // zero.
    const float level = std::max(1, static_cast<int>(flat.getValue(0, 0))) * 1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            // With a flat level of 180 a shade of 90 halves the colour, 180 keeps it and 225
            // raises it by a quarter.
            const float k = shade.getValue(x, y) / level;
            // Slopes facing the light give a factor above 1, so the product is capped before the
            // cast to a byte: 220 x 1.25 = 275 becomes 255.
            p.red = static_cast<std::uint8_t>(std::min(255.0f, p.red * k));
            p.green = static_cast<std::uint8_t>(std::min(255.0f, p.green * k));
            p.blue = static_cast<std::uint8_t>(std::min(255.0f, p.blue * k));
            image.setPixel(p, x, y);
        }
}

// The grey as a smooth relief, slopes and all, blurred so that grain does not
// fray the shadows' edges. The crisp march sees any slope that rises faster
// than its ray, so the strength (the ray's flatness) sets how gentle a slope
// still casts a shadow.
SxFloatPlane paperSmoothedGrey(const SxImageRgbaBytes& image)
{
    SxFloatPlane plane = paperGreyPlane(image);
    // The radius follows the longer side to give the same look at each size: 4 at 1024, 8 at 2048.
    // The blur runs in place on the plane.
    boxBlurFloatPlane(&plane, &plane, 4.0f * static_cast<float>(std::max(image.getWidth(), image.getHeight())) / 1024.0f);
    return plane;
}

// An ellipse filling the picture but a margin of a sixth of each side.
SxImageAlphaByte* paperEllipse(int w, int h)
{
    // The caller owns the returned mask and has to free it; the callers here put it in a
    // unique_ptr at once.
    auto* mask = new SxImageAlphaByte(w, h);
    const float rx = w / 3.0f, ry = h / 3.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Measured from pixel centres, hence the half, in units of the radii: the outline lies
            // where the length of (dx, dy) is 1.
            const float dx = (x + 0.5f - w * 0.5f) / rx, dy = (y + 0.5f - h * 0.5f) / ry;
            // One pixel of soft edge.
            const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
            // On the outline the distance is 0, which gives 0.5 and so 127. Half a pixel further
            // in gives 255, half a pixel further out gives 0.
            mask->setValue(x, y, static_cast<std::uint8_t>(std::clamp(edge + 0.5f, 0.0f, 1.0f) * 255.0f));
        }
    return mask;
}

// The picture cut to the ellipse (its alpha times the ellipse).
void paperCutToEllipse(SxImageRgbaBytes& image)
{
    const std::unique_ptr<SxImageAlphaByte> ellipse(paperEllipse(image.getWidth(), image.getHeight()));
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            // Multiplied, not replaced, so that parts already transparent stay so: alpha 200 under
            // an ellipse value of 127 comes to about 100.
            p.alpha = static_cast<std::uint8_t>(divideBy255(p.alpha * ellipse->getValue(x, y)));
            image.setPixel(p, x, y);
        }
}

// The picture over white paper, so that shadows on transparent parts show.
void paperOnWhite(SxImageRgbaBytes& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // A new opaque white pixel is the base for each blend, so the result is opaque too.
            // This has to be the last step, since later work could no longer tell the shape from
            // its surroundings.
            SxRgbaPixel paper = SxRgbaPixel::fromArgb(255, 255, 255, 255);
            blendPixelOver(paper, image.getPixel(x, y));
            image.setPixel(paper, x, y);
        }
}

SxRgbaPixel paperShadowColour(const SxFilterValues& v)
{
    // The opacity travels as the alpha of black: 0.6 becomes 153.
    return SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(v.number("opacity") * 255.0f), 0, 0, 0);
}

// The opacity key is read by paperShadowColour, the others by the entries themselves.
std::vector<SxFilterKey> paperOffsetKeys()
{
    return {{"blur", 30, 0, 400}, {"offset-x", 40, -2000, 2000}, {"offset-y", 30, -2000, 2000},
            {"opacity", 0.6, 0, 1}};
}

// One light from the azimuth and elevation keys casting a black shadow.
void paperShadowLight(SxShading& shading, const SxFilterValues& v)
{
    // Relies on a new SxShading already holding at least one light.
    SxLight& light = *shading.lights[0];
    light.azimuth = v.number("azimuth");
    light.elevation = v.number("elevation");
    // Fully opaque, because the opacity key acts through the shadow strength on the next line;
    // putting it in both would apply it twice.
    light.shadowColor = SxRgbaPixel::fromArgb(255, 0, 0, 0);
    light.shadowStrength = v.number("opacity");
    light.shadowRadius = v.number("radius");
}

// The default strength is a parameter because the soft and the crisp renderers need very different
// values, 1.5 and 20, within the same range. The first four keys are the ones paperShadowLight
// reads.
std::vector<SxFilterKey> paperShadowKeys(double strength)
{
    return {{"azimuth", 0.375, -1, 1}, {"elevation", 0.3, 0, 1}, {"opacity", 0.6, 0, 1},
            {"radius", 20, 0, 400}, {"strength", strength, 0, 100}, {"width", 0.05, 0, 1}};
}

// The crisp shadows' default strength: their ray rises 1 / (6.5 x strength x
// the light's tangent) of the grey's range per pixel at 1024, so at 20 the
// gentle slopes of soft shapes (clouds, hills) cast shadows, not only walls.
constexpr double crispShadowStrength = 20;

SxFloatPlane paperShadowCreases(const SxImageRgbaBytes& image, const SxFilterValues& v)
{
    // Only the picture's size is used, not its pixels. Type, depth and seed are fixed, so the same
    // creases appear on each run.
    return paperCreasePlane(image.getWidth(), image.getHeight(), 1, v.number("width"), 1.0f, 1);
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
                  // The key is a fraction, but types 2 and 9 take their width in pixels: 0.05 on a
                  // picture 2000 long becomes 100. The other types get the fraction as it is.
                  float width = v.number("width");
                  if (v.whole("type") == 2 || v.whole("type") == 9)
                      width *= static_cast<float>(std::max(d.getWidth(), d.getHeight())); // whole pixels
                  // The plane is made from the size alone, then the picture is darkened and
                  // lightened in place.
                  paperShadeWithPlane(d, paperCreasePlane(d.getWidth(), d.getHeight(), v.whole("type"), width,
                                                v.number("depth"), v.whole("seed")));
              })});
    list.add({"paper-folds",
              "A corner of the sheet folded over along a line (fractions of the size): the sheet on grey, the "
              "turned-over flap in paper white, shaded",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"x1", 0.55, -1, 2}, {"y1", -0.05, -1, 2}, {"x2", 1.05, -1, 2}, {"y2", 0.6, -1, 2},
               {"amount", 1, 0, 1}, {"depth", 0.5, 0, 1}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  const int w = d.getWidth(), h = d.getHeight();
                  // Two further outputs of the fold: the turned-over part, and the plane its
                  // shading is taken from.
                  SxImageRgbaBytes flap(w, h);
                  SxFloatPlane surface(w, h);
                  SxCreaseData fold;
                  fold.mCreaseType = 3;
                  fold.mDepth = v.number("depth");
                  fold.mSeed = v.whole("seed");
                  // Must run before the compositing below, which reads all three results: the
                  // sheet in the destination, the flap and the surface.
                  renderPaperFolds(d, flap, surface,
                                   {paperLineAcross(v.number("x1"), v.number("y1"), v.number("x2"), v.number("y2"), w, h)},
                                   {fold}, nullptr, v.number("amount"));
                  SxImageRgbaBytes paper(w, h);
                  paper.fill(SxRgbaPixel::fromArgb(255, 250, 248, 240));
                  // The flap's shading darkens the white paper toward its middle.
                  for (long i = 0; i < static_cast<long>(w) * h; ++i)
                      surface.data[i] = -surface.data[i] * 0.05f;
                  for (int y = 0; y < h; ++y)
                      for (int x = 0; x < w; ++x)
                      {
                          // The grey shows through wherever the sheet is transparent after the
                          // fold.
                          SxRgbaPixel out = SxRgbaPixel::fromArgb(255, 128, 128, 128);
                          blendPixelOver(out, d.getPixel(x, y));
                          SxRgbaPixel white = paper.getPixel(x, y);
                          // A surface value of 4 has become -0.2 above, so the factor is 0.8 and
                          // 250 drops to about 200. The clamp stops the paper from going brighter
                          // than its own white.
                          const float k = std::clamp(1.0f + surface.getValue(x, y), 0.0f, 1.0f);
                          white.red = static_cast<std::uint8_t>(white.red * k);
                          white.green = static_cast<std::uint8_t>(white.green * k);
                          white.blue = static_cast<std::uint8_t>(white.blue * k);
                          // Only the flap's alpha is used, as the shape of the paper; its colours
                          // are dropped in favour of the shaded white.
                          white.alpha = flap.getPixel(x, y).alpha;
                          // Blended last because the flap lies on top of the sheet.
                          blendPixelOver(out, white);
                          d.setPixel(out, x, y);
                      }
              })});
    list.add({"relief-light",
              "The picture lit as an embossed print whose heights are its grey: ambient light and one light from "
              "azimuth and elevation",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"azimuth", 0.375, -1, 1}, {"elevation", 0.5, 0, 1}, {"relief", 0.3, 0.01, 100},
               {"ambient", 0.5, 0, 1}, {"strength", 1, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxShading shading;
                  SxLight& light = *shading.lights[0];
                  light.azimuth = v.number("azimuth");
                  light.elevation = v.number("elevation");
                  light.lightColor = SxRgbaPixel::fromArgb(255, 255, 255, 255);
                  // The ambient amount is carried in the alpha of white: 0.5 becomes 127.
                  shading.ambientLight = SxRgbaPixel::fromArgb(
                      static_cast<std::uint8_t>(v.number("ambient") * 255.0f), 255, 255, 255);
                  shading.reliefStrength = v.number("relief");
                  SxMaterial material;
                  material.prepare(nullptr, false);
                  // Set after the material's preparation, so that the preparation cannot overwrite
                  // it.
                  material.environmentMix = 0.0f;
                  shading.prepare(d, material, true);
                  // The heights come from the source and the light goes into the destination, so
                  // pixels already lit cannot change the relief.
                  illuminateRelief(shading, s, d, nullptr, paperGreyPlane(s), material, v.number("strength"),
                                   nullptr);
              })});
    list.add({"shadow-paper-soft", "Soft shadows that broad creases cast on the picture (blurred by radius)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperShadowKeys(1.5),
              colourFilter([](const auto&, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  // The heights are the drawn creases, so the shadows have the same layout
                  // whatever the picture shows.
                  renderSoftShadowPaper(shading, d, nullptr, paperShadowCreases(d, v), v.number("strength"));
              })});
    list.add({"shadow-paper", "Crisp shadows that the picture's smoothed grey, as a relief, casts on it",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperShadowKeys(crispShadowStrength),
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  // The relief is taken from the source, while the shadows are drawn into the
                  // destination.
                  renderShadowPaper(shading, d, nullptr, paperSmoothedGrey(s), v.number("strength"));
              })});
    list.add({"shadow-paper-dual",
              "Crisp shadows of two height planes (the picture's smoothed grey, crease grooves) on the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperShadowKeys(crispShadowStrength),
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  // Type 9 needs pixels, so the width key is multiplied by the longer side, and
                  // halved for narrower grooves: 0.05 on a picture 2000 long gives 50.
                  const SxFloatPlane grooves =
                      paperCreasePlane(d.getWidth(), d.getHeight(), 9,
                                  v.number("width") * 0.5f * static_cast<float>(std::max(d.getWidth(), d.getHeight())),
                                  0.3f, 8);
                  renderShadowPaperDualDepth(shading, d, nullptr, paperSmoothedGrey(s), grooves, v.number("strength"));
              })});
    list.add({"drop-shadows",
              "The picture cut to an ellipse, raised by its grey, casting a shadow on white paper (one light)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"azimuth", 0.375, -1, 1}, {"elevation", 0.3, 0, 1}, {"opacity", 0.6, 0, 1}, {"radius", 10, 0, 200},
               {"height", 10, 0, 200}, {"height-factor", 1, 0, 20}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  SxShading shading;
                  paperShadowLight(shading, v);
                  // Set here because paperShadowLight leaves the height alone; this is the one
                  // entry with a key for it.
                  shading.lights[0]->shadowHeight = v.number("height");
                  // The cut has to come before the shadow, since it gives the picture the
                  // transparent surroundings that the shadow falls on.
                  paperCutToEllipse(d);
                  // The factor for sizes meant for a side of 1024: a picture 2048 long gives 2.
                  const float scale = static_cast<float>(std::max(d.getWidth(), d.getHeight())) / 1024.0f;
                  // The grey plane is finished before the renderer starts, so the heights are
                  // those of the picture without its shadow.
                  renderDropShadowsWholeImage(shading, d, paperGreyPlane(d), nullptr, scale, v.number("height-factor"));
                  paperOnWhite(d);
              })});
    list.add({"own-shadow", "The picture cut to an ellipse with its own blurred, offset shadow, on white paper",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperOffsetKeys(),
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The shadow takes its shape from the picture's alpha, so the ellipse must be
                  // cut first; the white paper afterwards fills what is still transparent.
                  paperCutToEllipse(d);
                  drawOwnShadow(d, paperShadowColour(v), v.number("blur"), v.number("offset-x"), v.number("offset-y"));
                  paperOnWhite(d);
              })});
    list.add({"mask-shadow", "The blurred, offset shadow of a centred ellipse drawn over the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paperOffsetKeys(),
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // Here the ellipse only shapes the shadow. The picture itself is not cut and
                  // stays visible around and under it.
                  const std::unique_ptr<SxImageAlphaByte> ellipse(paperEllipse(d.getWidth(), d.getHeight()));
                  drawMaskShadow(d, *ellipse, paperShadowColour(v), v.number("blur"), v.number("offset-x"),
                                 v.number("offset-y"), nullptr);
              })});
    list.add({"placed-mask-shadow",
              "An ellipse cut of the photo (a third of its size) placed at (x, y) with its blurred shadow under it",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"blur", 30, 0, 400}, {"offset-x", 40, -2000, 2000}, {"offset-y", 30, -2000, 2000},
               {"opacity", 0.6, 0, 1}, {"x", 0.3, 0, 1}, {"y", 0.3, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  const int w = std::max(1, s.getWidth() / 3), h = std::max(1, s.getHeight() / 3);
                  const std::unique_ptr<SxImageAlphaByte> ellipse(paperEllipse(w, h));
                  // The top left corner of the cut, in pixels. At x = 0.3 on a picture 1000 wide
                  // it is 300, and the default offset of 40 puts the shadow at 340.
                  const float px = v.number("x") * d.getWidth(), py = v.number("y") * d.getHeight();
                  // Drawn before the cut, which then covers the part of the shadow that lies under
                  // it.
                  drawPlacedMaskShadow(d, *ellipse, paperShadowColour(v), v.number("blur"), px + v.number("offset-x"),
                                       py + v.number("offset-y"), SxStrokePoint(0.0f, 0.0f));
                  // The cut itself: the photo's middle third over the shadow.
                  for (int y = 0; y < h; ++y)
                      for (int x = 0; x < w; ++x)
                      {
                          const int tx = static_cast<int>(px) + x, ty = static_cast<int>(py) + y;
                          // A cut placed near the right or lower edge hangs over it, and those
                          // pixels are skipped. The position keys start at 0, so the left and
                          // upper edges need no test.
                          if (tx >= d.getWidth() || ty >= d.getHeight())
                              continue;
                          // Starts one cut size in from the corner, which is the middle third: on
                          // a photo 900 wide it reads columns 300 to 599.
                          SxRgbaPixel cut = s.getPixel(x + w, y + h);
                          cut.alpha = static_cast<std::uint8_t>(divideBy255(cut.alpha * ellipse->getValue(x, y)));
                          SxRgbaPixel under = d.getPixel(tx, ty);
                          blendPixelOver(under, cut);
                          d.setPixel(under, tx, ty);
                      }
              })});
    list.add({"perspective", "Bright parts swell toward a centre (fractions of the size), by strength",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"strength", 20, -200, 200}, {"centre-x", 0.5, 0, 1}, {"centre-y", 0.5, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxMaterial material;
                  material.displacementStrength = v.number("strength");
                  // The grey is the height, so bright parts move most. The centre keys are
                  // fractions and are turned into pixels here.
                  renderPerspective(d, paperGreyPlane(s), material,
                                    SxStrokePoint(v.number("centre-x") * d.getWidth(),
                                                  v.number("centre-y") * d.getHeight()));
              })});
    list.add({"material-displacement", "A centred bump of height 1 and radius (a fraction of the size) displaces "
                                       "the picture toward the centre by strength",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"strength", 20, -200, 200}, {"radius", 0.35, 0.01, 2}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  const int w = d.getWidth(), h = d.getHeight();
                  SxFloatPlane bump(w, h);
                  // Measured on the longer side for both axes, so the bump is round even on an
                  // oblong picture: 0.35 of 1000 gives 350 pixels.
                  const float r = v.number("radius") * static_cast<float>(std::max(w, h));
                  for (int y = 0; y < h; ++y)
                      for (int x = 0; x < w; ++x)
                      {
                          const float dx = (x - w * 0.5f) / r, dy = (y - h * 0.5f) / r;
                          const float q = 1.0f - (dx * dx + dy * dy);
                          // Squaring lets the bump run out flat at its rim: 1 in the centre, 0.75
                          // x 0.75 = 0.5625 at half the radius, 0 at the radius. Without the test,
                          // negative values outside would be squared into a new rise.
                          bump.setValue(x, y, q > 0.0f ? q * q : 0.0f);
                      }
                  SxMaterial material;
                  // The material is given a pointer to the bump, which is declared earlier and so
                  // outlives it.
                  material.prepare(&bump, false);
                  material.displacementStrength = v.number("strength");
                  applyMaterialDisplacement(d, bump, material);
              })});
}
