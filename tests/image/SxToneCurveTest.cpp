#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/SxToneCurve.h"

namespace
{
std::vector<SxStrokePoint> curvePoints(std::initializer_list<std::pair<float, float>> xy)
{
    std::vector<SxStrokePoint> points;
    for (const auto& p : xy)
        points.push_back(SxStrokePoint(p.first, p.second));
    return points;
}
} // namespace

TEST(SxToneCurve, SplineSecondDerivatives)
{
    EXPECT_TRUE(buildSplineTable(curvePoints({{0.5f, 0.5f}})).empty());
    EXPECT_EQ(buildSplineTable(curvePoints({{0.0f, 0.2f}, {1.0f, 0.9f}})), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(buildSplineTable(curvePoints({{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}})),
              (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // A peak at the middle: (-1 / 0.5 - 1 / 0.5) / (1 / 3) = -12.
    const std::vector<float> peak = buildSplineTable(curvePoints({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}));
    ASSERT_EQ(peak.size(), 3u);
    EXPECT_FLOAT_EQ(peak[1], -12.0f);
    EXPECT_EQ(peak[0], 0.0f);
    EXPECT_EQ(peak[2], 0.0f);
}

TEST(SxToneCurve, EvaluateReadsAtLevelSteps)
{
    // A straight line read at the first step of 1/255 not below x.
    std::vector<SxStrokePoint> line = curvePoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const float half = evaluateToneCurve(0.5f, line);
    EXPECT_GE(half, 0.5f);
    EXPECT_NEAR(half, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(evaluateToneCurve(0.0f, line), 0.0f);
    EXPECT_NEAR(evaluateToneCurve(1.0f, line), 1.0f, 1e-5f);
    EXPECT_EQ(line.size(), 2u);

    // One point grows to three and reads flat.
    std::vector<SxStrokePoint> single = curvePoints({{0.5f, 0.3f}});
    for (float x : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f})
        EXPECT_FLOAT_EQ(evaluateToneCurve(x, single), 0.3f) << x;
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0].x, 0.0f);
    EXPECT_EQ(single[0].y, 0.3f);
    EXPECT_EQ(single[0].pressure, 1.0f);
    EXPECT_EQ(single[2].x, 1.0f);

    // Outside every interval: the last y as it is; inside: clamped to 0..1.
    std::vector<SxStrokePoint> steep = curvePoints({{0.0f, 0.2f}, {1.0f, 1.5f}});
    EXPECT_EQ(evaluateToneCurve(-0.1f, steep), 1.5f);
    EXPECT_EQ(evaluateToneCurve(0.99f, steep), 1.0f);

    std::vector<SxStrokePoint> none;
    EXPECT_EQ(evaluateToneCurve(0.4f, none), 0.4f);
}

// The four-point form leaves the upper end of each interval out: at the
// added end x = 1 it falls back to p3's y unclamped, where the list form reads
// the spline clamped.
TEST(SxToneCurve, FourPointFormExcludesUpperEnds)
{
    const SxStrokePoint p0(0.0f, 0.0f), p1(0.3f, 0.3f), p2(0.6f, 0.6f), p3(0.9f, 1.2f);
    EXPECT_EQ(evaluateFourPointToneCurve(1.0f, p0, p1, p2, p3), 1.2f);
    std::vector<SxStrokePoint> list = {p0, p1, p2, p3};
    EXPECT_EQ(evaluateToneCurve(1.0f, list), 1.0f);
    EXPECT_EQ(list.size(), 5u);

    // On the straight part, as the list form.
    std::vector<SxStrokePoint> straight = {p0, p1, p2, SxStrokePoint(1.0f, 1.0f)};
    for (float x : {0.0f, 0.1f, 0.45f, 0.8f})
        EXPECT_FLOAT_EQ(evaluateFourPointToneCurve(x, p0, p1, p2, SxStrokePoint(1.0f, 1.0f)),
                        evaluateToneCurve(x, straight))
            << x;
    EXPECT_EQ(evaluateFourPointToneCurve(-0.5f, p0, p1, p2, p3), 1.2f);
}

TEST(SxToneCurve, TablesFromControlPoints)
{
    std::vector<SxStrokePoint> flat = curvePoints({{0.5f, 0.5f}});
    EXPECT_EQ(buildToneCurveTable(flat), std::vector<int>(256, 127));
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[0].x, 0.0f);
    EXPECT_EQ(flat[2].x, 1.0f);

    std::vector<int> identity(256);
    for (int j = 0; j < 256; ++j)
        identity[(std::size_t) j] = j;
    std::vector<SxStrokePoint> empty;
    EXPECT_EQ(buildToneCurveTable(empty), identity);

    std::vector<SxStrokePoint> line = curvePoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const std::vector<int> straight = buildToneCurveTable(line);
    for (int j = 0; j < 256; ++j)
        EXPECT_NEAR(straight[(std::size_t) j], j, 1) << j;

    // An S-curve rises steadily and stays in range.
    std::vector<SxStrokePoint> s = curvePoints({{0.0f, 0.0f}, {0.3f, 0.2f}, {0.7f, 0.8f}, {1.0f, 1.0f}});
    const std::vector<int> curve = buildToneCurveTable(s);
    for (int j = 1; j < 256; ++j)
        EXPECT_GE(curve[(std::size_t) j], curve[(std::size_t) j - 1]) << j;
    EXPECT_LT(curve[60], 60);
    EXPECT_GT(curve[195], 195);
}

// Points clamped onto one x, or not right of the point before them, are
// dropped: they would divide the spline by zero.
TEST(SxToneCurve, TablesDropPointsThatDoNotRise)
{
    struct Case
    {
        std::vector<SxStrokePoint> points;
        std::size_t keptAfterEnds;
        int first, middle, last;
    };
    const Case cases[] = {
        {curvePoints({{1.2f, 0.25f}, {1.5f, 0.9f}}), 2, 63, 63, 63},                  // both clamp to 1
        {curvePoints({{-1.0f, 0.0f}, {-0.5f, 1.0f}, {1.0f, 1.0f}}), 2, 0, 128, 255}, // both clamp to 0
        {curvePoints({{0.6f, 0.5f}, {0.4f, 0.9f}}), 3, 127, 127, 127},               // falling
        {curvePoints({{0.0f, 0.0f}, {0.5f, 0.5f}, {0.5f, 0.9f}, {1.0f, 1.0f}}), 3, 0, 128, 255},
        {curvePoints({{NAN, 0.3f}, {0.5f, 0.5f}}), 3, 127, 127, 127},
    };
    for (const Case& c : cases)
    {
        std::vector<SxStrokePoint> points = c.points;
        const std::vector<int> table = buildToneCurveTable(points);
        ASSERT_EQ(table.size(), 256u);
        EXPECT_EQ(points.size(), c.keptAfterEnds);
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_GT(points[i].x, points[i - 1].x);
        EXPECT_EQ(table[0], c.first);
        EXPECT_NEAR(table[128], c.middle, 1);
        EXPECT_EQ(table[255], c.last);
        for (int v : table)
        {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 255);
        }
    }
}
