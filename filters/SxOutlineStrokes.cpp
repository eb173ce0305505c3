/*
 * Traces grey masks into curves and turns the curves into coloured brush strokes. Each generator
 * makes or receives a mask, lets traceAlphaOutlines add its outlines to a list of curves, shapes
 * or cuts them, and passes the resulting polylines to appendStroke, which adds them after whatever
 * the caller's list already holds. Curves are owned by unique pointers and are moved from list to
 * list, so a list whose curves were moved out holds only null pointers.
 */
#include "filters/SxOutlineStrokes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxOutlineTracing.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
using CurveList = std::vector<std::unique_ptr<SxBezierCurve>>;

void removeShortCurves(CurveList& curves, float minimumLength)
{
    curves.erase(std::remove_if(curves.begin(), curves.end(),
                                [minimumLength](const auto& c) { return c->isWithinLength(minimumLength); }),
                 curves.end());
}

// Thinning comes first because it changes the anchor polyline that the length test measures.
// Smoothing comes last so that it works only on the curves and anchors that stay.
void shapeCurves(CurveList& curves, float simplifyDistance, float handleSmoothing, float minimumLength)
{
    if (simplifyDistance != 0.0f)
        for (auto& curve : curves)
            curve->thinAnchors(simplifyDistance);
    if (minimumLength != 0.0f)
        removeShortCurves(curves, minimumLength);
    if (handleSmoothing != 0.0f)
        for (auto& curve : curves)
            curve->smoothHandles(handleSmoothing);
}

// Appends the polyline as a stroke coloured at its middle point; clamped reads
// the nearest image pixel, otherwise a point outside reads transparent black.
void appendStroke(SxStrokeList& out, SxStrokePointList& line, const SxImageRgbaBytes& image, bool clamped)
{
    if (line.empty())
        return;
    // Halving and truncating stays inside a non-empty list: 1 point gives index 0, 4 points give
    // 2, and 5 points also give 2.
    const SxStrokePoint& middle = line[static_cast<size_t>(line.size() * 0.5)];
    int x = static_cast<int>(middle.x);
    int y = static_cast<int>(middle.y);
    if (clamped)
    {
        // The inner max keeps the bounds in order for an image of width 0, where std::clamp would
        // otherwise get 0..-1, which is undefined.
        x = std::clamp(x, 0, std::max(0, image.getWidth() - 1));
        y = std::clamp(y, 0, std::max(0, image.getHeight() - 1));
    }
    out.emplace_back(line, image.getPixel(x, y), 1.0f);
}

void appendSampledCurves(SxStrokeList& out, const CurveList& curves, const SxImageRgbaBytes& image, float steps)
{
    for (const auto& curve : curves)
    {
        SxStrokePointList line;
        curve->samplePoints(line, steps);
        appendStroke(out, line, image, false);
    }
}

void appendContourPieces(SxStrokeList& out, const CurveList& curves, const SxImageRgbaBytes& image)
{
    std::vector<SxStrokePointList> pieces;
    for (const auto& curve : curves)
        curve->splitIntoPolylines(pieces, 20.0f, 5.0f);
    for (auto& piece : pieces)
        appendStroke(out, piece, image, true);
}

// The grey of a local-contrast picture, inverted and through the contrast
// curve, traced: the edges as outlines.
void traceContrastEdges(CurveList& curves, const SxImageRgbaBytes& contrast)
{
    SxImageAlphaByte grey;
    buildContrastEdgeMask(grey, contrast);
    // In threshold mode the tracer ignores the high value, so 255 has no effect here.
    traceAlphaOutlines(curves, grey, 10, sxTraceThreshold, 255);
}

