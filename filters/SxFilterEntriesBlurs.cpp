// Registry entries of the weighted blurs, the medians, the CImg filters and
// the colour and hue selections.
#include "filters/SxFilterEntries.h"

#include <cmath>

#include "filters/SxStyledSmoothing.h"
#include "image/SxCImgFilters.h"
#include "image/SxColourSpaces.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxMedianFilter.h"
#include "image/SxSelectionMasks.h"
#include "image/SxWeightedBlurs.h"

namespace
{
// The colour a selection starts from: keys red, green and blue.
std::vector<SxFilterKey> withColourKeys(std::vector<SxFilterKey> keys)
{
    // The colour keys go in front of the filter's own, so they come first in its list. keys is
    // taken by value, so the caller's list isn't changed.
    keys.insert(keys.begin(), {{"red", 200, 0, 255, true}, {"green", 80, 0, 255, true}, {"blue", 40, 0, 255, true}});
    return keys;
}

SxRgbaPixel colourOf(const SxFilterValues& v)
{
    // The keys are whole numbers limited to 0..255, so the casts to bytes lose nothing for values
    // within those limits.
    return SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(v.whole("red")),
                                 static_cast<std::uint8_t>(v.whole("green")),
                                 static_cast<std::uint8_t>(v.whole("blue")));
}

// The blurs that take both s and d read one image and write the other. The adapter has made d a
// copy at the source's size, so no body here has to allocate its result.
void addBlurs(SxFilterList& list)
{
    list.add({"stack-blur", "Stack blur: triangular weights over a whole radius, alpha blurred too",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"radius", 20, 0, 254}},
              colourFilter([](const auto& s, auto& d, const auto& v) { stackBlur(&s, &d, v.number("radius")); })});
    list.add({"hann-blur", "Raised-cosine weighted blur of a mask's values as floats", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"radius", 20, 0, 200}},
              maskFilter([](const auto& s, auto& d, const auto& v) {
                  // The blur runs on floats, so its result isn't rounded to bytes until the end.
                  SxFloatPlane plane(s.getWidth(), s.getHeight());
                  // Bytes become 0..1: 0 stays 0, 51 becomes 0.2 and 255 becomes 1.
                  for (int y = 0; y < s.getHeight(); ++y)
                      for (int x = 0; x < s.getWidth(); ++x)
                          plane.setValue(x, y, s.getValue(x, y) / 255.0f);
                  // The plane is both source and destination, which spares a second one; s isn't
                  // touched.
                  hannBlurFloatPlane(&plane, &plane, v.number("radius"));
                  // The plane was made at the size of s, which is also the size of d, so the
                  // values go back pixel for pixel.
                  d.copyFromFloatMap(plane.data, plane.width, plane.height);
              })});
    // By the rule in the description, the default radius 20 puts the weight 1/255 at 1.35 x 20 + 1
    // = 28 pixels from the centre.
    list.add({"gaussian-mask", "Integer gaussian blur of a mask (weight 1/255 at 1.35 x radius + 1)",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"radius", 20, 0, 500}},
              maskFilter([](const auto&, auto& d, const auto& v) { gaussianBlurAlpha(&d, v.get("radius")); })});
    list.add({"motion-blur", "Colours averaged along a line (angle in degrees), alpha weighted",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"length", 30, 0, 500}, {"angle", 0, -360, 360}, {"both", 0, 0, 1, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The key is in degrees and the blur takes radians: 90 becomes about 1.571. The
                  // product is worked out in double and cut to float only at the end.
                  motionBlur(&s, &d, v.number("length"), static_cast<float>(v.get("angle") * M_PI / 180.0),
                             v.flag("both"));
              })});
    // Source and destination have to be separate images: in place, later windows would read pixels
    // already replaced by medians. Since every byte is ranked on its own, a result can combine
    // red, green and blue from different pixels.
    list.add({"median", "Median of the square window, every byte on its own", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 5, 0, 100, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) { medianFilterRgba(&s, &d, v.whole("radius")); })});
    list.add({"median-mask", "Median of the square window of a mask", SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"radius", 5, 0, 100, true}},
              maskFilter([](const auto& s, auto& d, const auto& v) { medianFilterAlpha(&s, &d, v.whole("radius")); })});
}

