// Registry entries of the pencil: value noise, stroke generators painted with
// the pencil on white, the pencil drivers and the stroke painters.
#include "filters/SxFilterEntries.h"

#include <algorithm>

#include "filters/SxPatternStrokes.h"
#include "filters/SxPencilBrush.h"
#include "filters/SxRasterHelpers.h"
#include "filters/SxStrokePainters.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
// Sizes in pixels are given for a picture of 1024 pixels on its longer side
// and scale with the picture.
float pictureScale(const SxImageRgbaBytes& image)
{
    return static_cast<float>(std::max(image.getWidth(), image.getHeight())) / 1024.0f;
}

// The pencil's width in pixels: pencil at 1024, at least 1.5 (a thinner
// pencil's dab has no pixel within its radius).
float pencilWidth(const SxImageRgbaBytes& image, const SxFilterValues& v)
{
    return std::max(v.number("pencil") * pictureScale(image), 1.5f);
}

const SxFilterKey pencilKey = {"pencil", 2, 0.1, 100};
const SxFilterKey hatchKey = {"hatch", 30, 1, 1000};
const SxFilterKey densityKey = {"density", 2000, 0, 200000, true};
const SxFilterKey angleKey = {"angle", 45, -360, 360};
const SxFilterKey grainKey = {"grain", 0.5, 0, 1};
const SxFilterKey randomnessKey = {"randomness", 0.5, 0, 1};

// Both random sources the strokes draw on, from the entry's seed.
void seedStrokeRandomness(const SxFilterValues& v)
{
    SxSystemRandom::setSeed(v.whole("seed"));
    seedSharedRandom(v.whole("seed"));
}

// Paints strokes with the pencil brush onto destination filled white, with
// the paper grain of a grain mask of its size.
void paintOnWhite(SxImageRgbaBytes& destination, const SxStrokeList& strokes, SxBrush& brush, const SxFilterValues& v)
{
    std::fill(destination.getData(),
              destination.getData() + static_cast<std::ptrdiff_t>(destination.getWidth()) * destination.getHeight(),
              SxRgbaPixel{255, 255, 255, 255});
    SxImageAlphaByte grain(destination.getWidth(), destination.getHeight());
    grain.generateGrain(15.0f, 0.5f, v.whole("seed"));
    paintPencilStrokes(destination, strokes, brush, v.number("grain"), &grain, 1.0f, true);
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
              {{"pattern", 0, 0, 9, true}, densityKey, hatchKey, randomnessKey, pencilKey, angleKey, grainKey,
               seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  seedStrokeRandomness(v);
                  const float scale = pictureScale(s);
                  const float pencil = pencilWidth(s, v);
                  SxPencilBrush brush(pencil, 1.0f, 1.0f);
                  SxStrokeList strokes;
                  generatePatternStrokes(s, nullptr, v.whole("pattern"), v.whole("density"), v.whole("seed"),
                                         v.number("hatch") * scale, v.number("randomness"), pencil,
                                         v.number("angle"), brush, strokes, 360.0f, false, true,
                                         SxRgbaPixel{255, 255, 255, 255});
                  paintOnWhite(d, strokes, brush, v);
              })});
}
