/*
 * Fills closed polygons into an alpha image and tests convex polygons for overlap. The fill groups
 * the outline's edges by starting row, then walks down the rows with a list of active edges
 * ordered from left to right. On each row it drops the edges that end, steps the others, inserts
 * the new ones and fills between successive pairs. The overlap test is independent of this and
 * leaves both polygons unchanged.
 */
#include "foundation/SxPolygon.h"

#include <algorithm>
#include <limits>
#include <list>
#include <map>
#include <vector>

#include "image/SxImageAlphaByte.h"

namespace
{
// A non-horizontal edge, oriented downwards, stepped one row at a time with
// an integer error term.
struct Edge
{
    long long yMax;
    long long x;
    long long dx;
    long long dy; // > 0
    long long err;
};

// The limit of 1e9 keeps the cast defined and lets the difference of two results, at most 2e9,
// still fit an int.
int truncated(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, v)));
}

// Moves x by the whole part of the slope and collects the doubled remainder in err; past half a
// pixel, x takes one more step. With dx 2 and dy 3, x moves by 1, 0 and 1: err reaches 4 and drops
// to -2, then is 2, then reaches 6 and drops to 0.
void advance(Edge& e)
{
    const long long q = e.dx / e.dy;
    e.x += q;
    e.err += 2 * e.dx - 2 * e.dy * q;
    if (e.err > e.dy || e.err < -e.dy)
    {
        if (e.dx > 0)
        {
            e.x += 1;
            e.err -= 2 * e.dy;
        }
        else
        {
            e.x -= 1;
            e.err += 2 * e.dy;
        }
    }
}
} // namespace

void fillPolygon(SxStrokePointList& polygon, SxImageAlphaByte& target, int value)
{
    if (polygon.empty())
        return;
    if (polygon.back().x != polygon.front().x || polygon.back().y != polygon.front().y)
        polygon.push_back(polygon.front());

    const size_t count = polygon.size();
    int minY = truncated(polygon.front().y);
    int maxY = minY;
    for (const auto& p : polygon)
    {
        minY = std::min(minY, truncated(p.y));
        maxY = std::max(maxY, truncated(p.y));
    }

    // Edges wait in a list per starting row, newest first.
    std::map<int, std::vector<Edge>> edgeTable;
    for (size_t i = 0; i < count; ++i)
    {
        int x0 = truncated(polygon[i].x), y0 = truncated(polygon[i].y);
        int x1 = truncated(polygon[(i + 1) % count].x), y1 = truncated(polygon[(i + 1) % count].y);
        if (y0 == y1)
            continue;
        if (y0 > y1)
        {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        edgeTable[y0].push_back(Edge{y1, x0, x1 - x0, y1 - y0, 0});
    }

    const int width = target.getWidth();
    const int height = target.getHeight();
    const auto byte = static_cast<std::uint8_t>(value);
    // Rows below the image set nothing and nothing after them matters.
    const int lastRow = std::min(maxY, height - 1);

    std::list<Edge> active;
    for (int y = minY; y <= lastRow; ++y)
    {
        for (auto it = active.begin(); it != active.end();)
        {
            // An edge leaves on its last row before new ones enter, so a vertex joining two
            // downward edges counts once and the pairing below stays even.
            if (it->yMax == y)
            {
                it = active.erase(it);
                continue;
            }
            if (it->dx != 0)
                advance(*it);
            ++it;
        }

        const auto waiting = edgeTable.find(y);
        if (waiting != edgeTable.end())
        {
            for (auto e = waiting->second.rbegin(); e != waiting->second.rend(); ++e)
            {
                auto place = active.begin();
                // Edges starting at one x are ordered by slope, through cross products instead of
                // a division; this works because dy is positive.
                while (place != active.end()
                       && !(place->x > e->x
                            || (place->x == e->x
                                && place->dx * e->dy >= place->dy * e->dx)))
                    ++place;
                active.insert(place, *e);
            }
        }

        // Rows above the image are still stepped, because each crossing is derived from the row
        // before.
        if (y < 0)
            continue;
        std::uint8_t* row = target.getRowPointer(y);
        for (auto left = active.begin(); left != active.end();)
        {
            auto right = std::next(left);
            if (right == active.end())
                break;
            // Crossings at 3 and 7 fill 4, 5 and 6; crossings at 3 and 4 fill nothing.
            const long long from = std::max(left->x + 1, 0LL);
            const long long to = std::min(right->x - 1, static_cast<long long>(width) - 1);
            for (long long x = from; x <= to; ++x)
                row[x] = byte;
            left = std::next(right);
        }
    }
}

bool convexPolygonsOverlap(const SxStrokePointList& a, const SxStrokePointList& b)
{
    const auto project = [](const SxStrokePointList& polygon, double axisDy, double axisDx, double& lo,
                            double& hi) {
        lo = std::numeric_limits<double>::max();
        hi = -std::numeric_limits<double>::max();
        for (const auto& p : polygon)
        {
            // Position along the edge's normal. A zero-length edge, such as a repeated closing
            // vertex gives, projects every point to 0 and so separates nothing.
            const double v = p.x * axisDy - p.y * axisDx;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };

    for (const SxStrokePointList* polygon : {&a, &b})
    {
        const size_t count = polygon->size();
        for (size_t j = 0; j < count; ++j)
        {
            const SxStrokePoint& p = (*polygon)[j];
            const SxStrokePoint& q = (*polygon)[(j + 1) % count];
            const double dx = static_cast<double>(q.x) - p.x;
            const double dy = static_cast<double>(q.y) - p.y;
            double minA, maxA, minB, maxB;
            project(a, dy, dx, minA, maxA);
            project(b, dy, dx, minB, maxB);
            // The comparison is strict, so ranges 0 to 4 and 4 to 8, which share an end, do not
            // separate.
            if (minB > maxA || minA > maxB)
                return false;
        }
    }
    return true;
}
