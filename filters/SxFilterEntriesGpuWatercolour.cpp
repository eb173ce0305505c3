// Registry entries of the GPU watercolour passes. The regions are the
// picture's own: remapped to a palette of 24 colours, each pixel labelled
// with its colour's index + 1; the wet passes follow the picture's tensor
// image. Each run holds the GPU render lock, which makes the shared GL
// context on first use.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/TensorPasses.h"
#include "gpu/passes/WatercolourPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPalette.h"

namespace
{
// Divides the picture into palette regions, derives three byte maps from them and either shows
// those maps as colours or paints the regions as wet washes. Data runs from regionsOf to mapsOf
// and then to the entry's own last step, and a failure at one stage stops the later ones. The
// structs that carry the results are made anew for each run, so nothing passes from one run to the
// next. The picture is written only in that last step. With this count the labels run from 1 to at
// most 24, which fits the alpha byte.
constexpr int regionColours = 24;

// The picture's regions: labels in the alpha bytes, the palette as colour words.
struct PictureRegions
{
    // Same size as the picture. Label n stands for colours[n - 1], so alpha 1 means the first
    // palette colour.
    SxHeld<SxImageRgbaBytes> labels;
    std::vector<std::uint32_t> colours;
};

bool regionsOf(const SxImageRgbaBytes& image, PictureRegions& regions)
{
    const int width = image.getWidth(), height = image.getHeight();
    // The remap rewrites the pixels it is given, so it works on a copy and the caller's picture
    // stays intact for the tensor image.
    SxImageRgbaBytes remapped(image);
    SxImageAlphaByte index(width, height);
    const SxPalette palette = remapToPalette(remapped, regionColours, false, &index);
    // Without a palette there is nothing to label, so the labels stay unset and the caller must
    // not read them.
    if (palette.empty())
        return false;
    regions.labels.reset(new SxImageRgbaBytes(width, height));
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
        regions.labels->getData()[i].alpha = static_cast<std::uint8_t>(index.getData()[i] + 1);
    // Appends in palette order without clearing first, so the regions passed in must start with no
    // colours, or the labels would point at the wrong ones.
    for (const SxRgbaPixel& colour : palette)
        regions.colours.push_back(colour.toWord());
    return true;
}

// The three maps that mapsOf fills, to be read only after it has returned true.
struct Maps
{
    SxHeld<SxImageAlphaByte> brightness, id, edge;
};

// The picture's regions and their maps with the entry's keys.
bool mapsOf(const SxImageRgbaBytes& image, const SxFilterValues& v, PictureRegions& regions, Maps& maps)
{
    // The order matters: the labels are dereferenced on the right of &&, and they exist only once
    // regionsOf has succeeded.
    return regionsOf(image, regions) && buildRegionEdgeMaps(maps.brightness, maps.id, maps.edge, *regions.labels, regions.colours,
                               v.number("blur-radius"), v.number("spread"), v.number("seed"), v.flag("narrow-edges"),
                               v.number("size"));
}

// Shared by both entries because mapsOf reads these five names; an entry that calls mapsOf has to
// offer them.
const std::vector<SxFilterKey> regionKeys = {{"blur-radius", 3, 0, 200},
                                              {"spread", 0.5, 0, 1},
                                              {"seed", 1, 0, 1000, true},
                                              {"narrow-edges", 0, 0, 1, true},
                                              {"size", 1, 0.1, 8}};
} // namespace

void addGpuWatercolourFilters(SxFilterList& list)
{
    list.add({"watercolour-region-maps-gpu",
              "The picture's 24 colour regions, roughened: brightness as red, colour identifier x 10 as green, "
              "second brightness as blue",
              SxFilterPlanes::colour, SxFilterPlanes::colour, regionKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  PictureRegions regions;
                  Maps maps;
                  if (!mapsOf(image, v, regions, maps))
                      return false;
                  const long count = static_cast<long>(image.getWidth()) * image.getHeight();
                  // Identifiers are spread by ten to be told apart by eye: 3 becomes 30, and from
                  // 26 up the value stops at 255 instead of wrapping round in the byte.
                  for (long i = 0; i < count; ++i)
                      image.getData()[i] = SxRgbaPixel::fromArgb(
                          255, maps.brightness->getData()[i],
                          static_cast<std::uint8_t>(std::min(255, maps.id->getData()[i] * 10)),
                          maps.edge->getData()[i]);
                  return true;
              })});
    // A copy, so the wet entry's extra keys do not turn up in the maps entry.
    std::vector<SxFilterKey> wetKeys = regionKeys;
    wetKeys.insert(wetKeys.end(), {{"wetness", 1, 0, 2},
                                   {"sigma", 0.5, 0, 1},
                                   {"outline", 1, 0, 2},
                                   {"wet-mode", 0, 0, 1, true}});
    list.add({"watercolour-wet-fill-gpu",
              "The picture's 24 colour regions painted as flat washes with darker rims, the paint run along its "
              "flow (wetness 0..2)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, wetKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  PictureRegions regions;
                  Maps maps;
                  if (!mapsOf(image, v, regions, maps))
                      return false;
                  // Taken from the picture while it is still unpainted, so the paint runs along
                  // the original edges and not along the washes.
                  std::unique_ptr<SxImageRgbaBytes> tensor(image.clone());
                  if (!computeTensorAnglesGpu(tensor.get(), 1.5f, 4.0f, true))
                      return false;
                  return renderWetRegionFill(&image, *tensor, *maps.brightness, *maps.id, *maps.edge,
                                             regions.colours, v.number("wetness"), v.number("sigma"),
                                             v.number("outline"), v.whole("wet-mode"), v.number("size"));
              })});
}
