// Registry entries of grain, noise textures, glow and the paper textures.
#include "filters/SxFilterEntries.h"

#include "foundation/SxSystemRandom.h"
#include "image/SxGrainTextures.h"

namespace
{
// Adds grain, noise, glow and paper texture to pictures or masks, each entry pairing its keys with
// a short call into the image library. The lambdas get a source, a destination and the key values;
// those that leave the source unnamed work in place on the destination. Entries with a random part
// read a seed key, so a run can be repeated with the same values. The three plain grain entries
// share the scale and size keys, so their defaults and ranges stay alike.
const SxFilterKey grainScaleKey = {"scale", 15, 0.1, 300};
const SxFilterKey grainSizeKey = {"size", 0.5, 0.05, 50};
} // namespace

void addGrainFilters(SxFilterList& list)
{
    // At the default strength of 0.4 a grain of 177 adds (177 - 127) x 0.4 = 20 to a channel, a
    // grain of 77 takes 20 away and 127 changes nothing.
    list.add({"grain", "Grain added to red, green and blue: (grain - 127) x strength", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {grainScaleKey, grainSizeKey, {"strength", 0.4, 0, 4}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  applyGrainToImage(&d, nullptr, v.number("scale"), v.number("size"), v.whole("seed"),
                                    v.number("strength"));
              })});
    list.add({"grain-mask", "Blurred grain added to a mask and mixed in by amount", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {grainScaleKey, grainSizeKey, {"amount", 0.5, 0, 1}, seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  applyGrainToMask(&d, nullptr, v.number("scale"), v.number("size"), v.whole("seed"),
                                   v.number("amount"));
              })});
    // With the defaults a cell is 64 x 1 = 64 pixels wide; a factor of 2 makes it 128.
    list.add({"fractal-noise", "A mask of fractal value noise, cells of size-divisor x factor pixels",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"size-divisor", 64, 0.5, 4096}, {"size", 640, 1, 100000}, {"octaves", 5, 0, 8, true},
               {"factor", 1, 0.01, 100}, seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  fillFractalNoise(&d, v.whole("seed"), v.number("size-divisor"), v.number("size"),
                                   v.number("octaves"), v.number("factor"));
              })});
    // Takes the same keys as the grain entry but starts from a lower strength, 0.3 instead of 0.4.
    list.add({"colour-noise", "Independent grain on red, green and blue", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {grainScaleKey, grainSizeKey, {"strength", 0.3, 0, 4}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  addColourNoise(&d, v.number("scale"), v.number("size"), v.whole("seed"), v.number("strength"));
              })});
    list.add({"ragged-edges", "The mask made black and white at threshold, its white areas' edges eaten raggedly",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"threshold", 128, 0, 255, true}, {"scale", 3, 1, 1000, true}, {"amplitude", 20, 0, 500},
               seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  // The mask is made two-valued before the erosion, so the edges to be eaten are
                  // clear steps and not soft ramps.
                  const int threshold = v.whole("threshold");
                  std::uint8_t* values = d.getData();
                  // The test includes the threshold itself: at 128 a value of 128 turns white and
                  // 127 black, and at 0 the whole mask turns white. The width is widened before
                  // the multiplication to keep large sizes from overflowing an int.
                  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(d.getWidth()) * d.getHeight(); ++i)
                      values[i] = values[i] >= threshold ? 255 : 0;
                  // Source and destination are the same mask, so the erosion reads the black and
                  // white values just written.
                  erodeRaggedEdges(&d, &d, v.whole("scale"), v.whole("seed"), v.get("amplitude"));
              })});
    list.add({"noisy-ramp", "Each value through an inverted ramp over 0..high - low, dithered (seed: the system "
              "random source)",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"low", 0, 0, 255, true}, {"high", 255, 0, 255, true}, seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  // The ramp call takes no seed, so the random source has to be seeded just before
                  // it; in the other order the key would not affect this run's dither.
                  SxSystemRandom::setSeed(v.whole("seed"));
                  d.noisyInverseRamp(v.whole("low"), v.whole("high"));
              })});
    // The default width of 0.08 puts the limit at 1 - 2 x 0.08 = 0.84 of full brightness; from 0.5
    // up the limit is zero or less.
    list.add({"bright-glow", "A soft coloured glow around the areas brighter than 1 - 2 x width",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"red", 255, 0, 255, true}, {"green", 210, 0, 255, true}, {"blue", 140, 0, 255, true},
               {"width", 0.08, 0, 1}, {"blur", 40, 0, 500}, {"opacity", 0.6, 0, 1}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The keys range over 0..255, so the casts to a byte lose nothing. The colour
                  // itself is opaque because the glow's opacity goes in separately.
                  const auto colour = SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(v.whole("red")),
                                                            static_cast<std::uint8_t>(v.whole("green")),
                                                            static_cast<std::uint8_t>(v.whole("blue")));
                  addBrightAreaGlow(&d, &d, colour, v.number("width"), v.number("blur"), v.number("opacity"));
              })});
    list.add({"canvas-texture", "Pixels moved along the pack's canvas weave, then a median",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"amount", 4, 0, 60}},
              colourFilter([](const auto& s, auto& d, const auto& v) { applyCanvasTexture(&s, &d, v.number("amount")); })});
    list.add({"fibre-texture",
              "Values times input-scale, then the fibre curve (values below 50 rise to 193 and fall to 128) and the "
              "pack's paper fibres, times gain",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"input-scale", 0.2, 0, 1}, {"gain", 1, 0, 4}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  d.scaleValues(1.0f - v.number("input-scale"));
                  // Has to follow the scaling: the fibre curve bends at fixed values such as 50,
                  // so the scaling decides which part of the curve a value meets.
                  applyFibreTexture(&d, "Paper_Textures", v.number("gain"));
              })});
}
