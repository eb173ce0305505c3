/*
 * Turns a picture into pencil strokes. A mask of edges or tones is searched from a grid of seeds
 * for straight segments that lie inside it. Segments that begin near the end of another and point
 * much the same way are joined into chains, and each chain is jittered, sampled as a curve and cut
 * into strokes coloured from the picture. The two functions at the end differ in how they make
 * their masks. Both gather the whole segment list before chaining, because the order of the list
 * decides which segments start a chain and which continue one.
 */
#include "filters/SxSegmentStrokes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "filters/SxBezierCurve.h"
#include "filters/SxLocalContrastMask.h"
#include "filters/SxOutlineStrokes.h"
#include "image/SxEdgeMasks.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
// The search needs a mask value above this, while isLineInsideMask also accepts the value itself:
// a pixel of exactly 100 never seeds or spreads a search but may lie under a segment.
constexpr int insideValue = 100;

// The segment finder's search state, kept across the seeds of one call.
struct SegmentSearch
{
    SegmentSearch(const SxImageAlphaByte& m, float minimumReach, float window, float gridStep, float neighbourStep)
        : mask(m), width(m.getWidth()), height(m.getHeight()), visited(width, height), drawn(width, height),
          reach(static_cast<int>(minimumReach * 0.7f)), limit(static_cast<int>(window * 0.7f)),
          step(std::max(static_cast<int>(gridStep), 1)), neighbour(static_cast<int>(neighbourStep))
    {
    }

    // Wipes only the box around the last search, so a seed costs what the search before it covered
    // and not the whole mask. It has to run before searchFrom resets the box.
    void clearLastSearch()
    {
        if (boxRight < boxLeft)
            return;
        for (int y = boxTop; y <= boxBottom; ++y)
            std::fill(visited.getRowPointer(y) + boxLeft, visited.getRowPointer(y) + boxRight + 1, 0);
    }

    // Pixels are marked when queued, not when taken out, so one reached from several sides enters
    // the queue once.
    void mark(int x, int y)
    {
        visited.setValue(x, y, 255);
        boxLeft = std::min(boxLeft, x);
        boxRight = std::max(boxRight, x);
        boxTop = std::min(boxTop, y);
        boxBottom = std::max(boxBottom, y);
        queue.push_back(y * width + x);
    }

    // Spreads breadth first from the seed over mask pixels and keeps the one farthest by dx + dy
    // that a straight line inside the mask can reach. It adds at most one segment, from the seed
    // to that pixel; on a tie the first found stays.
    void searchFrom(int sx, int sy, std::vector<SxSegment>& out)
    {
        clearLastSearch();
        boxLeft = boxRight = sx;
        boxTop = boxBottom = sy;
        queue.clear();
        mark(sx, sy);
        const SxStrokePoint seed(static_cast<float>(sx), static_cast<float>(sy));
        int bestIndex = -1;
        int bestDistance = 0;
        for (size_t head = 0; head < queue.size(); ++head)
        {
            const int px = queue[head] % width;
            const int py = queue[head] / width;
            const int dx = std::abs(px - sx);
            const int dy = std::abs(py - sy);
            // The queue runs in order of steps from the seed, so the first pixel beyond the window
            // comes after all those reached in fewer steps. The whole search ends here, which
            // bounds its cost on large filled areas.
            if (dx > limit || dy > limit)
                break;
            // The cheap distance tests come first, so the line is walked only for a pixel that
            // would beat the best so far.
            if ((dx > reach || dy > reach) && dx < limit && dy < limit && dx + dy > bestDistance
                && isLineInsideMask(seed, SxStrokePoint(static_cast<float>(px), static_cast<float>(py)), insideValue,
                                    mask))
            {
                bestIndex = queue[head];
                bestDistance = dx + dy;
            }
            const int neighbours[4][2] = {{px - neighbour, py}, {px, py - neighbour}, {px + neighbour, py},
                                          {px, py + neighbour}};
            for (const auto& n : neighbours)
                if (n[0] >= 0 && n[0] < width && n[1] >= 0 && n[1] < height && visited.getValue(n[0], n[1]) == 0
                    && mask.getValue(n[0], n[1]) > insideValue)
                    mark(n[0], n[1]);
        }
        if (bestIndex < 0)
            return;
        const SxStrokePoint best(static_cast<float>(bestIndex % width), static_cast<float>(bestIndex / width));
        out.emplace_back(seed, best);
        // findStrokeSegments skips seeds that fall on this line, so one stretch of mask does not
        // yield a segment at each grid point along it.
        drawn.drawLine(seed, best, 255);
    }

