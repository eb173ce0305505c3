// Registry entries of the segmentation library: graph regions, the colour-region
// map, SEEDS and SLIC superpixels.
#include "filters/SxFilterEntries.h"

#include "filters/SxColorRegionMap.h"
#include "filters/SxGraphSegmentation.h"
#include "filters/SxSeeds.h"
#include "filters/SxSegmentationHelpers.h"
#include "filters/SxSlic.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxPalette.h"
#include "image/SxRandomNumbers.h"

namespace
{
// The generators a segmentation entry may draw from, all from the entry's seed.
void seedSegmentationGenerators(int seed)
{
    // None of these returns a generator, so the seeds live in state that outlasts the call. Set
    // all three right before the step that draws: one left out would carry on from an earlier run,
    // and the same seed could then give another picture.
    seedRuntimeRandom(static_cast<unsigned int>(seed));
    seedSharedRandom(seed);
    SxSystemRandom::setSeed(seed);
}

// Returned by value, so graph-palette can append its own keys without changing those of
// graph-mean-colours.
std::vector<SxFilterKey> graphKeys()
{
    return {{"sigma", 0.5, 0, 10}, {"k", 300, 0, 100000}, {"min-size", 100, 0, 1000000, true}};
}

// SEEDS on the CPU's Lab form of the picture (the registry's CPU entries stay
// off the GPU).
SxFilterRun seedsFilter(bool randomColours)
{
    // randomColours is captured by value because the returned function runs long after this call
    // has ended; a reference would dangle.
    return colourFilter(
        [randomColours](const auto& s, auto& d, const auto& v)
        {
            // The Lab bytes go into a buffer of their own, lent to the segmentation by address,
            // while d receives the colours.
            SxImageRgbaBytes lab(s.getWidth(), s.getHeight());
            s.toLabBytes(lab);
            // The seed is read in this branch alone, as seedsKeys(false) declares no such key. An
            // entry must therefore pass the same flag to seedsKeys and seedsFilter.
            if (randomColours)
            {
                seedSegmentationGenerators(v.whole("seed"));
                segmentSeedsRandomColors(d, v.whole("superpixels"), v.whole("iterations"), v.whole("bins"),
                                         v.whole("neighbourhood"), v.number("threshold"), v.number("spatial-weight"),
                                         &lab);
            }
            else
                segmentSeedsMeanColors(d, v.whole("superpixels"), v.whole("iterations"), v.whole("bins"),
                                       v.whole("neighbourhood"), v.number("threshold"), v.number("spatial-weight"),
                                       &lab);
        });
}

// The block move threshold defaults to 0.2: at 0 a block moves whenever a
// neighbour's histogram fits it the least bit better, and on smooth gradients
// the quantised histograms keep handing blocks along the colour bins'
// borders, into ragged superpixels that run the picture's whole height.
std::vector<SxFilterKey> seedsKeys(bool seeded)
{
    std::vector<SxFilterKey> keys{{"superpixels", 400, 1, 100000, true}, {"bins", 5, 1, 16, true},
                                  {"neighbourhood", 1, 0, 10, true},     {"threshold", 0.2, -1, 1},
                                  {"iterations", 4, 0, 20, true},        {"spatial-weight", 0.25, 0, 1}};
    if (seeded)
        keys.push_back(seedFilterKey());
    return keys;
}

// SLIC labels of the picture for K superpixels.
std::vector<int> slicLabels(const SxImageRgbaBytes& image, int K)
{
    // One label for each pixel, in the order of the packed words. The labels are written through a
    // raw pointer, so the vector must have its full size before the call. K is a request, not a
    // promise, and the count variable is not read afterwards.
    SLIC slic;
    const std::vector<std::uint32_t> words = slicWordsOf(image);
    std::vector<int> labels(words.size());
    int count = 0;
    slic.segmentForCount(words.data(), image.getWidth(), image.getHeight(), labels.data(), count, K);
    return labels;
}
} // namespace

