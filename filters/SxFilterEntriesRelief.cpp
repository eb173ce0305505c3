// Registry entries of paper emboss and reliefs, line masks, grain, bevels,
// flecks and soft segments.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/SxBevelRenderer.h"
#include "filters/SxPaperEmboss.h"
#include "filters/SxPaperReliefs.h"
#include "filters/SxSoftSegments.h"
#include "image/SxResourcePack.h"
#include "image/SxShading.h"

namespace
{
// The pack's canvas weave, the texture the emboss entries tile; null without it.
std::unique_ptr<SxImageAlphaByte> embossTexture()
{
    return std::unique_ptr<SxImageAlphaByte>(loadResourcePackAlpha("Oil_Effect_General", "Canvas"));
}

// Builds a hard-edged round brush: 255 where a pixel's centre lies within size / 2 of the middle,
// 0 elsewhere. With size 64 the radius is 32, so pixel (0, 31) at distance 31.504 is in and the
// corner (0, 0) at about 44.5 is out; the disc touches all four sides of the square.
std::unique_ptr<SxImageAlphaByte> discKernel(int size)
{
    auto disc = std::make_unique<SxImageAlphaByte>(size, size);
    const float r = static_cast<float>(size) * 0.5f;
    // Both outcomes are written, so the result does not depend on what a new mask holds.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            disc->setValue(x, y, std::hypot(x + 0.5f - r, y + 0.5f - r) <= r ? 255 : 0);
    return disc;
}

// Reads three keys by name into one opaque colour. The entries that call it declare those keys as
// whole numbers from 0 to 255, and the narrowing casts rely on that: a key allowed to reach 256
// would wrap round to 0.
SxRgbaPixel colourOf(const SxFilterValues& v, const char* red, const char* green, const char* blue)
{
    return SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(v.whole(red)), static_cast<std::uint8_t>(v.whole(green)),
                                 static_cast<std::uint8_t>(v.whole(blue)));
}

// An anti-aliased rectangle inset by inset on every side, corners of radius.
void fillRoundedRect(SxImageAlphaByte& shape, float inset, float radius)
{
    // hx and hy are the half sides of an inner rectangle whose corners are the centres of the
    // rounding circles. A 1000 x 500 shape with inset 60 and radius 30 gives hx = 500 - 60 - 30 =
    // 410 and hy = 250 - 60 - 30 = 160. Inset plus radius should stay below half the shorter side,
    // or these turn negative.
    const float hx = static_cast<float>(shape.getWidth()) * 0.5f - inset - radius;
    const float hy = static_cast<float>(shape.getHeight()) * 0.5f - inset - radius;
    for (int y = 0; y < shape.getHeight(); ++y)
        for (int x = 0; x < shape.getWidth(); ++x)
        {
            // fabs folds the four quadrants into one, and the clamp at 0 drops an axis on which
            // the pixel lies within the inner rectangle. Along a straight side one of dx and dy
            // therefore counts, and near a corner both do, which is what rounds it.
            const float dx = std::max(std::fabs(x + 0.5f - shape.getWidth() * 0.5f) - hx, 0.0f);
            const float dy = std::max(std::fabs(y + 0.5f - shape.getHeight() * 0.5f) - hy, 0.0f);
            // Signed distance to the outline: negative inside, 0 on it, positive outside. Its
            // lowest value is -radius, so the radius has to be at least half a pixel for the
            // inside to reach full value.
            const float outside = std::hypot(dx, dy) - radius;
            // A ramp one pixel wide across the outline: a distance of -0.5 gives 255, 0 gives 127
            // (127.5 cut off) and 0.5 gives 0.
            shape.setValue(x, y, static_cast<std::uint8_t>(std::clamp(0.5f - outside, 0.0f, 1.0f) * 255.0f));
        }
}