    const SxImageAlphaByte& mask;
    // width and height must stay declared before visited and drawn, which are sized from them:
    // members are initialised in order of declaration.
    const int width;
    const int height;
    SxImageAlphaByte visited;
    SxImageAlphaByte drawn;
    const int reach;
    const int limit;
    // At least 1, or the seed loops in findStrokeSegments would not advance.
    const int step;
    const int neighbour;
    std::vector<int> queue;
    int boxLeft = 0, boxRight = -1, boxTop = 0, boxBottom = -1;
};

float segmentDirection(const SxSegment& s) noexcept
{
    // The angle is measured from the +y axis: a segment along (0, 1) gives 0 and one along (1, 0)
    // gives pi / 2.
    return std::atan2(s.mPt2.x - s.mPt1.x, s.mPt2.y - s.mPt1.y);
}

// The segments' start points on a grid of cells wider than the chaining
// distance, so the segments that may continue a chain are found among the
// cells around its end. Each cell lists its segments in list order.
class SegmentStartIndex
{
public:
    explicit SegmentStartIndex(const std::vector<SxSegment>& segments)
    {
        // Adding in rising i keeps each cell's list sorted, which the lower_bound in findFirst
        // relies on.
        for (int i = 0; i < static_cast<int>(segments.size()); ++i)
            cells[keyOf(cellOf(segments[static_cast<size_t>(i)].mPt1.x), cellOf(segments[static_cast<size_t>(i)].mPt1.y))]
                .push_back(i);
    }

    // The first segment at position first or later that passes accepts, or -1.
    template <typename Accept>
    int findFirst(const SxStrokePoint& end, int first, Accept&& accept) const
    {
        // The nine cells around end reach at least 8 pixels to every side, more than the 5 pixels
        // at which segments chain. A longer chaining distance would need a larger cellSize.
        const long long cx = cellOf(end.x);
        const long long cy = cellOf(end.y);
        int found = INT_MAX;
        for (long long y = cy - 1; y <= cy + 1; ++y)
            for (long long x = cx - 1; x <= cx + 1; ++x)
            {
                const auto cell = cells.find(keyOf(x, y));
                if (cell == cells.end())
                    continue;
                // A cell's scan stops at the best position found so far, so the result is the
                // lowest accepted one over all nine cells, whatever order they are visited in.
                for (auto it = std::lower_bound(cell->second.begin(), cell->second.end(), first);
                     it != cell->second.end() && *it < found; ++it)
                    if (accept(*it))
                    {
                        found = *it;
                        break;
                    }
            }
        return found == INT_MAX ? -1 : found;
    }

private:
    static constexpr float cellSize = 8.0f;
    static long long cellOf(float v) noexcept
    {
        // floor, not a plain cast, keeps cells equally wide below zero: -0.5 falls in cell -1
        // instead of sharing cell 0 with 0.5.
        return static_cast<long long>(std::floor(static_cast<double>(v) / cellSize));
    }
    static long long keyOf(long long x, long long y) noexcept { return x * 0x100000000LL + y; }

    std::unordered_map<long long, std::vector<int>> cells;
};

SxStrokePoint penFree(const SxStrokePoint& p) noexcept
{
    return {p.x, p.y};
}

void appendPencilStroke(SxStrokeList& out, SxStrokePointList& line, SxRgbaPixel colour, float pencilSize)
{
    SxStroke& stroke = out.emplace_back(line, colour, 1.0f);
    stroke.setDiameter(pencilSize);
    stroke.setSoftness(1.0f);
}

SxRgbaPixel colourAt(const SxImageRgbaBytes& image, const SxStrokePoint& p)
{
    return image.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

} // namespace