// Apart from lanczos, these bodies leave the source unnamed and work in place on d, which the
// adapter has filled with a copy. A new filter that needs the untouched picture as well has to
// name the first parameter.
void addCImgFilters(SxFilterList& list)
{
    // The sign picks the unit: sigma 10 is 10 pixels at any size, while -2 on a picture 1000
    // pixels long is 2 percent, or 20 pixels.
    list.add({"gaussian-blur", "Recursive gaussian of the colours (negative sigma: percent of the longer side)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"sigma", 10, -100, 500}},
              colourFilter([](const auto&, auto& d, const auto& v) { gaussianBlurCImg(d, v.number("sigma")); })});
    list.add({"quantize", "Colours reduced to a number of levels over their joint range", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"levels", 4, 1, 256, true}},
              colourFilter([](const auto&, auto& d, const auto& v) { quantizeLevels(d, v.whole("levels")); })});
    // The key list is empty because the settings are fixed, so the body doesn't name its values
    // either.
    list.add({"local-histogram-preset", "Local histogram equalisation at its preset settings", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {},
              colourFilter([](const auto&, auto& d, const auto&) { equalizeLocalHistogramPreset(d); })});
    list.add({"smooth-anisotropic", "Colours smoothed along the picture's own edges", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"sigma", 1, 0, 20}, {"alpha", 0.6, 0, 10}, {"passes", 1, 1, 10, true}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  smoothAnisotropicCImg(d, v.number("sigma"), v.number("alpha"), v.whole("passes"));
              })});
    // This calls the same function name as the colour entry above. The type of d, a mask here,
    // picks the overload, so the keys can match while the code that runs differs.
    list.add({"smooth-anisotropic-mask", "A mask smoothed along its own edges", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"sigma", 1, 0, 20}, {"alpha", 0.6, 0, 10}, {"passes", 1, 1, 10, true}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  smoothAnisotropicCImg(d, v.number("sigma"), v.number("alpha"), v.whole("passes"));
              })});
    list.add({"smooth-anisotropic-sharpened", "A mask median-filtered, sharpened and smoothed along its edges",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"sigma", 1, 0, 20}, {"equalize", 0, 0, 1, true}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  smoothAnisotropicSharpened(d, v.number("sigma"), v.flag("equalize"));
              })});
    // The lower limit of contrast is 0.1, which keeps it above zero. style is a whole number from
    // 0 to 2 passed on as it is, so a further style needs a higher limit here as well.
    list.add({"smooth-anisotropic-styled", "A mask (its local contrast with prefilter) smoothed in strokes of a style",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"sigma", 1, 0, 20},
               {"contrast", 4, 0.1, 50},
               {"prefilter", 1, 0, 1, true},
               {"style", 1, 0, 2, true},
               {"passes", 1, 1, 10, true}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  smoothAnisotropicStyled(d, v.number("sigma"), v.number("contrast"), v.flag("prefilter"),
                                          v.whole("style"), v.whole("passes"));
              })});
    // The result stays a colour image although it shows greys; gradients-mask is the entry that
    // gives a mask.
    list.add({"gradients", "Grey of the colours' gradient magnitudes", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"sigma", 1, 0, 50}, {"power", 1, 0.1, 4}, {"normalize", 1, 0, 1, true}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  gradientMagnitude(d, v.number("sigma"), v.number("power"), v.flag("normalize"));
              })});
    list.add({"gradients-mask", "Sobel gradient magnitude of a mask", SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"sigma", 1, 0, 50}, {"power", 1, 0.1, 4}, {"normalize", 1, 0, 1, true}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  gradientMagnitude(d, v.number("sigma"), v.number("power"), v.flag("normalize"));
              })});
    // threshold is on the mask's byte scale, 0..255. gradient-minima below has a key of the same
    // name that runs from 0 to 1, so a setting can't be carried from one to the other.
    list.add({"watershed", "Mask regions grown from the minima of its gradient, each at its seed's value",
              SxFilterPlanes::mask, SxFilterPlanes::mask, {{"threshold", 4, 0, 255}, {"sigma", 2, 0, 50}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  watershedRegions(d, v.number("threshold"), v.number("sigma"));
              })});
    list.add({"gradient-minima", "Colour regions grown from the minima of the grey's gradient",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"threshold", 0.02, 0, 1}, {"sigma", 2, 0, 50}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  markGradientMinima(d, v.number("threshold"), v.number("sigma"));
              })});
    // As with gaussian-blur, a negative sigma scales with the picture: -1 on a longer side of 2000
    // means 20 pixels. range is limited to at least 1, so it can't reach zero.
    list.add({"bilateral", "Edge-keeping blur (negative sigma: percent of the longer side; grid percent of a side)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"sigma", 10, -100, 200}, {"range", 20, 1, 255}, {"grid", 10, -1000, 100}, {"count", 1, 1, 10, true}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  bilateralBlur(d, v.number("sigma"), v.number("range"), v.number("grid"), v.whole("count"));
              })});
    // The run is written out here instead of going through colourFilter, but it keeps the same
    // rule: no colour plane, no result.
    list.add({"lanczos", "Lanczos resize of all four bytes by a scale", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"scale", 0.5, 0.01, 4}},
              [](const SxFilterImage& input, const SxFilterValues& v) {
                  SxFilterImage output;
                  if (input.colour == nullptr)
                      return output;
                  output.colour.reset(new SxImageRgbaBytes(*input.colour));
                  const double scale = v.get("scale");
                  // The new size comes from the input, and the output's size differs from it
                  // unless scale is 1. 1000 x 600 at 0.5 asks for 500 x 300. A width of 333 gives
                  // 166.5, and that fraction is handed on to resizeLanczos.
                  resizeLanczos(*output.colour, static_cast<float>(input.colour->getWidth() * scale),
                                static_cast<float>(input.colour->getHeight() * scale));
                  return output;
              }});
}