// These two belong to emboss-light. emboss-texture declares its own azimuth and elevation, with a
// default azimuth of 135, half a turn from this -45, and a lowest elevation of 1 instead of 0, so
// swapping one set for the other changes results.
const SxFilterKey azimuthKey = {"azimuth", -45, -360, 360};
const SxFilterKey elevationKey = {"elevation", 55, 0, 90};
} // namespace

// Each entry joins a name, a description, its input and output planes, its keys and the function
// that runs it. A key is its name, default, minimum and maximum, with a final true for whole
// numbers. The names asked of v must match the entry's own keys. Lambdas that leave the source
// unnamed change d in place, so they need d to hold the picture already when they start.
void addReliefFilters(SxFilterList& list)
{
    list.add({"emboss-texture",
              "The pack's canvas weave tiled at scale and embossed by bump map, lit from azimuth and elevation",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"scale", 1, 0.05, 20}, {"azimuth", 135, -360, 360}, {"elevation", 45, 1, 90}, {"depth", 1, 0.01, 20},
               {"ambient", 100, 0, 255}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The texture is loaded on each run and freed when the if ends. Without it the
                  // body is skipped and d stays as it was handed in, so a missing pack gives an
                  // unchanged picture.
                  if (const auto texture = embossTexture())
                      embossWithTexture(d, *texture, v.number("scale"), v.number("azimuth"), v.number("elevation"),
                                        v.number("depth"), v.number("ambient"));
              })});
    list.add({"emboss-light",
              "The pack's canvas weave tiled at scale and embossed through a white light, with brightness and a "
              "specular highlight",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"scale", 0.5, 0.05, 20}, azimuthKey, elevationKey, {"depth", 8, 0.1, 500}, {"brightness", 0, -1, 1},
               {"specular", 0.35, 0, 4}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The same guard as in emboss-texture, since the call dereferences the texture.
                  // Its depth has another range, 0.1 to 500 against 0.01 to 20, so depths do not
                  // carry over between the two entries.
                  if (const auto texture = embossTexture())
                      embossWithLight(d, *texture, nullptr, v.number("scale"), v.number("azimuth"),
                                      v.number("elevation"), v.number("depth"), v.number("brightness"),
                                      v.number("specular"), nullptr);
              })});
    list.add({"random-paper", "Embossed with two of the pack's realism papers, picked and mixed by seed",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"depth", 0.5, 0, 4}, {"zoom", 1, 0.05, 1}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  embossRandomPaper(d, v.whole("seed"), v.number("depth"), "Paper_Textures", "Realism-",
                                    v.number("zoom"));
              })});
    list.add({"gouache-relief",
              "Embossed with the picture's own sharpened negative mixed with two of the pack's gouache papers",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"depth-a", 0.5, 0, 4}, {"depth-b", 1, 0, 4}, {"light", 0, 0, 1, true}, {"zoom", 1, 0.05, 1},
               seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // light is a yes or no choice, declared as a whole number from 0 to 1 and read
                  // with flag.
                  embossGoucheRelief(d, v.whole("seed"), v.number("depth-a"), v.number("depth-b"), "Paper_Textures",
                                     v.flag("light"), v.number("zoom"));
              })});
    list.add({"realism-relief", "Embossed with two of the pack's realism papers stretched over the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"depth-a", 0.5, 0, 4}, {"depth-b", 1, 0, 4}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  embossRealismRelief(d, v.whole("seed"), v.number("depth-a"), v.number("depth-b"), "Paper_Textures");
              })});
    // The wrapper has to agree with the two planes declared: colourToMaskFilter for colour in and
    // mask out, colourFilter for colour to colour, maskFilter for mask to mask.
    list.add({"contrast-lines", "A line mask from the local contrast of the grey (radius), softened",
              SxFilterPlanes::colour, SxFilterPlanes::mask,
              {{"radius", 6, 0, 200}, {"softening", 0.8, 0, 50}, {"levels", 1, 0, 4}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  contrastLineAlpha(s, d, nullptr, v.number("radius"), v.number("softening"), v.number("levels"));
              })});
    list.add({"oil-paint-edges",
              "Oil-painted on a copy of about 1500 pixels (limit-size), with its stylised edge mask beside it",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"edge-detail", 0.5, 0, 1}, {"edge-strength", 0.5, 0, 1}, {"abstraction", 0.5, 0, 1},
               {"scatter", 2, 0, 50}, {"limit-size", 1, 0, 1, true}},
              [](const SxFilterImage& input, const SxFilterValues& v) {
                  // This entry handles the images itself, because its result is twice as wide as
                  // the picture.
                  SxFilterImage output;
                  // Without a colour plane the output goes back empty; the copy below dereferences
                  // the pointer.
                  if (input.colour == nullptr)
                      return output;
                  // Painting happens in place, so it works on a copy and leaves the input
                  // untouched.
                  SxImageRgbaBytes painted(*input.colour);
                  std::unique_ptr<SxImageAlphaByte> edges;
                  const auto kernel = discKernel(64);
                  // edges goes in empty and is for the call to fill, which is why it is checked
                  // for null further down. The kernel is lent as a raw pointer and stays owned
                  // here.
                  oilPaintWithEdgeMask(painted, edges, kernel.get(), v.number("edge-detail"), v.number("edge-strength"),
                                       v.number("abstraction"), v.number("scatter"), v.flag("limit-size"));
                  // Measured after the painting, so the sheet fits the image as the call left it.
                  const int w = painted.getWidth(), h = painted.getHeight();
                  // The painting takes the left half and the mask the right: with w = 800, columns
                  // 0 to 799 and 800 to 1599. If there is no mask, the right half keeps what a new
                  // image holds.
                  output.colour.reset(new SxImageRgbaBytes(w * 2, h));
                  output.colour->copyRectFrom(&painted, SxFloatRect::ofImage(w, h), {0.0f, 0.0f});
                  if (edges != nullptr)
                  {
                      // The sheet is a colour image, so the mask is first turned into one of the
                      // painting's size.
                      SxImageRgbaBytes grey(w, h);
                      grey.copyFromAlpha(edges.get());
                      output.colour->copyRectFrom(&grey, SxFloatRect::ofImage(w, h), {static_cast<float>(w), 0.0f});
                  }
                  return output;
              }});
    list.add({"cached-grain",
              "Grain with value noise taken out; the grain of a size is kept, so first-seed counts only the first "
              "time a size is asked for",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"first-seed", 1, 0, 2147483647, true}, {"scale", 1, 0.05, 20}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  // The largest first-seed, 2147483647, is the top of a 32-bit signed int, so the
                  // whole range fits the seed argument.
                  makeCachedGrain(d, v.whole("first-seed"), v.number("scale"));
              })});
    list.add({"grain-texture", "The pack's grain texture tiled at scale, shifted by offset texture sizes",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"offset", 0, 0, 1000, true}, {"scale", 1, 0.05, 20}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  tileGrainTexture(d, v.whole("offset"), v.number("scale"));
              })});
    list.add({"bevel",
              "An inset rounded rectangle of the picture cut out onto grey paper with an edge: style 0 torn (with "
              "heights, lit), 1 straight, 2 torn, 3 plain; edges scale with pictures above 1024 pixels",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"style", 2, 0, 3, true}, {"size", 0.5, 0, 4}, {"roughness", 0.5, 0, 4}, {"red", 250, 0, 255, true},
               {"green", 248, 0, 255, true}, {"blue", 240, 0, 255, true}, {"height", 1, 0, 10}, {"scale", 1, 0.1, 10},
               seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  const int w = s.getWidth(), h = s.getHeight();
                  // The margin is 12% of the shorter side and the corner radius half of that: 60
                  // and 30 pixels on a 1000 x 500 picture. Together they take 18% of the shorter
                  // side, well short of the half at which the inner rectangle would vanish.
                  const float inset = static_cast<float>(std::min(w, h)) * 0.12f;
                  SxImageAlphaByte shape(w, h);
                  fillRoundedRect(shape, inset, inset * 0.5f);
                  // This wipes the picture out of d, so the bevel has to take its pixels from s.
                  d.fill(SxRgbaPixel::fromArgb(255, 128, 128, 128));
                  // Style 0's raised edge lit by the default light set through its rim.
                  SxImageAlphaByte rim(w, h);
                  const SxShading lights;
                  // max keeps small pictures from shrinking the edge: a size unit of 0.5 counts as
                  // 1, while a unit of 2 doubles scale. rim and lights are lent by address and
                  // live until the lambda ends.
                  renderBevel(d, s, shape, nullptr, &rim, v.number("size"), v.number("roughness"),
                              colourOf(v, "red", "green", "blue"), v.whole("seed"), v.whole("style"),
                              v.number("height"), v.number("scale") * std::max(filterSizeUnit(s), 1.0f), false,
                              &lights);
              })});
    list.add({"flecks",
              "Short paper fibres scattered where the picture is light, one per spacing squared pixels at white",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"spacing", 9, 1, 200}, {"jitter", 7, 0, 100}, {"width", 0.6, 0, 20}, {"scale", 1, 0.1, 10},
               {"source-colours", 0, 0, 1, true}, {"red", 70, 0, 255, true}, {"green", 60, 0, 255, true},
               {"blue", 50, 0, 255, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The picture's grey serves as the density mask, while the picture itself is
                  // passed as well for the source colours.
                  const SxImageAlphaByte mask(s);
                  // jitter grows with the picture but spacing does not, so the density per pixel
                  // holds and larger pictures get more fibres. At the default spacing of 9 a white
                  // 900 x 900 picture gets about 810000 / 81 = 10000.
                  scatterFlecks(d, &s, mask, v.number("spacing"), v.number("jitter") * filterSizeUnit(s),
                                v.flag("source-colours"), colourOf(v, "red", "green", "blue"), v.number("width"),
                                v.number("scale"));
              })});
    list.add({"soft-segments",
              "A fan of tapered strokes from the centre, half-width and opacity running from start to end",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"count", 24, 1, 720, true}, {"start-width", 1, 0, 200}, {"end-width", 14, 0, 200},
               {"start-opacity", 1, 0, 1}, {"end-opacity", 0.3, 0, 1}, {"minimum", 1.5, 0, 50}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // Scales the lengths (both widths and the minimum) with the picture's size; the
                  // opacities are ratios and stay as given.
                  const float unit = filterSizeUnit(s);
                  const float cx = static_cast<float>(s.getWidth()) * 0.5f, cy = static_cast<float>(s.getHeight()) * 0.5f;
                  // Strokes end at 90% of the way to the nearest side: on a 1000 x 500 picture
                  // reach is 225, leaving 25 pixels beyond the end point for the width of the
                  // stroke.
                  const float reach = std::min(cx, cy) * 0.9f;
                  const int count = v.whole("count");
                  for (int i = 0; i < count; ++i)
                  {
                      // i stops before count, so the last stroke falls one step short of a full
                      // turn and none lies on the first. With 24 strokes they stand 15 degrees
                      // apart, the last at 345.
                      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
                      // The colour shows the drawing order: red climbs from 40 and blue falls from
                      // 230. For 24 strokes the last has 200 * 23 / 24 = 191 in whole numbers, so
                      // red 231 and blue 39. As i is below count, both stay within 30 to 240 and
                      // the casts lose nothing.
                      const SxRgbaPixel colour = SxRgbaPixel::fromArgb(
                          255, static_cast<std::uint8_t>(40 + 200 * i / count), 30,
                          static_cast<std::uint8_t>(230 - 200 * i / count));
                      drawSoftSegment(d, colour, cx, cy, v.number("start-width") * unit, v.number("start-opacity"),
                                      cx + std::cos(angle) * reach, cy + std::sin(angle) * reach,
                                      v.number("end-width") * unit, v.number("end-opacity"), v.number("minimum") * unit);
                  }
              })});
}
