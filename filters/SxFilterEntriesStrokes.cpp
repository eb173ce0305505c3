// Registry entries of the colour medians and of the recorded strokes: a mask
// of strokes laid on a jittered grid along the picture's contours, and a
// mask modulated by the tiled canvas weave.
#include "filters/SxFilterEntries.h"

#include <cmath>

#include "image/SxMedianFilter.h"
#include "image/SxResourcePack.h"
#include "image/SxStroke.h"
#include "image/SxWarpField.h"

namespace
{
// A grey value of the picture, held to its edges.
float greyAt(const SxImageAlphaByte& grey, int x, int y)
{
    return grey.getValue(std::clamp(x, 0, grey.getWidth() - 1), std::clamp(y, 0, grey.getHeight() - 1));
}

// A stroke of count points half a diameter apart from every grid point
// (spacing apart, each moved by up to half a cell), running along the
// contour of the picture's grey (across its gradient, measured a spacing
// either side); flat places hatch at about 45 degrees. Each stroke is as
// opaque as the picture is dark under its middle point.
SxStrokeList contourStrokes(const SxImageRgbaBytes& picture, float spacing, int count, float diameter, int seed)
{
    const SxImageAlphaByte grey(picture);
    juce::Random random(seed);
    SxStrokeList strokes;
    const int reach = std::max(1, static_cast<int>(spacing));
    const float step = std::max(1.0f, diameter / 2.0f);
    for (const SxStrokePoint& point : makeJitteredGrid(picture.getWidth(), picture.getHeight(), reach, seed))
    {
        const int ix = static_cast<int>(point.x), iy = static_cast<int>(point.y);
        const float dx = greyAt(grey, ix + reach, iy) - greyAt(grey, ix - reach, iy);
        const float dy = greyAt(grey, ix, iy + reach) - greyAt(grey, ix, iy - reach);
        const float hatch = (0.25f + (random.nextFloat() - 0.5f) / 6.0f) * juce::MathConstants<float>::pi;
        const float angle = std::abs(dx) + std::abs(dy) < 6.0f ? hatch : std::atan2(dy, dx) + 1.5707964f;
        SxStrokePointList line;
        for (int i = 0; i < count; ++i)
        {
            const float t = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * step;
            line.emplace_back(point.x + t * std::cos(angle), point.y + t * std::sin(angle));
        }
        strokes.emplace_back(line, SxRgbaPixel{255, 255, 255, 255}, 1.0f);
        strokes.back().setDiameter(diameter);
    }
    sampleStrokeColors(&picture, strokes);
    for (SxStroke& stroke : strokes)
    {
        const SxRgbaPixel c = stroke.getColor();
        stroke.setOpacity(1.0f - static_cast<float>(c.red + c.green + c.blue) / (3.0f * 255.0f));
    }
    shuffleStrokes(strokes, seed);
    return strokes;
}

} // namespace

void addStrokeAndMedianFilters(SxFilterList& list)
{
    list.add({"median-colour",
              "Median of the square window of red, green and blue, alpha kept (a radius above a third of a side "
              "copies)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"radius", 5, 0, 200}},
              colourFilter([](const auto& s, auto& d, const auto& v) { medianFilterColor(&s, &d, v.number("radius")); })});
    list.add({"median-square",
              "As median-colour, the result keeping the alpha it had (here the picture's)", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 5, 0, 200}},
              colourFilter([](const auto& s, auto& d, const auto& v) { medianFilterSquare(&s, &d, v.number("radius")); })});
    list.add({"stroke-mask",
              "Strokes on a jittered grid along the picture's contours, as opaque as the picture is dark, replayed "
              "into a mask",
              SxFilterPlanes::colour, SxFilterPlanes::mask,
              {{"spacing", 10, 2, 200}, {"points", 12, 1, 400, true}, {"diameter", 6, 1, 200}, seedFilterKey()},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  const SxStrokeList strokes =
                      contourStrokes(s, v.number("spacing"), v.whole("points"), v.number("diameter"), v.whole("seed"));
                  d.paintStrokeList(strokes);
              })});
    list.add({"texture-mask",
              "A mask modulated by the tiled canvas weave of the resource pack (scaled to the mask's size times scale)",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"scale", 0.5, 0, 4}, {"gain", 0.75, 0, 4}, {"linear", 0, 0, 1, true}, {"strength", 1, 0, 1}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  const std::unique_ptr<SxImageAlphaByte> canvas(
                      loadResourcePackAlpha("Oil_Effect_General", "Canvas"));
                  d.modulateWithTiledTexture(canvas.get(), v.number("scale"), v.number("gain"), v.flag("linear"),
                                             v.number("strength"));
              })});
}
