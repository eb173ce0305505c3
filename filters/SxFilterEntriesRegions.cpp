// Registry entries of the mosaic tiles, the flood fill and connected regions.
#include "filters/SxFilterEntries.h"

#include <algorithm>

#include "image/SxMosaic.h"
#include "image/SxMosaicGradients.h"
#include "image/SxRegionFills.h"

namespace
{
// A colour of its own for each label: hashed, never dark.
SxRgbaPixel labelColour(std::uint16_t label)
{
    // The unsigned product wraps modulo 2^32, which scatters neighbouring labels far apart. Label
    // 1 gives 0x9E3779B1, and folding in the high bits on the next line makes it 0x9E3645DF.
    std::uint32_t h = label * 2654435761u;
    h ^= h >> 15;
    // Scales a byte of the hash from 0..255 into 64..255, which keeps every channel off the dark
    // end. For label 1 the bytes 223, 69 and 54 become red 231, green 115 and blue 104.
    const auto channel = [&](int shift) { return static_cast<std::uint8_t>(64 + ((h >> shift) & 0xff) * 191 / 255); };
    return SxRgbaPixel::fromArgb(255, channel(0), channel(8), channel(16));
}
} // namespace

// Each entry gives a name, a description, its input and output planes, its keys and the function
// to run. The planes have to agree with the wrapper around the lambda, and the names read through
// v have to match the keys declared in the same entry.
void addRegionFilters(SxFilterList& list)
{
    list.add({"mosaic",
              "Square tiles of size pixels with spacing pixels of grout (grey level grout; -1 keeps the picture), "
              "vertices pulled to edges (neatness 1 keeps the grid), each tile its average colour or black, split "
              "along strong edges",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"size", 15, 1, 500, true},
               {"spacing", 2, 0, 100, true},
               {"neatness", 0.65, 0, 1},
               {"black", 0, 0, 1, true},
               {"grout", 215, -1, 255, true},
               seedFilterKey()},
              colourFilter(
                  [](const auto&, auto& d, const auto& v)
                  {
                      // The source goes unused because the tiles are rendered in d itself, so d
                      // must already hold the picture on entry. The mask has d's size and carries
                      // the tile coverage from the rendering to the grout step.
                      SxImageAlphaByte tiles(d.getWidth(), d.getHeight());
                      renderMosaicTiles(d, &tiles, v.whole("size"), v.whole("spacing"), v.number("neatness"),
                                        v.flag("black"), v.whole("seed"));
                      // This test has to come before the cast below, which would turn -1 into 255
                      // and paint white grout.
                      if (v.whole("grout") < 0)
                          return;
                      const auto grey = static_cast<std::uint8_t>(v.whole("grout"));
                      // The mask is applied inverted, so the grey lands between the tiles and
                      // leaves their colours alone.
                      d.fillColourThroughInvertedMask(SxRgbaPixel::fromArgb(255, grey, grey, grey), &tiles);
                  })});
    list.add({"mosaic-gradients",
              "The mosaic's edge maps: horizontal gradient in red, vertical in green, magnitude in blue",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"sigma", 1, 0.3, 5}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      SxMosaicGradientMaps maps;
                      // The rectangle spans the whole picture, so index i in the maps is also
                      // pixel i of d in the loop below.
                      findMosaicGradients(s, v.number("sigma"), 0, 0, s.getWidth(), s.getHeight(), maps);
                      const std::size_t count = maps.magnitude.size();
                      for (std::size_t i = 0; i < count; ++i)
                          d.getData()[i] =
                              SxRgbaPixel::fromArgb(255, maps.horizontal[i], maps.vertical[i], maps.magnitude[i]);
                  })});
    list.add({"flood-fill",
              "Soft flood fill from the point at x, y (fractions of the width and height): 255 at the start colour, "
              "falling to 0 at the red, green, blue and alpha tolerances",
              SxFilterPlanes::colour,
              SxFilterPlanes::mask,
              {{"x", 0.5, 0, 1}, {"y", 0.5, 0, 1}, {"red", 60, 0, 255}, {"green", 60, 0, 255}, {"blue", 60, 0, 255},
               {"alpha", 255, 0, 255}},
              colourToMaskFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // Truncation picks the pixel, and the clamp handles a fraction of 1: at
                      // width 200, 0.5 gives 100, while 1 gives 200 and is pulled back to 199, the
                      // last column.
                      const SxStrokePoint start(
                          static_cast<float>(std::min(int(v.get("x") * s.getWidth()), s.getWidth() - 1)),
                          static_cast<float>(std::min(int(v.get("y") * s.getHeight()), s.getHeight() - 1)));
                      s.softFloodFill(d, start, v.whole("red"), v.whole("green"), v.whole("blue"), v.whole("alpha"));
                  })});
    list.add({"regions",
              "Connected regions (4-connected) of values at or above threshold, each in a colour of its own, at "
              "most 1000",
              SxFilterPlanes::mask,
              SxFilterPlanes::colour,
              {{"threshold", 128, 0, 255, true}},
              [](const SxFilterImage& input, const SxFilterValues& v)
              {
                  // This entry turns a mask into a colour image without a wrapper, so it builds
                  // its output itself and relies on the input's mask being set.
                  SxFilterImage output;
                  const SxImageAlphaByte& mask = *input.mask;
                  SxRegionLabelMap labels(mask.getWidth(), mask.getHeight());
                  std::vector<SxFloatRect> regions;
                  SxStrokePointList starts;
                  // Only the label map is used afterwards; the region rectangles and start points
                  // are filled because the call takes them.
                  mask.findRegions(&labels, regions, starts, v.whole("threshold"), true);
                  output.colour.reset(new SxImageRgbaBytes(mask.getWidth(), mask.getHeight()));
                  // Label 0 means no region: those pixels are skipped and keep the value the new
                  // image starts with.
                  for (int y = 0; y < mask.getHeight(); ++y)
                      for (int x = 0; x < mask.getWidth(); ++x)
                          if (const std::uint16_t label = labels.getLabel(x, y); label != 0)
                              output.colour->setPixel(labelColour(label), x, y);
                  return output;
              }});
    // The mask is changed in place, so d must hold the input mask on entry for the unchanged case
    // to work.
    list.add({"limit-regions",
              "The mask as white regions on black when it holds 1 to count of them (after a median when too many); "
              "otherwise unchanged",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"count", 50, 1, 1000, true}},
              maskFilter([](const auto&, auto& d, const auto& v) { limitMaskRegions(d, v.whole("count")); })});
}