// In the entries that go from colour to mask, d starts at the source's size with every value 0.
// The final 255 in several calls is the value given to selected pixels.
void addSelections(SxFilterList& list)
{
    // A difference equal to tolerance is already too much. With the default colour 200, 80, 40 and
    // tolerance 60, the pixel 255, 100, 40 differs by 55, 20 and 0 and is white, while a red of
    // 140 differs by 60 and fails. So 0 selects nothing, and 256 selects everything, as two bytes
    // differ by at most 255.
    list.add({"select-colour", "White where no channel differs from the colour by tolerance or more",
              SxFilterPlanes::colour, SxFilterPlanes::mask, withColourKeys({{"tolerance", 60, 0, 256, true}}),
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  selectColourByChannelDistance(s, d, colourOf(v), v.whole("tolerance"), 255);
              })});
    // Two hues are at most 180 degrees apart round the circle, so the highest tolerance, 181,
    // takes in every hue. Greys stay out even then, having no hue.
    list.add({"select-hue-range", "White where the hue lies within tolerance degrees (greys never)",
              SxFilterPlanes::colour, SxFilterPlanes::mask, {{"hue", 20, 0, 359, true}, {"tolerance", 20, 0, 181, true}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  selectHueRange(s, d, v.whole("hue"), v.whole("tolerance"), 255);
              })});
    list.add({"select-lab-colour", "White where the L*a*b* distance to the colour is below distance",
              SxFilterPlanes::colour, SxFilterPlanes::mask, withColourKeys({{"distance", 25, 0, 400}}),
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  // The function takes a list of colours, and the braces make one with a single
                  // entry. The distance must be below the limit, so 0 selects nothing, not even
                  // the colour itself.
                  selectColoursByLabDistance(s, d, {colourOf(v)}, v.number("distance"));
              })});
    list.add({"select-hues", "White where the hue is near the colour's and the grey below the limit (greys never)",
              SxFilterPlanes::colour, SxFilterPlanes::mask,
              withColourKeys({{"tolerance", 20, 0, 181, true}, {"brightness", 1, 0, 1, true}}),
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  // brightness has only the values 0 and 1 but is passed as a whole number, not as
                  // a flag like the other keys of that kind.
                  selectHuesFromList(s, d, {colourOf(v)}, v.whole("tolerance"), v.whole("brightness"), 255);
              })});
    // The upper end is left out: the defaults 64 and 192 make 64 to 191 white. high therefore goes
    // to 256, without which the value 255 could never be selected. When low isn't below high, the
    // band is empty and the mask turns black.
    list.add({"threshold-band", "White for values in low .. high - 1, black outside", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"low", 64, 0, 256, true}, {"high", 192, 0, 256, true}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  thresholdBand(d, v.whole("low"), v.whole("high"), 255);
              })});
    list.add({"lab-lightness", "L* of the colours as a grey mask (100 white)", SxFilterPlanes::colour,
              SxFilterPlanes::mask, {},
              colourToMaskFilter([](const auto& s, auto& d, const auto&) {
                  SxImageRgbaFloat lab(s.getWidth(), s.getHeight());
                  // The conversion fills the float image, so it has to come before the lightness
                  // is taken from it. The mask then has 255 for L* 100 and about half of that for
                  // L* 50.
                  s.toLabFloat(lab);
                  extractLightness(lab, d);
              })});
}
} // namespace

void addBlurAndSelectionFilters(SxFilterList& list)
{
    // The three groups don't depend on one another; their order here only sets the order in which
    // the entries are added to the list.
    addBlurs(list);
    addCImgFilters(list);
    addSelections(list);
}