// Walks the line pixel by pixel in integers, both ends included, and fails at the first pixel
// outside the mask or below threshold. From (0, 0) to (4, 2) it tests (0, 0), (1, 0), (2, 1), (3,
// 1) and (4, 2). Equal ends test a single pixel.
bool isLineInsideMask(const SxStrokePoint& from, const SxStrokePoint& to, int threshold, const SxImageAlphaByte& mask)
{
    int x = static_cast<int>(from.x);
    int y = static_cast<int>(from.y);
    const int x1 = static_cast<int>(to.x);
    const int y1 = static_cast<int>(to.y);
    const int dx = std::abs(x1 - x);
    const int dy = std::abs(y1 - y);
    const int sx = x1 >= x ? 1 : -1;
    const int sy = y1 >= y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    int error = 2 * minor - major;
    for (int i = 0; i <= major; ++i)
    {
        if (x < 0 || y < 0 || x >= mask.getWidth() || y >= mask.getHeight() || mask.getValue(x, y) < threshold)
            return false;
        if (error > 0)
        {
            if (xMajor)
                y += sy;
            else
                x += sx;
            error -= 2 * major;
        }
        error += 2 * minor;
        if (xMajor)
            x += sx;
        else
            y += sy;
    }
    return true;
}

// Appends to out without clearing it, so calls for several masks can share a list. The record of
// drawn segments lasts for one call, so segments from different masks may overlap.
void findStrokeSegments(const SxImageAlphaByte& mask, std::vector<SxSegment>& out, float minimumReach, float window,
                        float gridStep, float neighbourStep)
{
    if (mask.getWidth() <= 0 || mask.getHeight() <= 0)
        return;
    SegmentSearch search(mask, minimumReach, window, gridStep, neighbourStep);
    for (int x = 0; x < search.width; x += search.step)
        for (int y = 0; y < search.height; y += search.step)
            if (mask.getValue(x, y) > insideValue && search.drawn.getValue(x, y) == 0)
                search.searchFrom(x, y, out);
}

// The count cancels out, leaving about 1000 / density / 1.5. For 200 segments at density 100 the
// share is 20, q is 10 and the stride 10 / 1.5, cut to 6. The result is never below 1, which the
// loop in chainSegmentStrokes needs to advance.
int segmentChainStride(int segmentCount, int density) noexcept
{
    const float share = static_cast<float>(density) * 0.01f * static_cast<float>(segmentCount) * 0.1f;
    if (!(share > 0.0f))
        return 1;
    const double q = static_cast<double>(segmentCount) / static_cast<double>(share);
    const int s1 = q >= INT_MAX ? INT_MAX : std::max(static_cast<int>(q), 1);
    return std::max(static_cast<int>(s1 / 1.5), 1);
}

