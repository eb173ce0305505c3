// Registry entries of the image library's own filters.
#include "filters/SxFilterEntries.h"

#include "image/SxAlphaFeathering.h"
#include "image/SxBoxBlur.h"
#include "image/SxBrightnessContrast.h"
#include "image/SxHslAdjustment.h"
#include "image/SxToning.h"
#include "image/SxUnsharpMask.h"

// Offers the image library's blurs, sharpening, tone and colour changes and mask edge tools as
// named filters. Each entry lists its keys with their ranges, and its lambda reads them by the
// same names and makes the library call, so a key renamed in one place must be renamed in the
// other. Most calls read the source and write the destination, but their argument order differs:
// some take the source first, others the destination. No state is kept between runs.
void addImageLibraryFilters(SxFilterList& list)
{
    // The radius is read with its fraction; rounding it to a whole number would make the blur jump
    // in steps as the key moves.
    list.add({"box-blur", "Box blur whose strength follows a fractional radius", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 4, 0, 500}},
              colourFilter([](const auto& s, auto& d, const auto& v) { blurRgbaContinuous(&s, &d, v.number("radius")); })});
    list.add({"box-blur-mask", "Box blur of a mask whose strength follows a fractional radius", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"radius", 4, 0, 500}},
              maskFilter([](const auto& s, auto& d, const auto& v) { blurAlphaContinuous(&s, &d, v.number("radius")); })});
    // An unsharp mask adds amount times the difference between a pixel and its blurred value: 120
    // over a blur of 100 becomes 140 at amount 1. The blur has to see unsharpened pixels, hence
    // the separate source.
    list.add({"unsharp-mask", "Sharpening by the difference from a blurred copy", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 2, 0.5, 100}, {"amount", 1, 0, 5}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  unsharpMaskBox(&d, &s, v.get("radius"), v.get("amount"));
              })});
    list.add({"brightness-contrast", "Brightness and contrast through tables; alpha kept", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"brightness", 0.1, -1, 1}, {"contrast", 0.2, -0.99, 0.99}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The destination comes first here, unlike in the blurs above.
                  adjustBrightnessContrast(&d, &s, v.number("brightness"), v.number("contrast"), nullptr);
              })});
    // The default of 0.5 gives a factor of 1.5, the top of the range a factor of 4, and 0 a factor
    // of 1, which keeps the colours.
    list.add({"saturation", "Saturation scaled by 1 + amount (-1 grey, 1 double)", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"amount", 0.5, -1, 3}},
              colourFilter([](const auto& s, auto& d, const auto& v) { adjustSaturation(&s, &d, v.number("amount")); })});
    list.add({"hsl-adjustment", "Hue (degrees), saturation and lightness (percent) of every colour range",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"hue", 30, -180, 180}, {"saturation", 20, -100, 100}, {"lightness", 0, -100, 100}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // Made anew for each run, and only the master values are set, so the shift
                  // applies to the whole picture and not to one range of hues.
                  SxHslAdjustment adjustment;
                  adjustment.masterHue = v.get("hue");
                  adjustment.masterSaturation = v.get("saturation");
                  adjustment.masterLightness = v.get("lightness");
                  adjustment.apply(&s, &d);
              })});
    list.add({"midtone-shift", "Each channel's midtones moved by a seeded random curve", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"red", 1, 0, 2}, {"green", 1, 0, 2}, {"blue", 1, 0, 2}, seedFilterKey()},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // One seed serves the three channels, while each has its own amount, so a
                  // channel can be tuned without drawing a new seed.
                  shiftImageMidtones(d, s, v.whole("seed"), v.number("red"), v.number("green"), v.number("blue"));
              })});
    list.add({"pencil-sketch", "Grey, inverted, blurred and soft-lit over the picture", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {}, colourFilter([](const auto& s, auto& d, const auto&) { d.applySketch(&s); })});
    // Works in place on the destination. The lower limit of 0.1 keeps the gamma above zero, where
    // a power curve has no use.
    list.add({"gamma", "Gamma curve on red, green and blue", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"gamma", 1.5, 0.1, 10}},
              colourFilter([](const auto&, auto& d, const auto& v) { d.applyGamma(v.number("gamma")); })});
    list.add({"feather-mask", "Soft rim grown outward (outward=1) or a soft band inside the edge (outward=0)",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"radius", 8, 0, 500, true}, {"outward", 1, 0, 1, true}},
              maskFilter([](const auto& s, auto& d, const auto& v) {
                  // The flag chooses the side of the edge: outward lets the mask gain area, inward
                  // keeps the softening within the shape.
                  featherAlphaEdges(&s, &d, v.whole("radius"), v.flag("outward"));
              })});
    // Even a faint trace left by the blur becomes 255, so the mask grows with a hard edge, where
    // the feathering entry leaves a soft one.
    list.add({"grow-mask", "The mask blurred by the radius, every touched value made full", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"radius", 4, 0, 500, true}},
              maskFilter([](const auto& s, auto& d, const auto& v) { growAlphaMask(&s, &d, v.whole("radius")); })});
}
