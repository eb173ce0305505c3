/*
 * Edits stroke point lists and draws them into images. The editing functions change the list in
 * place, except that subdividing and resampling return a new one; resamplePointList also thins the
 * list it is given. Resampling and both drawing functions go through thinPointList first, so
 * points lying close together are gone before segments are laid out. Subdividing and resampling
 * build their new points from x and y alone, without carrying over pressure, orientation or tilt.
 */
#include "foundation/SxPointList.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
void copyPenFields(SxStrokePoint& to, const SxStrokePoint& from)
{
    to.pressure = from.pressure;
    to.orientation = from.orientation;
    to.tiltX = from.tiltX;
    to.tiltY = from.tiltY;
}
} // namespace

void rescalePointList(SxStrokePointList& list, const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode)
{
    for (auto& p : list)
        p.rescale(newSize, oldSize, mode);
}

void smoothPointList(SxStrokePointList& list, float amount)
{
    // With fewer than three points there is no inner point to move; the two ends stay where they
    // are.
    if (list.size() < 3)
        return;
    const float keep = static_cast<float>(1.0 - static_cast<double>(amount));
    for (size_t i = 1; i + 1 < list.size(); ++i)
    {
        // prev has already been smoothed in this pass, so the effect runs forward along the list.
        // With amount 0.5, x values of 0, 10, 0 turn the middle one into 0 * 0.5 + 0.5 * 10 = 5.
        const SxStrokePoint& prev = list[i - 1];
        const SxStrokePoint& next = list[i + 1];
        SxStrokePoint& p = list[i];
        p.x = (prev.x + next.x) * 0.5f * amount + keep * p.x;
        p.y = (prev.y + next.y) * 0.5f * amount + keep * p.y;
        copyPenFields(p, prev);
    }
}

void translatePointList(SxStrokePointList& list, const SxStrokePoint& offset)
{
    for (auto& p : list)
    {
        p.x += offset.x;
        p.y += offset.y;
    }
}

void thinPointList(SxStrokePointList& list, float spacing)
{
    if (list.empty())
        return;
    SxStrokePointList kept;
    kept.push_back(list.front());
    // Distance is measured from the last point kept, not from the neighbour, and the final point
    // is kept at any distance. With spacing 3, points at 0, 1, 2, 3, 4 leave 0, 3, 4.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].getDistanceFrom(kept.back()) >= spacing || i + 1 == list.size())
            kept.push_back(list[i]);
    list.swap(kept);
}

