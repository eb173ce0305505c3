// Registry entries of the gradient map, the contrast and soft-light blends,
// colour swatches, tone adjustment and soft glow, bump-map heights and tone
// curves. Colours are "#rrggbb" texts; a tone curve is a list of "x:y"
// points.
#include "filters/SxFilterEntries.h"

#include <algorithm>

#include "foundation/SxWorkerPool.h"
#include "image/SxGradientBlends.h"
#include "image/SxToneAdjustment.h"
#include "image/SxToneCurve.h"

namespace
{
// "#rrggbb" as an opaque colour; false for any other text.
bool parseHexColourKey(const juce::String& text, SxRgbaPixel& colour)
{
    // The exact length matters because containsOnly accepts an empty text: without it a lone "#"
    // would pass. The short form "#fff" has 4 characters and is refused.
    if (text.length() != 7 || !text.startsWithChar('#') ||
        !text.substring(1).containsOnly("0123456789abcdefABCDEF"))
        return false;
    const int rgb = text.substring(1).getHexValue32();
    // Each cast keeps the low byte of the shifted number. For "#d08040", rgb >> 16 is 0xd0 (208),
    // rgb >> 8 is 0xd080 and is cut to 0x80 (128), and rgb itself is cut to 0x40 (64).
    colour = SxRgbaPixel::fromArgb(255, std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    return true;
}

// The key's check uses the same parser as hexColourOf, so a text accepted here can be read there.
// Keep both on one parser when the format changes.
SxFilterKey hexColourKey(const juce::String& name, const juce::String& defaultText)
{
    return textFilterKey(name, defaultText, "a colour #rrggbb", [](const juce::String& text) {
        SxRgbaPixel colour;
        return parseHexColourKey(text, colour);
    });
}

SxRgbaPixel hexColourOf(const SxFilterValues& values, const juce::String& key)
{
    SxRgbaPixel colour;
    // The parser's result is dropped: this counts on the text having passed the check that
    // hexColourKey attaches. A refused text would leave colour as it was constructed.
    parseHexColourKey(values.text(key), colour);
    return colour;
}

constexpr int maximumToneCurvePoints = 16;

// "x:y,x:y,..." with 1 to 16 points, x rising and both in 0..1; false otherwise.
bool parseToneCurvePoints(const juce::String& text, std::vector<SxStrokePoint>& points)
{
    // Points from an earlier use must not count in the rising test below. After a false return the
    // list can still hold the pairs read before the bad one.
    points.clear();
    // No quote characters are given, so every comma separates. An empty text gives no tokens and
    // is refused by the size test.
    const juce::StringArray pairs = juce::StringArray::fromTokens(text, ",", "");
    if (pairs.isEmpty() || pairs.size() > maximumToneCurvePoints)
        return false;
    for (const juce::String& pair : pairs)
    {
        double x = 0.0, y = 0.0;
        // The split is at the first colon, so "0:1:2" leaves "1:2" for y, which isn't a number and
        // fails. An empty token has no colon and fails too.
        if (!pair.containsChar(':') || !parseFilterNumber(pair.upToFirstOccurrenceOf(":", false, false), x) ||
            !parseFilterNumber(pair.fromFirstOccurrenceOf(":", false, false), y))
            return false;
        // x is compared as the float that gets stored. Two numbers that differ as doubles but
        // round to the same float are refused, so the stored x values strictly rise and no two
        // points share one. "0.5:0,0.5:1" fails at its second pair.
        if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0 || (!points.empty() && (float) x <= points.back().x))
            return false;
        points.push_back(SxStrokePoint((float) x, (float) y));
    }
    return true;
}

// Red, green and blue of every pixel through the table.
void applyToneTableToChannels(SxImageRgbaBytes& image, const std::vector<int>& table)
{
    // The bytes index the table directly, so it needs 256 entries, each in 0..255, since the cast
    // back would cut larger ones. Alpha is left alone.
    const int w = image.getWidth();
    // Each pixel depends on its own bytes only, so the bands of rows can be done in any order, in
    // place.
    sxParallelPixelRows(0, image.getHeight(), w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* row = image.getData() + (std::ptrdiff_t) y * w;
            for (int x = 0; x < w; ++x)
            {
                row[x].red = (std::uint8_t) table[row[x].red];
                row[x].green = (std::uint8_t) table[row[x].green];
                row[x].blue = (std::uint8_t) table[row[x].blue];
            }
        }
    });
}