void chainSegmentStrokes(const std::vector<SxSegment>& segments, const SxImageRgbaBytes& image, SxStrokeList& out,
                         int density, int seed, float pencilSize)
{
    const int n = static_cast<int>(segments.size());
    if (n == 0)
        return;
    const int stride = segmentChainStride(n, density);
    std::vector<float> directions(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
        directions[i] = segmentDirection(segments[i]);
    const SegmentStartIndex index(segments);
    // Runs on across all chains so that each anchor draws its own pair of random numbers; an extra
    // draw would change the jitter of everything after it.
    int r = 0;

    for (int m = 0; m < n; m += stride)
    {
        const SxSegment& start = segments[static_cast<size_t>(m)];
        SxBezierCurve chain;
        const auto addAnchor = [&chain](const SxStrokePoint& p) { chain.points.push_back({p, {}, {}}); };
        addAnchor(start.mPt1);
        addAnchor(start.mPt2);
        SxStrokePoint end = start.mPt2;
        float direction = directions[static_cast<size_t>(m)];
        bool chained = false;
        // A sweep only moves forward through the list, so the second one picks up segments listed
        // earlier that continue the new end. Segments are not marked as used: one may serve
        // several chains.
        for (int sweep = 0; sweep < 2; ++sweep)
        {
            // Reads end and direction by reference, so each test is against the segment joined
            // last. The 8.75 tests are quick rejections; the 5 pixel distance decides, along with
            // a turn of less than 0.875 radians, about 50 degrees.
            const auto continues = [&](int j)
            {
                const SxSegment& s = segments[static_cast<size_t>(j)];
                const float dx = s.mPt1.x - end.x;
                const float dy = s.mPt1.y - end.y;
                return std::abs(dx) <= 8.75f && std::abs(dy) <= 8.75f && std::hypot(dx, dy) <= 5.0f
                       && std::abs(directions[static_cast<size_t>(j)] - direction) < 0.875f;
            };
            for (int j = index.findFirst(end, 0, continues); j >= 0; j = index.findFirst(end, j + 1, continues))
            {
                const SxSegment& s = segments[static_cast<size_t>(j)];
                addAnchor(s.mPt2);
                end = s.mPt2;
                direction = directions[static_cast<size_t>(j)];
                chained = true;
            }
        }

        if (!chained)
        {
            // A segment that found no continuation becomes a plain two-point stroke without
            // jitter, or is dropped when 10 pixels or shorter.
            if (start.mPt1.getDistanceFrom(start.mPt2) > 10.0f)
            {
                SxStrokePointList line{penFree(start.mPt1), penFree(start.mPt2)};
                appendPencilStroke(out, line, colourAt(image, start.mPt2), pencilSize);
            }
            continue;
        }

        for (auto& point : chain.points)
        {
            SxStrokePoint& a = point.anchor;
            const float y = a.y - 2.5f + randomFloatForPoint(r, seed) * 5.0f;
            const float x = a.x - 2.5f + randomFloatForPoint(r + 1, seed) * 5.0f;
            a = SxStrokePoint(x, y);
            r += 2;
        }
        SxStrokePointList samples;
        chain.sampleThroughAnchors(samples, 5.0f);
        const int c = static_cast<int>(samples.size());
        const float partLength = static_cast<float>(c) / 5.0f;
        for (int i = 0; i < 5; ++i)
        {
            SxStrokePointList line;
            // Neighbouring parts share their boundary sample, so the strokes join without a gap.
            // With 12 samples partLength is 2.4 and the parts cover 0-2, 2-4, 4-7, 7-9 and 9-11; k
            // < c stops the last one at the end.
            for (int k = static_cast<int>(static_cast<float>(i) * partLength);
                 k < c && static_cast<float>(k) <= static_cast<float>(i + 1) * partLength; ++k)
                line.push_back(samples[static_cast<size_t>(k)]);
            if (line.empty())
                continue;
            // Each part takes the colour under its own middle sample, so the colour can change
            // along a chain.
            const SxRgbaPixel colour = colourAt(image, line[static_cast<size_t>(line.size() * 0.5)]);
            appendPencilStroke(out, line, colour, pencilSize);
        }
    }
}

void chainEdgeSegmentStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, int density, int seed,
                             float edgeRadius, float pencilSize)
{
    std::vector<SxSegment> segments;
    {
        SxImageRgbaBytes work(image);
        computeLocalContrastRgba(image, work, edgeRadius, 1.0f, 0.3625f);
        SxImageAlphaByte edges;
        buildContrastEdgeMask(edges, work);
        // These settings give a reach of 3 and a limit of 35: a segment spans more than 3 pixels
        // in x or y and fewer than 35 in both, with seeds 4 pixels apart.
        findStrokeSegments(edges, segments, 5.0f, 50.0f, 4.0f, 1.0f);

        // The second pass searches a mask made from a blurred negative overlaid with the picture.
        // Its segments join the same list, so a chain can pass between the two masks.
        SxImageRgbaBytes negative(image);
        negative.invertColours();
        negative.boxBlur(&negative, 6.0f);
        negative.blendOverlay(&negative, &image, nullptr);
        negative.blendOverlay(&negative, &negative, nullptr);
        computeLocalContrastRgba(negative, work, edgeRadius, 1.0f, 0.3625f);
        buildContrastEdgeMask(edges, work);
        findStrokeSegments(edges, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    }
    chainSegmentStrokes(segments, image, out, density, seed, pencilSize);
}

void chainToneSegmentStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, int density, int seed,
                             float pencilSize, float detail)
{
    std::vector<SxSegment> segments;
    {
        SxImageAlphaByte grey;
        grey.setFromRgbaAverage(image);
        SxImageAlphaByte tone;
        tone.setFromRgbaAverage(image);
        // Relative to a longer side of 1400 pixels: a 2800 x 2000 picture gives 2.
        const float scale = static_cast<float>(std::max(image.getWidth(), image.getHeight())) / 1400.0f;
        stylizeAlphaMask(&grey, &tone, 0.75f, detail, 0.0f, true, scale);
        findStrokeSegments(tone, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    }
    chainSegmentStrokes(segments, image, out, density, seed, pencilSize);
}
