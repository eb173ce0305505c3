#include "image/SxToneCurve.h"

#include <algorithm>
#include <cmath>

#include "image/SxPixelMath.h"

namespace
{
// One level step of the curve readers: 1/255 in single precision.
constexpr float toneCurveLevelStep = 0.003921569f;

// Adds (0, first y) and (1, last y) where the list does not reach the ends.
void addToneCurveEnds(std::vector<SxStrokePoint>& points)
{
    if (points.front().x != 0.0f)
        points.insert(points.begin(), SxStrokePoint(0.0f, points.front().y));
    if (points.back().x != 1.0f)
        points.push_back(SxStrokePoint(1.0f, points.back().y));
}

// The curve through points at x, read at the first level step from the start
// of its interval that is not below x; fallback when no interval holds x.
// upperEndIncluded chooses x_i <= x <= x_(i+1) over x_i <= x < x_(i+1).
float readToneCurveSpline(float x, const std::vector<SxStrokePoint>& points, bool upperEndIncluded, float fallback)
{
    const std::vector<float> second = buildSplineTable(points);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const SxStrokePoint& p = points[i];
        const SxStrokePoint& q = points[i + 1];
        if (!(p.x <= x && (upperEndIncluded ? x <= q.x : x < q.x)))
            continue;
        float g = p.x;
        while (g < x && g <= q.x && g + toneCurveLevelStep != g)
            g += toneCurveLevelStep;
        if (g > q.x)
            return std::clamp(q.y, 0.0f, 1.0f);
        const float h = q.x - p.x;
        const float t = (g - p.x) / h;
        const float a = 1.0f - t;
        const float y = a * p.y + t * q.y +
                        ((a * a * a - a) * second[i] + (t * t * t - t) * second[i + 1]) * (h * h) / 6.0f;
        return std::clamp(y, 0.0f, 1.0f);
    }
    return fallback;
}
} // namespace

std::vector<float> buildSplineTable(const std::vector<SxStrokePoint>& points)
{
    const std::size_t n = points.size();
    if (n < 2)
        return {};
    std::vector<float> a(n, 0.0f), b(n, 1.0f), c(n, 0.0f), r(n, 0.0f);
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const SxStrokePoint& prev = points[i - 1];
        const SxStrokePoint& cur = points[i];
        const SxStrokePoint& next = points[i + 1];
        a[i] = (cur.x - prev.x) / 6.0f;
        b[i] = (next.x - prev.x) / 3.0f;
        c[i] = (next.x - cur.x) / 6.0f;
        r[i] = (next.y - cur.y) / (next.x - cur.x) - (cur.y - prev.y) / (cur.x - prev.x);
    }
    for (std::size_t i = 1; i < n; ++i)
    {
        const float m = a[i] / b[i - 1];
        b[i] -= m * c[i - 1];
        a[i] = 0.0f;
        r[i] -= m * r[i - 1];
    }
    for (std::size_t i = n - 1; i-- > 0;)
    {
        const float m = c[i] / b[i + 1];
        b[i] -= m * a[i + 1];
        c[i] = 0.0f;
        r[i] -= m * r[i + 1];
    }
    std::vector<float> result(n);
    for (std::size_t i = 0; i < n; ++i)
        result[i] = r[i] / b[i];
    return result;
}

float evaluateToneCurve(float x, std::vector<SxStrokePoint>& points)
{
    if (points.empty())
        return x;
    addToneCurveEnds(points);
    return readToneCurveSpline(x, points, true, points.back().y);
}

float evaluateFourPointToneCurve(float x, const SxStrokePoint& p0, const SxStrokePoint& p1, const SxStrokePoint& p2,
                                 const SxStrokePoint& p3)
{
    std::vector<SxStrokePoint> points = {p0, p1, p2, p3};
    addToneCurveEnds(points);
    return readToneCurveSpline(x, points, false, p3.y);
}

std::vector<int> buildToneCurveTable(std::vector<SxStrokePoint>& points)
{
    std::vector<int> table(256);
    // Clamping can bring points onto one x, and a list need not rise: a point
    // not right of the one kept before it would divide the spline by zero.
    std::vector<SxStrokePoint> rising;
    for (SxStrokePoint p : points)
    {
        if (std::isnan(p.x))
            continue;
        p.x = std::clamp(p.x, 0.0f, 1.0f);
        if (rising.empty() || p.x > rising.back().x)
            rising.push_back(p);
    }
    points = std::move(rising);
    if (points.empty())
    {
        for (int j = 0; j < 256; ++j)
            table[(std::size_t) j] = j;
        return table;
    }
    addToneCurveEnds(points);
    for (int j = 0; j < 256; ++j)
        table[(std::size_t) j] =
            sxTruncClamped((double) (evaluateToneCurve((float) j / 255.0f, points) * 255.0f), 0, 255);
    return table;
}