void addSegmentationFilters(SxFilterList& list)
{
    list.add({"graph-mean-colours",
              "Graph segmentation (smoothing sigma, threshold scale k, regions of at least min-size pixels), each "
              "region its mean colour",
              SxFilterPlanes::colour, SxFilterPlanes::colour, graphKeys(),
              colourFilter([](const auto&, auto& d, const auto& v)
                           { segmentImageToMeanColors(d, v.number("sigma"), v.number("k"), v.number("min-size")); })});
    // A copy of the shared graph keys, extended with the two that this entry alone among the graph
    // entries reads.
    auto paletteKeys = graphKeys();
    paletteKeys.push_back({"colours", 12, 1, 256, true});
    paletteKeys.push_back(seedFilterKey());
    list.add({"graph-palette",
              "Graph segmentation, each region a colour drawn from the picture's palette of colours colours",
              SxFilterPlanes::colour, SxFilterPlanes::colour, paletteKeys,
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // The palette comes from the untouched source. Seeding follows the
                      // extraction and comes right before the segmentation, so random numbers
                      // drawn during extraction, if there are any, cannot shift the choice of
                      // region colours.
                      const SxPalette palette = extractPalette(s, v.whole("colours"), false, 3);
                      seedSegmentationGenerators(v.whole("seed"));
                      segmentImageToPalette(d, v.number("sigma"), v.number("k"), v.number("min-size"), palette);
                  })});
    list.add({"colour-regions",
              "The graph segmentation's mean-colour regions snapped to the picture's palette of colours colours, "
              "regions of one palette colour grouped and painted",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"colours", 8, 1, 256, true}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // A working copy that the next call turns into flat regions, so a region is
                      // known here by its mean colour; d is left for the map to paint.
                      SxImageRgbaBytes labels(s);
                      // The same numbers as the defaults in graphKeys, so the regions match those
                      // of graph-mean-colours at its defaults. They are written out here and do
                      // not follow a change made there.
                      segmentImageToMeanColors(labels, 0.5f, 300.0f, 100.0f);
                      const SxPalette palette = extractPalette(s, v.whole("colours"), false, 3);
                      // Constructing the map is what paints d. The object is not used again, but
                      // dropping it as an unused variable would drop the whole effect.
                      const ColorRegionMap map(d, s, labels, palette, true, true, 1);
                  })});
    list.add({"seeds-mean-colours",
              "SEEDS superpixels (about superpixels of them; colour bins a channel, smoothness neighbourhood, block "
              "move threshold, iterations, spatial-weight: share of position in the pixel distance), each its mean colour",
              SxFilterPlanes::colour, SxFilterPlanes::colour, seedsKeys(false), seedsFilter(false)});
    list.add({"seeds-random-colours", "SEEDS superpixels, each a random colour", SxFilterPlanes::colour,
              SxFilterPlanes::colour, seedsKeys(true), seedsFilter(true)});
    list.add({"seeds-contours",
              "SEEDS superpixels' borders drawn over the picture in red, green, blue", SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              [] {
                  // The list is built by a lambda called on the spot: the unseeded SEEDS keys plus
                  // the line colour.
                  auto keys = seedsKeys(false);
                  keys.push_back({"red", 255, 0, 255, true});
                  keys.push_back({"green", 255, 0, 255, true});
                  keys.push_back({"blue", 255, 0, 255, true});
                  return keys;
              }(),
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      SxImageRgbaBytes lab(s.getWidth(), s.getHeight());
                      s.toLabBytes(lab);
                      SEEDSRevisedMeanPixels seeds(SeedsLabImage{lab}, v.whole("superpixels"), v.whole("bins"),
                                                   v.whole("neighbourhood"), v.number("threshold"),
                                                   v.number("spatial-weight"));
                      // A picture that cannot be segmented is returned without borders, as d has
                      // not been touched yet.
                      if (!seeds.isSegmentable())
                          return;
                      // The order matters: initialize sets up the blocks, iterate refines them and
                      // getLabels reads the outcome. With 0 iterations the borders are those of
                      // the starting blocks.
                      seeds.initialize();
                      seeds.iterate(v.whole("iterations"));
                      // Blue comes first in this array. The default white looks the same in either
                      // order, so test a change here with an uneven colour such as pure red.
                      const int colour[3] = {v.whole("blue"), v.whole("green"), v.whole("red")};
                      // The drawn image is a temporary that lives to the end of this statement,
                      // long enough for its pixels to be copied.
                      d.copyPixelsFrom(drawSuperpixelContours(seeds.getLabels().data(), s, colour).get());
                  })});
    list.add({"slic-random-colours", "SLIC superpixels (about k of them), each a random colour",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"k", 400, 1, 100000, true}, seedFilterKey()},
              colourFilter(
                  [](const auto&, auto& d, const auto& v)
                  {
                      // Seeding has to come before slicRandomColors, which both segments and
                      // colours d.
                      seedSegmentationGenerators(v.whole("seed"));
                      SLIC slic;
                      slicRandomColors(slic, d, v.whole("k"));
                  })});
    list.add({"slic-contours", "SLIC superpixels' (about k of them) borders drawn over the picture in white",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"k", 400, 1, 100000, true}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      const std::vector<int> labels = slicLabels(s, v.whole("k"));
                      // A second packing of the picture, because the contours are drawn into the
                      // words themselves and slicLabels keeps its own to itself.
                      std::vector<std::uint32_t> words = slicWordsOf(s);
                      SLIC::drawContours(words.data(), labels.data(), s.getWidth(), s.getHeight(), 0xffffffu);
                      SxRgbaPixel* pixels = d.getData();
                      for (std::size_t i = 0; i < words.size(); ++i)
                      {
                          // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
                          // cast keeps the low eight bits after each shift, so 0xffffff becomes
                          // 255 three times. Alpha is not written and stays as d had it. The loop
                          // relies on d having the same size and pixel order as the words.
                          pixels[i].red = static_cast<std::uint8_t>(words[i] >> 16);
                          pixels[i].green = static_cast<std::uint8_t>(words[i] >> 8);
                          pixels[i].blue = static_cast<std::uint8_t>(words[i]);
                      }
                  })});
}
