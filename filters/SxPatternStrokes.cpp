/*
 * Turns an image into a list of short strokes, either by walking a grid of cells or by drawing
 * random places one after another. generatePatternStrokes checks the arguments, bundles them in a
 * PatternContext and runs one of three branches, which all push into the same output list. A
 * running index k is the key of the random values, so the order and number of draws decide the
 * picture. The straight patterns end in appendStraight, which drops faint strokes; the curved ones
 * stamp a turned and scaled copy of one template per cell. The first stroke handled also sets up
 * the shared brush.
 */
#include "filters/SxPatternStrokes.h"

#include <algorithm>
#include <cmath>

#include "filters/SxBezierCurve.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
constexpr double maxGridCells = 16777216.0;

struct PatternContext
{
    const SxImageRgbaBytes& image;
    const SxImageAlphaByte* mask;
    int seed;
    float length;
    float r;
    float width;
    SxBrush& brush;
    SxStrokeList& out;
    bool useMaskOpacity;
    bool useImageColour;
    SxRgbaPixel fixedColour;
    bool brushSet = false;

    float rand(int k) const { return randomFloatForPoint(k, seed); }
    // With length 100 and r 0.55 the result runs from 45, for a random value of 0, to 100, for a
    // random value of 1.
    float drawLength(int k) const { return rand(k) * length * r + (1.0f - r) * length; }

    SxRgbaPixel colourAt(float x, float y) const
    {
        return useImageColour ? image.getPixel(sxTruncCoordinate(x), sxTruncCoordinate(y)) : fixedColour;
    }

    // The mask value at a position, the nearest edge pixel outside; 255
    // without a mask.
    int maskAt(float x, float y) const
    {
        if (mask == nullptr)
            return 255;
        // std::clamp below needs a range that is not empty, so an empty mask is answered here; its
        // 0 makes appendStraight drop the stroke.
        if (mask->getWidth() <= 0 || mask->getHeight() <= 0)
            return 0;
        const int mx = std::clamp(sxTruncCoordinate(x), 0, mask->getWidth() - 1);
        const int my = std::clamp(sxTruncCoordinate(y), 0, mask->getHeight() - 1);
        return mask->getValue(mx, my);
    }

    // Later calls change nothing: the brush keeps the opacity of the first stroke handled, while
    // each stroke carries its own opacity.
    void touchBrush(float opacity)
    {
        if (brushSet)
            return;
        brush.reconfigure(width, 1.0f, opacity);
        brushSet = true;
    }

    void append(SxStrokePointList& line, SxRgbaPixel colour, float opacity)
    {
        SxStroke stroke(line, colour, opacity);
        stroke.setDiameter(width);
        stroke.setSoftness(1.0f);
        out.push_back(std::move(stroke));
    }

    // A straight stroke s..e whose colour and mask value were read at one
    // point; the keep rule of the straight patterns.
    void appendStraight(const SxStrokePoint& s, const SxStrokePoint& e, SxRgbaPixel colour, int v)
    {
        const float opacity = useMaskOpacity ? static_cast<float>(v) / 255.0f : 1.0f;
        // This comes before the keep rule, so a first stroke that is then dropped still sets the
        // brush.
        touchBrush(opacity);
        if (colour.alpha <= 10 || v <= 10)
            return;
        SxStrokePointList line{s, e};
        append(line, colour, opacity);
    }
};

// Builds the curve once, centred on the origin, so that translating a copy by q puts its centre on
// q and a turn about q leaves it in place.
SxBezierCurve patternTemplate(int pattern)
{
    const auto point = [](float ax, float ay, float h1x, float h1y, float h2x, float h2y) {
        return SxBezierPoint{SxStrokePoint(ax, ay), SxStrokePoint(h1x, h1y), SxStrokePoint(h2x, h2y)};
    };
    SxBezierCurve curve;
    if (pattern == 7)
        curve.points = {point(50, 50, 50, 25, 75, 75), point(75, 75, 25, 50, 25, 100), point(50, 100, 75, 50, 50, 125)};
    else
        curve.points = {point(704, 158, 707, 207, 701, 109), point(635, 158.27740478515625f, 633, 116, 638, 200)};
    curve.closed = false;
    curve.positivePath = true;
    const SxStrokePoint centre = curve.getCentre();
    curve.translate(SxStrokePoint(-centre.x, -centre.y));
    // The shape already sits on the origin here, so this shrinks it to three quarters without
    // moving it.
    if (pattern == 7)
        curve.rotateAndScale(0.0, curve.getCentre(), 0.75f);
    return curve;
}

// Calls cell(x, y) for every grid cell, column by column.
template <typename Cell>
void forEachGridCell(const SxImageRgbaBytes& image, int count, float length, Cell&& cell)
{
    const float w = static_cast<float>(image.getWidth());
    const float h = static_cast<float>(image.getHeight());
    // A 400 x 200 image with count 800 has a = 2 and root = 28.28, which gives 56 columns and 14
    // rows: 784 cells of about 7.1 x 14.3 pixels.
    const float a = w / h;
    // A count of 0 or less still ends up as one column and one row, which keeps the cell size
    // divisions below away from zero.
    const float root = std::sqrt(static_cast<float>(std::max(count, 0)));
    const int columns = std::max(sxTruncCoordinate(root * a), 1);
    const int rows = std::max(sxTruncCoordinate(root / a), 1);
    const float cellW = w / static_cast<float>(columns);
    const float cellH = h / static_cast<float>(rows);
    // The walk begins half a length left of and above the image, so strokes that start outside can
    // still reach into it.
    const float start = -length / 2.0f;
    // A length far beyond the image would start the grid so far out that the
    // walk never ends (or never advances): such grids are refused.
    const double cells = std::max(0.0, (static_cast<double>(w) - start) / cellW + 1.0) *
                         std::max(0.0, (static_cast<double>(h) - start) / cellH + 1.0);
    if (cells > maxGridCells)
        return;
    for (float x = start; x < w; x += cellW)
        for (float y = start; y < h; y += cellH)
            cell(x, y);
}
} // namespace

void generatePatternStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask, int pattern, int count,
                            int seed, float length, float randomness, float width, float baseAngle, SxBrush& brush,
                            SxStrokeList& out, float toneAngleRange, bool useMaskOpacity, bool useImageColour,
                            SxRgbaPixel fixedColour)
{
    // Clearing before the checks means refused arguments leave an empty list, not the strokes of
    // an earlier call.
    out.clear();
    if (pattern != 0 && pattern != 1 && pattern != 7 && pattern != 9)
        return;
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || !std::isfinite(length) || !std::isfinite(randomness) ||
        !std::isfinite(width))
        return;

    // Randomness 0 becomes r = 0.2 and 1 becomes 0.9, so positions and lengths vary a little even
    // at 0.
    PatternContext ctx{image,  mask,           seed,           length,     randomness * 0.7f + 0.2f, width, brush,
                       out,    useMaskOpacity, useImageColour, fixedColour};
    const float w = static_cast<float>(image.getWidth());
    const float h = static_cast<float>(image.getHeight());
    // Each branch advances k by exactly the number of values it draws. An extra draw without a
    // matching step would reuse keys, and a changed step alters all later strokes.
    int k = 0;

    if (pattern == 0)
    {
        forEachGridCell(image, count, length, [&](float x, float y) {
            const SxStrokePoint s(x + ctx.rand(k + 1) * width * ctx.r, y + ctx.rand(k + 2) * width * ctx.r);
            const SxRgbaPixel c = image.getPixel(sxTruncCoordinate(s.x), sxTruncCoordinate(s.y));
            const int tone = static_cast<int>(static_cast<float>(c.red + c.green + c.blue) * 0.33333334f) & 255;
            // With tone 51, a range of 360 and a base angle of 0 the sum is 72, which becomes 0.63
            // radians. A sum of 360 is half a turn, after which a straight line's direction
            // repeats.
            const double angle =
                (static_cast<double>(tone) / 255.0 * toneAngleRange + baseAngle) / 360.0 * M_PI;
            const float len = ctx.drawLength(k + 3);
            const SxStrokePoint e(s.x + static_cast<float>(std::cos(angle)) * len,
                                  s.y + static_cast<float>(std::sin(angle)) * len);
            // The mask is read at the middle of the stroke, while tone and colour come from its
            // start.
            const int v = ctx.maskAt((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
            ctx.appendStraight(s, e, useImageColour ? c : fixedColour, v);
            k += 3;
        });
        return;
    }

    if (pattern == 1)
    {
        for (int n = 0; n < count; ++n)
        {
            const SxStrokePoint s(static_cast<float>(static_cast<int>(ctx.rand(k + 1) * w)),
                                  static_cast<float>(static_cast<int>(ctx.rand(k + 2) * h)));
            // Half a turn covers all directions of a straight line.
            const double angle = ctx.rand(k + 3) * M_PI;
            const float len = ctx.drawLength(k + 4);
            const SxStrokePoint e(s.x + static_cast<float>(std::cos(angle)) * len,
                                  s.y + static_cast<float>(std::sin(angle)) * len);
            SxStrokePoint p((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
            // A stroke near the border can have its middle outside the image; colour and mask are
            // then read at its start. The negated test also sends a NaN position there.
            if (!(p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h))
                p = s;
            ctx.appendStraight(s, e, ctx.colourAt(p.x, p.y), ctx.maskAt(p.x, p.y));
            k += 4;
        }
        return;
    }

    const SxBezierCurve shape = patternTemplate(pattern);
    const auto inside = [w, h](const SxStrokePoint& p) { return p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h; };
    forEachGridCell(image, count, length, [&](float x, float y) {
        const SxStrokePoint q(x + ctx.rand(k + 1) * width * ctx.r, y + ctx.rand(k + 2) * width * ctx.r);
        const double angle = ctx.rand(k + 3) * 2.0 * M_PI;
        const float scale = ctx.drawLength(k + 4) / 70.0f;
        // Stepping before the early returns keeps the random values of later cells independent of
        // whether this cell yields a stroke.
        k += 4;
        ctx.touchBrush(1.0f);
        // The template is copied because the calls below change the curve in place, and the next
        // cell needs it unturned.
        SxBezierCurve copy = shape;
        copy.translate(q);
        copy.rotateAndScale(angle, q, scale);
        SxStrokePointList samples;
        copy.samplePoints(samples, 20.0f);
        // front() and back() below need at least one sample.
        if (samples.empty())
            return;
        // The colour is taken at the cell's own point if that lies in the image, else at the first
        // sample, else at the last one, which is not tested.
        const SxStrokePoint& at = inside(q) ? q : inside(samples.front()) ? samples.front() : samples.back();
        const SxRgbaPixel colour = ctx.colourAt(at.x, at.y);
        if (colour.alpha <= 10)
            return;
        ctx.append(samples, colour, 1.0f);
    });
}
