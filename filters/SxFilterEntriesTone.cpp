// Registry entries of the image library's stylising and tone operations:
// halftone screens, threshold and scatter, oil paint, band masks and levels,
// tone overlays and the masked blends. The blends take the picture as base
// and destination and its blurred grey as the blend or light image.
#include "filters/SxFilterEntries.h"

#include <memory>

#include "image/SxBoxBlur.h"
#include "image/SxHalftone.h"
#include "image/SxOilPaint.h"

namespace
{
// The picture's grey, box-blurred by radius, as an opaque colour image.
std::unique_ptr<SxImageRgbaBytes> blurredGrey(const SxImageRgbaBytes& picture, float radius)
{
    // The grey is blurred in place, being source and target of the same call, and then spread into
    // a colour image because the blends take their second picture in that form.
    SxImageAlphaByte grey(picture);
    blurAlphaContinuous(&grey, &grey, radius);
    auto colour = std::make_unique<SxImageRgbaBytes>(picture.getWidth(), picture.getHeight());
    colour->copyFromAlpha(&grey);
    return colour;
}

// A full mask of the picture's size.
std::unique_ptr<SxImageAlphaByte> fullMask(const SxImageRgbaBytes& picture)
{
    // With 255 throughout, the masked blends act on the whole picture at full weight.
    auto mask = std::make_unique<SxImageAlphaByte>(picture.getWidth(), picture.getHeight());
    mask->fill(255);
    return mask;
}

// The spot's threshold matrix repeated over an image of that size.
std::unique_ptr<SxImageAlphaByte> tiledSpotScreen(int width, int height, int spot, int n)
{
    // The matrix holds n * n thresholds row by row, and the remainders repeat it from the top left
    // corner. With n = 8, pixel (10, 3) reads index 3 * 8 + 2 = 26. n must be at least 1 for the
    // remainders to be defined, which the cell key's minimum provides. Tiles at the right and
    // bottom are cut off where the picture's size is no multiple of n.
    const std::vector<std::uint8_t> matrix = buildSpotThresholdMatrix(spot, n);
    auto screen = std::make_unique<SxImageAlphaByte>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen->setValue(x, y, matrix[(std::size_t) ((y % n) * n + x % n)]);
    return screen;
}

// A disc of full values in a square mask of that side.
std::unique_ptr<SxImageAlphaByte> discMask(int side)
{
    // Pixels outside the disc are not written, so this relies on a new mask starting at zero.
    auto mask = std::make_unique<SxImageAlphaByte>(side, side);
    // c is the middle in pixel indices and the radius is c + 0.5, or half the side. For side 64, c
    // is 31.5 and the squared radius 1024: pixel (0, 31) with 992.5 is in, the corner with 1984.5
    // is out. Comparing squares spares the root.
    const float c = (float) (side - 1) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (((float) x - c) * ((float) x - c) + ((float) y - c) * ((float) y - c) <= (c + 0.5f) * (c + 0.5f))
                mask->setValue(x, y, 255);
    return mask;
}

// Shared by the masked blends. greyBlend reads this key by its name, so an entry built with
// greyBlend has to list it, and a new name must be changed in both places.
SxFilterKey blurKey()
{
    return {"blur", 20, 0, 500};
}

// Shared by the plain, levelled and banded tone overlays, so a new default here changes three
// entries at once. tone-overlays-sharpened lists its own, having sharpen and colour-kept in place
// of saturation. The vector is filled during the program's static initialisation, so
// addToneFilters must not be called from another file's static initialiser, which might run first.
const std::vector<SxFilterKey> toneKeys = {{"shadow", 1, 0, 1}, {"highlight", 1, 0, 1}, {"saturation", 1, 0, 3}};
} // namespace