// The colours of a small copy of the picture (at most 64 pixels a side)
// posterised to levels a channel, made opaque: few enough for the quadratic
// collection, and no colour twice for an alpha the averaging left at 254.
std::vector<std::uint32_t> posterisedThumbnailColours(const SxImageRgbaBytes& picture, int levels)
{
    const int side = std::max(picture.getWidth(), picture.getHeight());
    // The cap at 1 keeps small pictures at their own size. 1024 x 512 gives 64 / 1024 = 0.0625 and
    // so a thumbnail of 64 x 32.
    const float scale = std::min(1.0f, 64.0f / (float) side);
    SxImageRgbaBytes thumbnail(picture);
    // A long thin picture would lose its short side: 1000 x 5 has the scale 0.064, and 5 x 0.064 =
    // 0.32 is cut to 0. The lower limit keeps one row or column.
    thumbnail.resizeTo(std::max(1, (int) ((float) picture.getWidth() * scale)),
                       std::max(1, (int) ((float) picture.getHeight() * scale)), 3);
    // Posterising has to follow the resize, because averaging neighbours afterwards would mix new
    // colours between the levels.
    thumbnail.posterize(levels);
    const std::ptrdiff_t count = (std::ptrdiff_t) thumbnail.getWidth() * thumbnail.getHeight();
    for (std::ptrdiff_t i = 0; i < count; ++i)
        thumbnail.getData()[i].alpha = 255;
    // With alpha equal everywhere only red, green and blue tell colours apart, so 3 levels give at
    // most 27 colours and 6 levels at most 216.
    return collectDistinctColours(thumbnail);
}
} // namespace

