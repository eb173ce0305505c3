/*
 * Packs a grey image into a one-bit bitmap, lets potrace trace it and converts the resulting paths
 * into Bezier curves or filled polygons. traceMaskPaths does the packing and tracing and owns all
 * potrace memory; the public functions differ only in the visitor they give it. A path lives only
 * until traceMaskPaths returns, so the visitors copy its points out. Visits happen after the whole
 * mask has been read, one at a time and in list order, which the filling depends on.
 */
#include "filters/SxOutlineTracing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <potracelib.h>

#include "foundation/SxPolygon.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Pixels held by one bitmap word; the size of potrace_word depends on the platform, so nothing
// here may assume 64.
constexpr int wordBits = static_cast<int>(sizeof(potrace_word) * 8);

SxStrokePoint pointOf(const potrace_dpoint_t& p) noexcept
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Traces the mask and hands every path to visit, in potrace's list order.
// Reports allocation and tracing failures on the standard error stream.
void traceMaskPaths(const SxImageAlphaByte& mask, int turdSize, int low, int high, bool offFrame,
                    const std::function<void(const potrace_path_t&)>& visit)
{
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    if (width <= 0 || height <= 0)
        return;

    potrace_bitmap_t bitmap{};
    bitmap.w = width;
    bitmap.h = height;
    // Rounds up to whole words per row: with 64-bit words, a width of 100 takes 2 words and a
    // width of 64 takes 1.
    bitmap.dy = (width + wordBits - 1) / wordBits;
    std::vector<potrace_word> words;
    try
    {
        // The words must start at zero because the packing only sets bits. The vector must also
        // keep its size until the trace is done, since bitmap.map points into it.
        words.assign(static_cast<size_t>(bitmap.dy) * static_cast<size_t>(height), 0);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    bitmap.map = words.data();

    const bool band = low != sxTraceThreshold;
    // Only band mode with offFrame skips the border; in threshold mode offFrame changes nothing.
    const int firstX = band && offFrame ? 1 : 0;
    const int endX = band && offFrame ? width - 1 : width;
    const int firstY = band && offFrame ? 1 : 0;
    const int endY = band && offFrame ? height - 1 : height;
    sxParallelPixelRows(std::max(firstY, 0), std::max(endY, 0), width,
                        [&](int rowBegin, int rowEnd)
                        {
                            for (int y = rowBegin; y < rowEnd; ++y)
                            {
                                const std::uint8_t* row = mask.getRowPointer(y);
                                // Each row has its own words, so workers on different rows never
                                // write to the same one. Image row y is stored as bitmap row y
                                // without a flip, which is why the traced coordinates come back
                                // with y pointing down.
                                potrace_word* line = bitmap.map + static_cast<std::ptrdiff_t>(y) * bitmap.dy;
                                for (int x = firstX; x < endX; ++x)
                                {
                                    const int v = row[x];
                                    const bool on = band ? (low <= v && v <= high) : v > 75;
                                    // The leftmost pixel is the highest bit of its word. With
                                    // 64-bit words, x = 0 sets bit 63 of word 0 and x = 65 sets
                                    // bit 62 of word 1.
                                    if (on)
                                        line[x / wordBits] |= potrace_word(1) << (wordBits - 1 - x % wordBits);
                                }
                            }
                        });

    potrace_param_t* params = potrace_param_default();
    if (params == nullptr)
    {
        std::fprintf(stderr, "Error allocating parameters: %s\n", std::strerror(errno));
        return;
    }
    params->turdsize = turdSize;
    params->alphamax = 1.0;
    potrace_state_t* state = potrace_trace(params, &bitmap);
    // The paths do not refer to the bitmap, so its memory is released before the visitors allocate
    // their curves.
    words.clear();
    words.shrink_to_fit();
    // potrace can also return a state for an incomplete trace; that state still has to be freed.
    if (state == nullptr || state->status != POTRACE_STATUS_OK)
    {
        std::fprintf(stderr, "Error tracing bitmap: %s\n", std::strerror(errno));
        if (state != nullptr)
            potrace_state_free(state);
        potrace_param_free(params);
        return;
    }
    for (const potrace_path_t* path = state->plist; path != nullptr; path = path->next)
        visit(*path);
    potrace_state_free(state);
    potrace_param_free(params);
}

// The closed curve that reproduces the path exactly: point k is the end of
// segment k, with segment k's second control point as handle1 and segment
// k + 1's first control point as handle2. A corner segment is two straight
// runs: its vertex becomes a point of its own, and the points on either side of
// it keep their handles on their anchors there.
void buildClosedCurve(const potrace_path_t& path, SxBezierCurve& curve)
{
    const potrace_curve_t& c = path.curve;
    // Callers pass the same curve for path after path, so the points of the previous one must go
    // first.
    curve.points.clear();
    curve.closed = true;
    curve.positivePath = path.sign == '+';
    const auto outgoingHandle = [&c](int i, const SxStrokePoint& anchor)
    {
        // The last segment wraps round to segment 0: with 4 segments, i = 3 looks at 0.
        const int next = (i + 1) % c.n;
        return c.tag[next] == POTRACE_CURVETO ? pointOf(c.c[next][0]) : anchor;
    };
    for (int i = 0; i < c.n; ++i)
    {
        const SxStrokePoint end = pointOf(c.c[i][2]);
        if (c.tag[i] == POTRACE_CORNER)
        {
            const SxStrokePoint vertex = pointOf(c.c[i][1]);
            // A corner adds two points and a curve segment one, so a path of 4 corners becomes 8
            // points. No start point is added, because it is the end of the last segment.
            curve.points.push_back({vertex, vertex, vertex});
            curve.points.push_back({end, end, outgoingHandle(i, end)});
        }
        else if (c.tag[i] == POTRACE_CURVETO)
            curve.points.push_back({end, pointOf(c.c[i][1]), outgoingHandle(i, end)});
    }
}
} // namespace