// Two kinds of entry stand here. Where the lambda names s, the operation reads the source and
// writes to d; where the first parameter is unnamed, it changes d in place and depends on d
// already holding the input.
void addToneFilters(SxFilterList& list)
{
    // The highest spot is one less than halftoneSpotCount, so the range follows when a spot shape
    // is added. cell may be a fraction here, whereas threshold needs a whole number because its
    // cell is the side of a matrix.
    list.add({"halftone", "Each channel as rotated dots (screen 0: mono 15 degrees, 3: mono 45, else colour)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"cell", 8, 1, 200}, {"samples", 4, 1, 16, true}, {"screen", 1, 0, 3, true},
               {"spot", 0, 0, halftoneSpotCount - 1, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The target comes before the source in this call, while thresholdByMask below
                  // takes the source first.
                  applyHalftoneScreen(&d, &s, v.number("cell"), v.whole("samples"), v.whole("screen"),
                                      v.whole("spot"));
              })});
    list.add({"threshold", "Each channel black or white against a repeated spot screen (an ordered dither)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"cell", 8, 1, 256, true}, {"spot", 0, 0, halftoneSpotCount - 1, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The screen is built anew for each run at the picture's size, one threshold for
                  // each pixel, and freed when the lambda ends. The largest cell, 256, means a
                  // matrix of 65536 thresholds.
                  const auto screen = tiledSpotScreen(s.getWidth(), s.getHeight(), v.whole("spot"), v.whole("cell"));
                  thresholdByMask(&s, &d, screen.get());
              })});
    // The seed is passed on with each call, so this entry needs no generator set up beforehand.
    list.add({"scatter", "Every pixel moved to a random place within the radius", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 4, 0, 200}, seedFilterKey()},
              colourFilter([](const auto&, auto& d, const auto& v) { d.scatterPixels(v.number("radius"), v.whole("seed")); })});
    // The same call as in scatter, but maskFilter hands over a mask, so the generic lambda picks
    // the mask image's own scatterPixels.
    list.add({"scatter-mask", "Every mask value moved to a random place within the radius", SxFilterPlanes::mask,
              SxFilterPlanes::mask, {{"radius", 4, 0, 200}, seedFilterKey()},
              maskFilter([](const auto&, auto& d, const auto& v) { d.scatterPixels(v.number("radius"), v.whole("seed")); })});
    list.add({"oil-paint", "Oil paint through a round brush mask, split over two threads", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"size", 10, 1, 100}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The brush shape has a fixed side of 64 whatever the size key says; size is
                  // passed separately. The mask stays owned here and is lent for the length of the
                  // call.
                  const auto mask = discMask(64);
                  d.oilPaintFilter(mask.get(), v.number("size"));
              })});
    // Takes no brush mask, unlike oil-paint, so changes to discMask do not reach it.
    list.add({"oil-paint-circular", "Oil paint over a disc of diameter size", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"size", 10, 1, 100}},
              colourFilter([](const auto&, auto& d, const auto& v) { oilPaintCircular(&d, v.number("size")); })});
    list.add({"luminance-band-mask", "White where the brightness lies in low..high, fading over feather levels",
              SxFilterPlanes::colour, SxFilterPlanes::mask,
              {{"low", 100, 0, 255, true}, {"high", 170, 0, 255, true}, {"feather", 40, 0, 255, true}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  // Here the source is the object called and the mask its output argument, the
                  // reverse of the overlays below, where d is called and s is passed. With the
                  // defaults, brightness 100 to 170 is the band and the fade covers 40 levels.
                  s.makeLuminanceBandMask(&d, v.whole("low"), v.whole("high"), v.whole("feather"));
              })});
    list.add({"luminance-band-mask-upper-fade", "As luminance-band-mask, fading by the distance from high",
              SxFilterPlanes::colour, SxFilterPlanes::mask,
              {{"low", 100, 0, 255, true}, {"high", 170, 0, 255, true}, {"feather", 40, 0, 255, true}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  // Its keys and defaults equal those of luminance-band-mask, so the two can be
                  // compared directly; a default changed in one should be changed in the other.
                  s.makeLuminanceBandMaskUpperFade(&d, v.whole("low"), v.whole("high"), v.whole("feather"));
              })});
    list.add({"levels", "Black and white points, midtone exponent (0.5 keeps) and amount", SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"black", 20, 0, 255, true}, {"white", 235, 0, 255, true}, {"gamma", 0.5, 0, 2}, {"amount", 1, 0, 1}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  // The neutral gamma is 0.5, not 1. The defaults still change a picture, since
                  // black 20 and white 235 pull in both ends; black 0, white 255 and gamma 0.5 are
                  // the settings to start from for no change.
                  d.applyLevels(v.whole("black"), v.whole("white"), v.number("gamma"), v.number("amount"), nullptr);
              })});
    list.add({"levels-mask", "Levels of a mask; zero values stay zero", SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"black", 20, 0, 255, true}, {"white", 235, 0, 255, true}, {"gamma", 0.5, 0, 2}, {"amount", 1, 0, 1}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  // The same keys as levels, but d is a mask here, so the mask image's own
                  // applyLevels runs.
                  d.applyLevels(v.whole("black"), v.whole("white"), v.number("gamma"), v.number("amount"), nullptr);
              })});
    // The black and white points come from the histogram, so the amount is the one value left to
    // the user.
    list.add({"auto-levels", "Levels from the picture's brightness histogram", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"amount", 1, 0, 1}},
              colourFilter([](const auto&, auto& d, const auto& v) { d.autoLevels(v.number("amount"), nullptr); })});
    // There are no keys, so the values parameter stays unnamed.
    list.add({"unpremultiply-reversed", "Colours divided by alpha, red and blue exchanged", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {}, colourFilter([](const auto&, auto& d, const auto&) { d.unpremultiplyReversed(); })});

    list.add({"tone-overlays", "Lightness overlaid in the highlights and the shadows", SxFilterPlanes::colour,
              SxFilterPlanes::colour, toneKeys, colourFilter([](const auto& s, auto& d, const auto& v) {
                  // s is the untouched picture and d the target, so the overlay can read original
                  // pixels while d is being changed.
                  d.applyToneOverlays(&s, v.number("shadow"), v.number("highlight"), v.number("saturation"));
              })});
    list.add({"highlight-overlay", "Lightness overlaid in the highlights", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"saturation", 1, 0, 3}},
              colourFilter([](const auto& s, auto& d, const auto& v) { d.applyHighlightOverlay(&s, v.number("saturation")); })});
    list.add({"shadow-grey-overlay", "The inverted lightness overlaid in the shadows", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"strength", 1, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) { d.applyShadowGreyOverlay(&s, v.number("strength")); })});
    list.add({"tone-overlays-levelled", "Tone overlays of the picture after levels with gamma 0.4",
              SxFilterPlanes::colour, SxFilterPlanes::colour, toneKeys,
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // Takes the same three values in the same order as the plain overlays, so the
                  // entries differ in the method called and not in their settings.
                  d.applyToneOverlaysLevelled(&s, v.number("shadow"), v.number("highlight"), v.number("saturation"));
              })});
    list.add({"tone-overlays-banded", "Levelled tone overlays, dodged in the midtones, multiplied in the shadows",
              SxFilterPlanes::colour, SxFilterPlanes::colour, toneKeys,
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  d.applyToneOverlaysWithBands(&s, v.number("shadow"), v.number("highlight"), v.number("saturation"));
              })});
    list.add({"tone-overlays-sharpened", "Partly greyed, levelled tone overlays, sharpened out of the deep shadows",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"shadow", 1, 0, 1}, {"highlight", 1, 0, 1}, {"sharpen", 1, 0, 5}, {"colour-kept", 0.5, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The last two arguments are sharpen and colour-kept, where the other overlays
                  // take a saturation. All four are plain numbers, so the compiler would not
                  // notice a wrong order.
                  d.applyToneOverlaysSharpened(&s, v.number("shadow"), v.number("highlight"), v.number("sharpen"),
                                               v.number("colour-kept"));
              })});

    // The masked blends: a full mask, the picture's blurred grey as the blend.
    const auto greyBlend = [](auto blend) {
        // Takes a blend and returns the function that the entry runs. blend is captured by copy
        // because that function outlives both this call and the temporary lambda passed in.
        return colourFilter([blend](const auto& s, auto& d, const auto& v) {
            // Grey and mask are made afresh on each run and freed once blend returns, so a blend
            // may use the references during its call but must not keep them.
            const auto grey = blurredGrey(s, v.number("blur"));
            const auto mask = fullMask(s);
            // This order is the contract for the lambdas below: target, picture, blurred grey,
            // mask, values. The target and the picture start out alike, but the target alone may
            // be written.
            blend(d, s, *grey, *mask, v);
        });
    };
    // The blend image is the same blurred grey as in the other entries, without colour of its own.
    // With no key beyond blur, the values parameter stays unnamed.
    list.add({"dodge-burn-blend", "Vivid light of the blurred picture on itself", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {blurKey()}, greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto&) {
                  d.blendDodgeBurnMasked(&s, &g, &m);
              })});
    list.add({"dodge-burn-grey-blend", "Vivid light of the blurred grey, by strength", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {blurKey(), {"strength", 0.45, 0, 1}},
              greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto& v) {
                  // strength reaches the blend through v, which greyBlend passes on untouched; a
                  // further key needs adding to the entry's list and reading here, with no change
                  // to greyBlend.
                  d.blendDodgeBurnGreyMasked(&s, &g, &m, v.number("strength"));
              })});
    list.add({"dodge-burn-lightness-blend", "Vivid light of the blurred grey on the lightness alone",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {blurKey()},
              greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto&) {
                  d.blendDodgeBurnLightnessMasked(&s, &g, &m);
              })});
    list.add({"burn-grey-blend", "Colour burn by the blurred grey", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {blurKey()}, greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto&) {
                  // Burn and dodge below are set up alike, with the same blur default, so running
                  // both on one picture compares the two methods directly.
                  d.blendBurnGreyMasked(&s, &g, &m);
              })});
    list.add({"dodge-grey-blend", "Colour dodge by the blurred grey", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {blurKey()}, greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto&) {
                  d.blendDodgeGreyMasked(&s, &g, &m);
              })});
    list.add({"overlay-grey-blend", "Overlay of the blurred grey", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {blurKey()}, greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto&) {
                  d.blendOverlayGreyMasked(&s, &g, &m, nullptr);
              })});
    list.add({"multiply-blend", "Multiplied by the blurred grey, by strength", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {blurKey(), {"strength", 1, 0, 1}},
              greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto& v) {
                  // strength defaults to 1 here, the top of its range, against 0.45 in
                  // dodge-burn-grey-blend, so the two entries do not start at comparable settings.
                  d.blendMultiplyMasked(&s, &g, &m, v.number("strength"), nullptr);
              })});
    list.add({"multiply-squared-blend", "Multiplied by the blurred grey, squared, by strength",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {blurKey(), {"strength", 1, 0, 1}},
              greyBlend([](auto& d, const auto& s, const auto& g, const auto& m, const auto& v) {
                  // The same keys and defaults as multiply-blend, so at equal settings the
                  // difference between the two results is the squaring.
                  d.blendMultiplySquaredMasked(&s, &g, &m, v.number("strength"), nullptr);
              })});
    list.add({"light-image-blend", "Lit by the blurred grey: lighter brightens, darker darkens",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {blurKey(), {"amount", 0.5, 0, 1}},
              greyBlend([](auto& d, const auto& s, const auto& g, const auto&, const auto& v) {
                  // This blend takes no mask. Its lambda still needs the fourth parameter,
                  // unnamed, because greyBlend passes five arguments to whichever blend it is
                  // given.
                  d.blendLightImage(&s, &g, v.number("amount"));
              })});
}