// Each entry gives its name, description, input and output planes, keys and run. A number key
// lists name, default, lowest and highest value, with a final true for the ones read as whole
// numbers or flags. The run looks its keys up by text, so a key renamed in the list must be
// renamed in the body too.
void addGradientAndToneFilters(SxFilterList& list)
{
    list.add({"gradient-map", "Each pixel's grey mapped through five colour stops, dark to light",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {hexColourKey("stop0", "#101838"), hexColourKey("stop1", "#4a2a70"), hexColourKey("stop2", "#c04048"),
               hexColourKey("stop3", "#f09848"), hexColourKey("stop4", "#fff2c8")},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  std::vector<SxRgbaPixel> stops;
                  // The order of this list is the order of the stops, stop0 taking the darkest
                  // greys and stop4 the lightest.
                  for (const char* key : {"stop0", "stop1", "stop2", "stop3", "stop4"})
                      stops.push_back(hexColourOf(v, key));
                  applyGradientMapFromStops(stops, d);
              })});
    list.add({"overlay-tint", "The picture contrast-blended with itself, mixed back by mix and toned toward colour",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"mix", 0.3, 0, 1}, hexColourKey("colour", "#d08040"), {"tint", 0.3, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // One copy of the source stands for both pictures handed to the blend, while d
                  // is the one that changes.
                  SxImageRgbaBytes scratch(s);
                  d.blendOverlayAndTint(&scratch, &scratch, v.number("mix"), hexColourOf(v, "colour"), v.number("tint"));
              })});
    list.add({"soft-light", "Three soft-light passes of a copy (box-blurred by blur) over the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"blur", 0, 0, 200}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  SxImageRgbaBytes blend(s.getWidth(), s.getHeight());
                  // The blurred copy goes to its own image, which has no picture in it until this
                  // call, so it must come before the blend. s stays sharp as the lower layer.
                  s.boxBlur(&blend, v.number("blur"));
                  softLightBlendTriple(d, s, blend);
              })});
    list.add({"soft-light-colour", "Three soft-light passes of a colour, through the picture's grey",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {hexColourKey("colour", "#e07020")},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  const SxImageAlphaByte grey(s);
                  softLightColourThroughMask(d, s, grey, hexColourOf(v, "colour"));
              })});
    list.add({"swatches", "Squares of the distinct colours of a posterised thumbnail, in columns over the picture",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"levels", 3, 2, 6, true}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  d.drawSwatchColumns(posterisedThumbnailColours(s, v.whole("levels")));
              })});
    list.add({"colour-tone", "Brightness, contrast, hue shift (x 100 steps of 255) and a tint through tables",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"brightness", 0.1, -1, 1}, {"contrast", 0.2, -1, 1}, {"hue", 0, -1, 1}, hexColourKey("colour", "#3060c0"),
               {"tint", 0.3, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The arguments don't follow the order of the key list: hue is the third key but
                  // the last argument, after the colour and its tint.
                  adjustColorTone(d, s, v.number("brightness"), v.number("contrast"), hexColourOf(v, "colour"),
                                  v.number("tint"), v.number("hue"));
              })});
    list.add({"soft-glow", "Brightened, blurred and blended with its sharp self, toned toward colour",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {hexColourKey("colour", "#ffd8a0"), {"tint", 0.3, 0, 1}, {"blur", 12, 0, 200}, {"mix", 0.5, 0, 1},
               {"strength", 0.5, 0, 1}},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  softGlowTone(d, hexColourOf(v, "colour"), v.number("tint"), v.number("blur"), v.number("mix"),
                               v.number("strength"));
              })});
    list.add({"bump-heights", "Each pixel's luminance as a height, scaled by alpha when alpha is 1",
              SxFilterPlanes::colour, SxFilterPlanes::mask, {{"alpha", 1, 0, 1, true}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  SxBumpMapParams params;
                  // Set up once before the rows are split, since the bands only read the lookup
                  // table.
                  initBumpMapParams(params, 135.0, 45.0, 3.0);
                  const int w = s.getWidth();
                  sxParallelPixelRows(0, s.getHeight(), w, [&](int firstRow, int endRow) {
                      // The buffer is made inside the band's function, so bands running at the
                      // same time don't write over each other's rows. It has 4 bytes a pixel for
                      // the conversion's input and is reused from row to row.
                      std::vector<std::uint8_t> row((std::size_t) w * 4);
                      for (int y = firstRow; y < endRow; ++y)
                      {
                          // Red, green, blue and alpha, as the conversion reads a pixel.
                          const SxRgbaPixel* in = s.getData() + (std::ptrdiff_t) y * w;
                          for (int x = 0; x < w; ++x)
                          {
                              std::uint8_t* p = row.data() + (std::ptrdiff_t) x * 4;
                              p[0] = in[x].red;
                              p[1] = in[x].green;
                              p[2] = in[x].blue;
                              p[3] = in[x].alpha;
                          }
                          // The conversion works in place: it reads w pixels of 4 bytes and leaves
                          // the heights in the same buffer.
                          convertBumpMapRow(row.data(), w, 4, v.flag("alpha"), params.lookupTable);
                          // Only the first w bytes are heights now, one a pixel; the rest of the
                          // buffer isn't part of the result.
                          std::copy_n(row.data(), w, d.getRowPointer(y));
                      }
                  });
              })});
    list.add({"tone-curve", "Red, green and blue through a natural spline through the points (x rising)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {textFilterKey("points", "0:0,0.3:0.22,0.7:0.8,1:1",
                             "1 to 16 points x:y, x rising, both in 0..1, as 0:0,0.5:0.6,1:1",
                             [](const juce::String& text) {
                                 // The points read here are thrown away, as only the verdict
                                 // counts. The run parses the text again with the same function,
                                 // so the check and the run can't disagree on the format.
                                 std::vector<SxStrokePoint> points;
                                 return parseToneCurvePoints(text, points);
                             })},
              colourFilter([](const auto&, auto& d, const auto& v) {
                  std::vector<SxStrokePoint> points;
                  parseToneCurvePoints(v.text("points"), points);
                  // The table is built once for the whole picture and applied to d, which already
                  // holds the source's pixels.
                  applyToneTableToChannels(d, buildToneCurveTable(points));
              })});
}