void traceAlphaOutlines(std::vector<std::unique_ptr<SxBezierCurve>>& out, const SxImageAlphaByte& mask,
                        int turdSize, int low, int high)
{
    traceMaskPaths(mask, turdSize, low, high, false,
                   [&out](const potrace_path_t& path)
                   {
                       const potrace_curve_t& c = path.curve;
                       auto curve = std::make_unique<SxBezierCurve>();
                       if (c.n > 0)
                       {
                           // A potrace path is cyclic, so the end of its last segment is where the
                           // first one starts. A path without segments would still give a curve,
                           // with no points.
                           const SxStrokePoint start = pointOf(c.c[c.n - 1][2]);
                           curve->points.push_back({start, start, start});
                       }
                       for (int i = 0; i < c.n; ++i)
                       {
                           const SxStrokePoint first = pointOf(c.c[i][0]);
                           const SxStrokePoint second = pointOf(c.c[i][1]);
                           const SxStrokePoint end = pointOf(c.c[i][2]);
                           if (c.tag[i] == POTRACE_CORNER)
                           {
                               curve->points.push_back({second, second, second});
                               curve->points.push_back({end, end, end});
                           }
                           else if (c.tag[i] == POTRACE_CURVETO)
                               curve->points.push_back({second, first, end});
                       }
                       curve->positivePath = path.sign == '+';
                       out.push_back(std::move(curve));
                   });
}

void traceAlphaOutlinesClosed(std::vector<SxBezierCurve>& out, const SxImageAlphaByte& mask, int turdSize,
                              int low, int high)
{
    // One curve serves as scratch space for all paths; push_back stores a copy of it.
    SxBezierCurve curve;
    traceMaskPaths(mask, turdSize, low, high, false,
                   [&](const potrace_path_t& path)
                   {
                       buildClosedCurve(path, curve);
                       out.push_back(curve);
                   });
}

void traceAndFill(const SxImageAlphaByte& source, SxImageAlphaByte& target, int turdSize, int low, int high,
                  float smoothing)
{
    if (target.getWidth() != source.getWidth() || target.getHeight() != source.getHeight())
        return;
    SxBezierCurve curve;
    SxStrokePointList polygon;
    // Source is fully packed into the bitmap before the first fill, so drawing into target cannot
    // disturb the trace.
    traceMaskPaths(source, turdSize, low, high, true,
                   [&](const potrace_path_t& path)
                   {
                       buildClosedCurve(path, curve);
                       // Anchors move first, so that the handles are smoothed against the final
                       // anchor positions.
                       curve.smoothAnchors(smoothing);
                       curve.smoothHandles(smoothing);
                       polygon.clear();
                       curve.samplePoints(polygon, 100.0f);
                       // Each fill overwrites what lies inside it, so an outline must come before
                       // the shapes it encloses: a ring's outer boundary writes 255, its hole 0,
                       // and an island in the hole 255 again. A hole also clears what target held
                       // there before.
                       fillPolygon(polygon, target, curve.positivePath ? 255 : 0);
                   });
}