SxStrokePointList subdividePointList(const SxStrokePointList& list, int n)
{
    if (static_cast<float>(n) <= 1.0f)
        return list;
    SxStrokePointList result;
    const float step = 1.0f / static_cast<float>(n);
    for (size_t i = 1; i < list.size(); ++i)
    {
        const SxStrokePoint& a = list[i - 1];
        const SxStrokePoint& b = list[i];
        for (int k = 0; k < n; ++k)
        {
            // t ends at about 1, so a segment adds its end point but not its start: from 0 to 10
            // with n = 2 it adds 5 and 10. A point shared by two segments thus appears once.
            const float t = step * static_cast<float>(k + 1);
            result.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
    }
    return result;
}

SxStrokePointList resamplePointList(SxStrokePointList& list, float spacing)
{
    // Written as a negation so that NaN is caught too; spacing is a divisor below.
    if (!(spacing > 0.0f))
        return list;
    thinPointList(list, spacing);
    SxStrokePointList result;
    if (list.empty())
        return result;

    result.push_back(list.front());
    SxStrokePoint cursor = list.front();
    for (size_t i = 1; i < list.size(); ++i)
    {
        const float dx = list[i].x - cursor.x;
        const float dy = list[i].y - cursor.y;
        // The number of spacings from the cursor to the next point, at least 1 so that the
        // division below is never by zero. A length of 10 with spacing 3 gives 3.33 and adds
        // points at 3, 6 and 9; the cursor stays at 9, and the remaining 1 counts towards the next
        // segment.
        const float m = std::max(std::abs(std::sqrt(dx * dx + dy * dy)) / spacing, 1.0f);
        const float stepX = dx / m;
        const float stepY = dy / m;
        const SxStrokePoint start = cursor;
        for (int k = 1; static_cast<float>(k - 1) < m - 1.0f; ++k)
        {
            result.emplace_back(start.x + stepX * static_cast<float>(k), start.y + stepY * static_cast<float>(k));
            cursor = result.back();
        }
    }
    // The loop stops short of the last point, so it is added here.
    result.push_back(list.back());
    return result;
}

void splinePointList(SxStrokePointList& list)
{
    if (list.size() < 3)
        return;
    SxStrokePointList result;
    const SxStrokePoint& first = list.front();
    result.push_back(first);
    const size_t count = list.size();
    for (size_t i = 1; i + 1 < count; ++i)
    {
        const SxStrokePoint& p0 = list[i - 1];
        const SxStrokePoint& p1 = list[i];
        const SxStrokePoint& p2 = list[i + 1];
        // The last segment has no point after it, so the list's first point serves as the fourth.
        const SxStrokePoint& p3 = i + 2 < count ? list[i + 2] : list[0];
        int steps = 0;
        // Adding 0.05f repeatedly is inexact, so the step count fixes the limit at 20 samples per
        // segment. Four points give 1 + 2 * 20 = 41.
        for (float t = 0.0f; t < 1.0f && steps < 20; t += 0.05f, ++steps)
        {
            // Copied from the first point for its pen fields; only x and y are replaced.
            SxStrokePoint p = first;
            p.x = interpolateCubic(t, p0.x, p1.x, p2.x, p3.x);
            p.y = interpolateCubic(t, p0.y, p1.y, p2.y, p3.y);
            result.push_back(p);
        }
    }
    list.swap(result);
}

void simplifyPointList(SxStrokePointList& list)
{
    for (size_t i = 1; i + 1 < list.size(); ++i)
    {
        const SxStrokePoint prev = list[i - 1];
        const SxStrokePoint cur = list[i];
        const SxStrokePoint next = list[i + 1];
        // The dot product of the steps into and out of the point. Steps (5, 0) and (0, 5) give 0,
        // so that corner is removed; two steps of (5, 0) give 25 and the point stays.
        const float turn = (next.x - cur.x) * (cur.x - prev.x) + (next.y - cur.y) * (cur.y - prev.y);
        if (turn < 0.1f)
        {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // Smooth the points around the removed one, one after the other.
            const long count = static_cast<long>(list.size());
            // The range is held to inner points, so j - 1 and j + 1 exist and the ends never move.
            // Signed arithmetic keeps i - 3 from wrapping for small i. With i = 5 and 20 points
            // left it covers 2 to 8.
            const long from = std::max(static_cast<long>(i) - 3, 1L);
            const long to = std::min(static_cast<long>(i) + 3, count - 2);
            for (long j = from; j <= to; ++j)
            {
                SxStrokePoint& p = list[static_cast<size_t>(j)];
                const SxStrokePoint& before = list[static_cast<size_t>(j - 1)];
                const SxStrokePoint& after = list[static_cast<size_t>(j + 1)];
                p.x = (before.x + after.x) * 0.5f;
                p.y = (before.y + after.y) * 0.5f;
                copyPenFields(p, before);
            }
        }
        else if (prev.getDistanceFrom(cur) < 4.0f)
        {
            // The following point slides into index i and the loop goes on to i + 1, so it is not
            // tested as the middle point in this pass.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void drawPointListRgba(const SxStrokePointList& list, SxImageRgbaBytes& image)
{
    // Thinning works on a copy, so the caller's list keeps its points.
    SxStrokePointList thinned = list;
    thinPointList(thinned, 1.0f);
    const SxRgbaPixel white{255, 255, 255, 255};
    for (size_t i = 2; i < thinned.size(); ++i)
        image.drawLine(thinned[i - 1], thinned[i], white);
}

void drawPointListAlpha(const SxStrokePointList& list, SxImageAlphaByte& image)
{
    SxStrokePointList thinned = list;
    thinPointList(thinned, 1.0f);
    for (size_t i = 2; i < thinned.size(); ++i)
        image.drawLine(thinned[i - 1], thinned[i], 255);
}
