// Registry entries of the pencil: value noise, stroke generators painted with
// the pencil on white, the pencil drivers and the stroke painters.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxOutlineStrokes.h"
#include "filters/SxPatternStrokes.h"
#include "filters/SxPencilBrush.h"
#include "filters/SxPencilDrivers.h"
#include "filters/SxSegmentStrokes.h"
#include "filters/SxRasterHelpers.h"
#include "filters/SxStrokePainters.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
// The pencil's width in pixels: pencil at 1024 rounded to an even number of
// whole pixels, at least 2. The pencil's dab is centred at half its width:
// an even width puts that centre on a pixel, which takes the full graphite,
// while an odd or fractional one puts it between four pixels that the
// dab's steep fall-off leaves at a few hundredths of it (a 3-pixel pencil
// peaks at 8 %), so its lines come out nearly white.
float pencilWidth(const SxImageRgbaBytes& image, const SxFilterValues& v)
{
    const float width = v.number("pencil") * filterSizeUnit(image);
    return std::max(2.0f * std::round(width * 0.5f), 2.0f);
}

const SxFilterKey pencilKey = {"pencil", 2, 0.1, 100};
const SxFilterKey hatchKey = {"hatch", 30, 1, 1000};
const SxFilterKey densityKey = {"density", 2000, 0, 200000, true};
// Hatching lays one stroke of the picture's colour per grid cell, whatever the
// tone: its shading is only as deep as the strokes cover the paper, so the
// hatching entries lay three times as many.
const SxFilterKey hatchDensityKey = {"density", 6000, 0, 200000, true};
const SxFilterKey angleKey = {"angle", 45, -360, 360};
// How much graphite the paper's tooth takes: at grain g the tooth's values from
// 255 (1 - 0.75 g) up let graphite through, ramping to full at 255; 0 is no
// grain at all.
const SxFilterKey grainKey = {"grain", 0.8, 0, 1};
const SxFilterKey randomnessKey = {"randomness", 0.5, 0, 1};

// Both random sources the strokes draw on, from the entry's seed.
void seedStrokeRandomness(const SxFilterValues& v)
{
    SxSystemRandom::setSeed(v.whole("seed"));
    seedSharedRandom(v.whole("seed"));
}

void fillWhite(SxImageRgbaBytes& image)
{
    std::fill(image.getData(), image.getData() + static_cast<std::ptrdiff_t>(image.getWidth()) * image.getHeight(),
              SxRgbaPixel{255, 255, 255, 255});
}

// The paper's tooth for an image: grain of the seed lifted into 128..255, so
// that the strokes keep most of their graphite; none at grain 0.
std::unique_ptr<SxImageAlphaByte> paperTooth(const SxImageRgbaBytes& image, const SxFilterValues& v)
{
    if (v.number("grain") <= 0.0f)
        return nullptr;
    auto tooth = std::make_unique<SxImageAlphaByte>(image.getWidth(), image.getHeight());
    tooth->generateGrain(15.0f, 0.5f, v.whole("seed"));
    std::uint8_t* values = tooth->getData();
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(image.getWidth()) * image.getHeight(); ++i)
        values[i] = static_cast<std::uint8_t>(128 + values[i] / 2);
    return tooth;
}

// Paints strokes with the pencil brush onto destination filled white, with
// the paper's tooth.
void paintOnWhite(SxImageRgbaBytes& destination, const SxStrokeList& strokes, SxBrush& brush, const SxFilterValues& v)
{
    fillWhite(destination);
    const auto tooth = paperTooth(destination, v);
    paintPencilStrokes(destination, strokes, brush, v.number("grain"), tooth.get(), 1.0f, true);
}

const SxFilterKey simplifyKey = {"simplify", 2, 0, 100};
const SxFilterKey smoothingKey = {"smoothing", 0.5, 0, 1};
const SxFilterKey minimumLengthKey = {"min-length", 20, 0, 10000};
const SxFilterKey edgeRadiusKey = {"radius", 10, 1, 500};