// Each piece followed by 1 to 10 copies whose anchors move by up to 2.5
// pixels (less where the anchors are closer than 30), all keyed by one
// running index.
CurveList jitterPieces(CurveList& pieces)
{
    CurveList result;
    int r = 0;
    for (auto& piece : pieces)
    {
        // The count is truncated: a draw of 0.37 gives 4.7, so 4 copies, and a draw of 0 still
        // gives 1.
        const int copies = static_cast<int>(randomFloatForPoint(r, 0) * 10.0f + 1.0f);
        ++r;
        std::vector<std::unique_ptr<SxBezierCurve>> made;
        for (int c = 0; c < copies; ++c)
        {
            auto copy = piece->clone();
            auto& points = copy->points;
            for (size_t k = 0; k < points.size(); ++k)
            {
                // The distance is measured to the previous anchor, which this loop has already
                // moved; the first anchor uses the next one instead. A lone anchor is compared
                // with itself, giving distance 0 and the smallest scale.
                const size_t from = k == 0 ? 0 : k - 1;
                const size_t to = k == 0 ? std::min<size_t>(1, points.size() - 1) : k;
                const float d = points[from].anchor.getDistanceFrom(points[to].anchor);
                // Anchors 15 apart get scale 0.5 and move by up to 1.25 on each axis. The floor of
                // 0.125, reached below 3.75, still allows about 0.31.
                const float scale = std::max(std::min(d / 30.0f, 1.0f), 0.125f);
                points[k].anchor.x += (randomFloatForPoint(r, 0) * 5.0f - 2.5f) * scale;
                points[k].anchor.y += (randomFloatForPoint(r + 1, 0) * 5.0f - 2.5f) * scale;
                // A piece with 3 anchors and 4 copies advances r by 1 + 24 in total, so adding or
                // dropping a piece changes the jitter of those after it.
                r += 2;
            }
            made.push_back(std::move(copy));
        }
        result.push_back(std::move(piece));
        for (auto& copy : made)
            result.push_back(std::move(copy));
    }
    return result;
}
} // namespace

void buildContrastEdgeMask(SxImageAlphaByte& mask, const SxImageRgbaBytes& contrast)
{
    mask.setFromRgbaAverage(contrast);
    mask.invert();
    mask.applyContrastCurve(&mask, 0.4f, 0.95f);
}

void traceSketchStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, float simplifyDistance,
                        float handleSmoothing, float minimumLength)
{
    CurveList curves;
    {
        SxImageAlphaByte mask;
        // Filling the mask from the image first gives it the image's size, which the contrast mask
        // needs of its destination.
        mask.setFromRgbaAverage(image);
        // The radius grows with the width: 0.0009765625 is 1/1024, so an image 2048 wide gets 48.
        computeLocalContrastMaskFromRgba(image, mask, image.getWidth() * 0.0009765625f * 24.0f, 0.95f, 0.05f);
        mask.applyContrastCurve(&mask, -0.25f, 0.95f);
        traceAlphaOutlines(curves, mask, 10, sxTraceThreshold, 255);
    }
    shapeCurves(curves, simplifyDistance, handleSmoothing, minimumLength);

    CurveList pieces;
    for (const auto& curve : curves)
        for (auto& piece : curve->splitByAnchorLength(200.0f))
            pieces.push_back(std::move(piece));
    curves.clear();

    CurveList jittered = jitterPieces(pieces);
    // Cutting and jittering can leave new short curves and move anchors while their handles stay,
    // so the length test and the smoothing run again.
    if (minimumLength != 0.0f)
        removeShortCurves(jittered, minimumLength);
    if (handleSmoothing != 0.0f)
        for (auto& curve : jittered)
            curve->smoothHandles(handleSmoothing);
    appendSampledCurves(out, jittered, image, 20.0f);
}

void traceEdgeStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, float edgeRadius, float simplifyDistance,
                      float handleSmoothing, float minimumLength)
{
    CurveList curves;
    SxImageRgbaBytes work(image);
    computeLocalContrastRgba(image, work, edgeRadius, 1.0f, 0.3625f);
    traceContrastEdges(curves, work);

    // The second layer starts from the image again because work now holds the first layer's
    // contrast picture.
    SxImageRgbaBytes negative(image);
    negative.invertColours();
    negative.boxBlur(&negative, 3.0f);
    negative.blendOverlay(&negative, &image, nullptr);
    computeLocalContrastRgba(negative, work, edgeRadius, 1.0f, 0.23625f);
    traceContrastEdges(curves, work);

    shapeCurves(curves, simplifyDistance, handleSmoothing, minimumLength);
    appendSampledCurves(out, curves, image, 5.0f);
}

void traceMaskContourStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, SxStrokeList& out,
                             float simplifyDistance, float handleSmoothing, float minimumLength)
{
    CurveList curves;
    traceAlphaOutlines(curves, mask, 5, sxTraceThreshold, 255);
    shapeCurves(curves, simplifyDistance, handleSmoothing, minimumLength);
    appendContourPieces(out, curves, image);
}

// A low of -1 equals sxTraceThreshold and selects the threshold mode with high ignored, so a band
// that starts at the bottom needs low = 0.
void traceMaskBandStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, int low, int high,
                          SxStrokeList& out)
{
    CurveList curves;
    traceAlphaOutlines(curves, mask, 5, low, high);
    appendContourPieces(out, curves, image);
}