// Outline strokes of the photo made by generate(source, strokes, values),
// painted with the pencil on white.
SxFilterRun outlineStrokesOnWhite(
    std::function<void(const SxImageRgbaBytes&, SxStrokeList&, const SxFilterValues&)> generate)
{
    return colourFilter([generate](const auto& s, auto& d, const auto& v) {
        seedStrokeRandomness(v);
        SxStrokeList strokes;
        generate(s, strokes, v);
        SxPencilBrush brush(pencilWidth(s, v), 1.0f, 1.0f);
        paintOnWhite(d, strokes, brush, v);
    });
}

// The photo's contrast edges as a bright-on-dark mask.
void contrastEdgeMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float radius)
{
    SxImageRgbaBytes contrast(image);
    computeLocalContrastRgba(image, contrast, radius, 1.0f, 0.3625f);
    buildContrastEdgeMask(mask, contrast);
}

// The edge strokes the brush and pickup painters draw over the photo.
SxStrokeList photoEdgeStrokes(const SxImageRgbaBytes& image, const SxFilterValues& v, float width)
{
    SxStrokeList strokes;
    chainEdgeSegmentStrokes(image, strokes, v.whole("density"), v.whole("seed"), 10.0f, width);
    return strokes;
}
} // namespace

void addPencilFilters(SxFilterList& list)
{
    list.add({"value-noise", "A mask of four octaves of smooth value noise, cells of about cell / 3 x scale pixels",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"cell", 30, 0.1, 10000}, {"scale", 1, 0.01, 100},
              seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  fillValueNoise(d, v.number("cell"), v.number("scale"), v.whole("seed"));
              })});
    list.add({"pattern-strokes",
              "Pattern strokes in the picture's colours drawn with the pencil on white: pattern 0 tone hatching, 1 "
              "random scatter, 7 squiggles, 9 arches (others draw nothing); pencil and hatch in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"pattern", 0, 0, 9, true}, hatchDensityKey, hatchKey, randomnessKey, pencilKey, angleKey, grainKey,
               seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  const float scale = filterSizeUnit(s);
                  const float pencil = pencilWidth(s, v);
                  SxPencilBrush brush(pencil, 1.0f, 1.0f);
                  SxStrokeList strokes;
                  generatePatternStrokes(s, nullptr, v.whole("pattern"), v.whole("density"), v.whole("seed"),
                                         v.number("hatch") * scale, v.number("randomness"), pencil,
                                         v.number("angle"), brush, strokes, 360.0f, false, true,
                                         SxRgbaPixel{255, 255, 255, 255});
                  paintOnWhite(d, strokes, brush, v);
              })});

    list.add({"pencil-sketch-strokes",
              "A coloured-pencil drawing on white: hatching along the tone and lines along the edges; pencil and "
              "hatch in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {hatchDensityKey, hatchKey, randomnessKey, pencilKey, angleKey, grainKey, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  fillWhite(d);
                  SxImageRgbaBytes source(s);
                  const auto tooth = paperTooth(d, v);
                  drawPencilSketch(&source, &d, v.whole("density"), v.whole("seed"),
                                   v.number("hatch") * filterSizeUnit(s), v.number("randomness"), pencilWidth(s, v),
                                   v.number("angle"), v.number("grain"), tooth.get(), 1.0f);
              })});
    list.add({"pencil-edges", "Coloured-pencil lines along the edges, on white; pencil in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {densityKey, pencilKey, grainKey, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  fillWhite(d);
                  SxImageRgbaBytes source(s);
                  const auto tooth = paperTooth(d, v);
                  drawPencilEdgeStrokes(&source, &d, v.whole("density"), v.whole("seed"), pencilWidth(s, v),
                                        v.number("grain"), tooth.get(), 1.0f);
              })});
    list.add({"pencil-tone", "Graphite strokes chained along the tone, on white; pencil in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {densityKey, pencilKey, grainKey, {"detail", 0.5, 0, 1}, {"grey", 60, 0, 255, true}, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  fillWhite(d);
                  SxImageRgbaBytes source(s);
                  const auto tooth = paperTooth(d, v);
                  const auto grey = static_cast<std::uint8_t>(v.whole("grey"));
                  drawPencilToneStrokes(&source, &d, v.whole("density"), v.whole("seed"), pencilWidth(s, v),
                                        v.number("grain"), tooth.get(), 1.0f, SxRgbaPixel{255, grey, grey, grey}.toWord(),
                                        v.number("detail"));
              })});
    list.add({"sketch-strokes", "Sketch lines traced from the local contrast, in the photo's colours, drawn with the "
              "pencil on white",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {simplifyKey, smoothingKey, minimumLengthKey, pencilKey, grainKey, seedFilterKey()},
              outlineStrokesOnWhite([](const auto& s, auto& strokes, const auto& v) {
                  traceSketchStrokes(s, strokes, v.number("simplify"), v.number("smoothing"), v.number("min-length"));
              })});
    list.add({"edge-strokes", "Edge lines traced in two layers, in the photo's colours, drawn with the pencil on white",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {edgeRadiusKey, simplifyKey, smoothingKey, minimumLengthKey, pencilKey, grainKey, seedFilterKey()},
              outlineStrokesOnWhite([](const auto& s, auto& strokes, const auto& v) {
                  traceEdgeStrokes(s, strokes, v.number("radius"), v.number("simplify"), v.number("smoothing"),
                                   v.number("min-length"));
              })});
    list.add({"mask-contour-strokes",
              "Short strokes along the shapes of the contrast-edge mask, in the photo's colours, drawn with the "
              "pencil on white",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {edgeRadiusKey, simplifyKey, smoothingKey, minimumLengthKey, pencilKey, grainKey, seedFilterKey()},
              outlineStrokesOnWhite([](const auto& s, auto& strokes, const auto& v) {
                  SxImageAlphaByte mask;
                  contrastEdgeMask(s, mask, v.number("radius"));
                  traceMaskContourStrokes(s, mask, strokes, v.number("simplify"), v.number("smoothing"),
                                          v.number("min-length"));
              })});
    list.add({"mask-band-strokes",
              "Short strokes along the shapes of the contrast-edge mask's values low..high, in the photo's colours, "
              "drawn with the pencil on white",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {edgeRadiusKey, {"low", 128, 0, 255, true}, {"high", 255, 0, 255, true}, pencilKey, grainKey,
               seedFilterKey()},
              outlineStrokesOnWhite([](const auto& s, auto& strokes, const auto& v) {
                  SxImageAlphaByte mask;
                  contrastEdgeMask(s, mask, v.number("radius"));
                  traceMaskBandStrokes(s, mask, v.whole("low"), v.whole("high"), strokes);
              })});
    list.add({"brush-strokes", "Edge strokes in the photo's colours brushed over the photo; brush in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {densityKey, {"brush", 4, 0.1, 200}, {"softness", 0.5, 0, 1}, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  const float width = std::max(v.number("brush") * filterSizeUnit(s), 2.0f);
                  SxPencilBrush brush(width, v.number("softness"), 1.0f);
                  paintBrushStrokes(d, photoEdgeStrokes(s, v, width), brush, true);
              })});
    list.add({"pickup-strokes",
              "Edge strokes that pick up the photo's colour and smear it, curling along; brush in pixels at 1024",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {densityKey, {"brush", 6, 0.1, 200}, {"opacity", 1, 0, 1}, {"pickup", 0.5, 0, 1}, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  const float width = std::max(v.number("brush") * filterSizeUnit(s), 2.0f);
                  SxBrush brush(static_cast<int>(width), 0.5f, 1.0f);
                  paintPickupStrokes(d, photoEdgeStrokes(s, v, width), brush, v.number("opacity"), v.whole("seed"),
                                     true, v.number("pickup"));
              })});
}
