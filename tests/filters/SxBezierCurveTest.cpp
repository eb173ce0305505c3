/*
 * Checks a curve made of anchors with two handles each, from sampling to storage. Sampling is
 * tested first, since cutting into polylines works on the sampled points, while thinning and
 * splitting by anchor length look at the anchors alone. The expected values can be worked out by
 * hand because most curves lie on the x axis. The last tests send curves through a property set
 * and read back incomplete or absurd data, which must neither crash nor create more points than
 * the data allows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "filters/SxBezierCurve.h"
#include "foundation/SxPropertySet.h"

namespace
{
// A point whose handles lie on the anchor.
SxBezierPoint cornerPoint(float x, float y)
{
    // The order is anchor, handle1 (incoming), handle2 (outgoing); the braced points in the tests
    // below rely on it.
    return {SxStrokePoint(x, y), SxStrokePoint(x, y), SxStrokePoint(x, y)};
}

SxBezierCurve curveThroughXs(std::initializer_list<float> xs)
{
    SxBezierCurve curve;
    for (float x : xs)
        curve.points.push_back(cornerPoint(x, 0.0f));
    return curve;
}

std::vector<float> anchorXs(const SxBezierCurve& curve)
{
    std::vector<float> xs;
    for (const auto& p : curve.points)
        xs.push_back(p.anchor.x);
    return xs;
}
} // namespace

TEST(SxBezierCurve, SamplesEachSegmentFromStartToEnd)
{
    // A single point loops out along its outgoing handle and back.
    SxBezierCurve single;
    single.points.push_back({SxStrokePoint(5, 5), SxStrokePoint(0, 0), SxStrokePoint(25, 5)});
    SxStrokePointList samples;
    // Ten steps give eleven samples, because both ends are included.
    single.samplePoints(samples, 10.0f);
    ASSERT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples.front().x, 5.0f);
    EXPECT_NEAR(samples.back().x, 5.0f, 1e-4f);
    EXPECT_GT(samples[5].x, 10.0f);
    EXPECT_EQ(samples[3].pressure, 1.0f);
    std::vector<SxStrokePointList> polylines;
    // One point gives no polyline, although its sampled loop is far longer than the requested
    // length of 1.
    single.splitIntoPolylines(polylines, 1.0f, 10.0f);
    EXPECT_TRUE(polylines.empty());

    // A closed triangle: three segments of five samples, the last back on the
    // first anchor, so no closing copy is added.
    SxBezierCurve triangle;
    triangle.points = {cornerPoint(0, 0), cornerPoint(40, 0), cornerPoint(0, 40)};
    triangle.closed = true;
    samples.clear();
    triangle.samplePoints(samples, 4.0f);
    ASSERT_EQ(samples.size(), 15u);
    EXPECT_EQ(samples.back().x, 0.0f);
    EXPECT_EQ(samples.back().y, 0.0f);
    // Each segment writes both of its ends, so an inner anchor appears twice: sample 4 ends the
    // first segment and sample 5 starts the second, both at (40, 0).
    EXPECT_EQ(samples[5].x, 40.0f);

    // A list that already holds a point is closed against that point.
    samples.assign(1, SxStrokePoint(-7, -7));
    triangle.samplePoints(samples, 4.0f);
    // One point already held, 15 samples, and one closing copy of the held point, since the last
    // sample (0, 0) differs from (-7, -7).
    ASSERT_EQ(samples.size(), 17u);
    EXPECT_EQ(samples.back().x, -7.0f);

    // Through the anchors: s + 1 samples per span, passing every anchor.
    samples.clear();
    curveThroughXs({0, 10, 30}).sampleThroughAnchors(samples, 5.0f);
    // Five steps give six samples for each of the two spans. Sample 5 ends the first span at 10
    // and sample 11 ends the second at 30.
    ASSERT_EQ(samples.size(), 12u);
    EXPECT_EQ(samples[0].x, 0.0f);
    EXPECT_NEAR(samples[5].x, 10.0f, 1e-4f);
    EXPECT_NEAR(samples[11].x, 30.0f, 1e-4f);
}

TEST(SxBezierCurve, SamplesNothingForAStepCountThatIsNotPositiveAndFinite)
{
    SxBezierCurve curve = curveThroughXs({0, 10, 20});
    // NaN compares false with everything, so a plain s <= 0 test would let it through, and
    // infinity is positive; both need a check of their own.
    for (float s : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(s);
        SxStrokePointList samples;
        std::vector<SxStrokePointList> polylines;
        curve.samplePoints(samples, s);
        curve.sampleThroughAnchors(samples, s);
        curve.splitIntoPolylines(polylines, 1.0f, s);
        EXPECT_TRUE(samples.empty());
        EXPECT_TRUE(polylines.empty());
    }
}

TEST(SxBezierCurve, SplitsSampledLengthAndDropsTheTail)
{
    // A straight run of length 50 (handles at its thirds, so samples are 5 apart).
    SxBezierCurve line;
    line.points.push_back({SxStrokePoint(0, 0), SxStrokePoint(0, 0), SxStrokePoint(50.0f / 3, 0)});
    line.points.push_back({SxStrokePoint(50, 0), SxStrokePoint(100.0f / 3, 0), SxStrokePoint(50, 0)});
    std::vector<SxStrokePointList> polylines;
    // Samples lie at 0, 5, 10 and so on. A run is cut only when its length goes past 20, so the
    // first ends at 25 and not at 20. The second starts on that same point and ends at 50, leaving
    // no tail.
    line.splitIntoPolylines(polylines, 20.0f, 10.0f);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].size(), 6u); // 0 .. 25
    EXPECT_NEAR(polylines[0].back().x, 25.0f, 1e-3f);
    EXPECT_NEAR(polylines[1].front().x, 25.0f, 1e-3f);
    EXPECT_NEAR(polylines[1].back().x, 50.0f, 1e-3f);

    polylines.clear();
    // The whole line measures 50, which does not go past the limit of 50, so all of it is an
    // unfinished tail and is dropped.
    line.splitIntoPolylines(polylines, 50.0f, 10.0f);
    EXPECT_TRUE(polylines.empty());
}

TEST(SxBezierCurve, ThinsAndCutsAtAnchors)
{
    SxBezierCurve thinned = curveThroughXs({0, 4, 8, 12, 13});
    thinned.thinAnchors(10.0f);
    // 4 and 8 are closer than 10 to the kept anchor 0 and go; 12 is far enough and stays. 13 is
    // only 1 away from 12 but stays as the curve's end.
    EXPECT_EQ(anchorXs(thinned), (std::vector<float>{0, 12, 13}));

    const SxBezierCurve source = curveThroughXs({0, 3, 6, 9});
    // The length reaches 3, then 6, which passes 5, so the cut falls on anchor 6 and both pieces
    // hold it. Unlike the polylines, the short rest from 6 to 9 is kept, with its last anchor
    // repeated.
    const auto pieces = source.splitByAnchorLength(5.0f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(anchorXs(*pieces[0]), (std::vector<float>{0, 3, 6}));
    EXPECT_EQ(anchorXs(*pieces[1]), (std::vector<float>{6, 9, 9}));
    EXPECT_EQ(source.points.size(), 4u);

    // A cut on the very last anchor leaves no tail piece.
    EXPECT_EQ(curveThroughXs({0, 3, 6}).splitByAnchorLength(5.0f).size(), 1u);
    EXPECT_TRUE(curveThroughXs({4}).splitByAnchorLength(5.0f).empty());
}

TEST(SxBezierCurve, CentreIgnoresTheOuterHandlesOpenOrClosed)
{
    SxBezierCurve curve;
    curve.points.push_back({SxStrokePoint(0, 0), SxStrokePoint(-100, -100), SxStrokePoint(10, 20)});
    curve.points.push_back({SxStrokePoint(20, 0), SxStrokePoint(10, -20), SxStrokePoint(300, 300)});
    for (bool closed : {false, true})
    {
        curve.closed = closed;
        // Only the anchors (0, 0) and (20, 0) and the inner handles (10, 20) and (10, -20) count,
        // which balance at (10, 0). The outer handles at -100 and 300 would pull the result away,
        // and closing the curve must not bring them in.
        const SxStrokePoint centre = curve.getCentre();
        EXPECT_EQ(centre.x, 10.0f);
        EXPECT_EQ(centre.y, 0.0f);
    }
    EXPECT_TRUE(SxBezierCurve().getCentre().isZero());
}

TEST(SxBezierCurve, SmoothsHandlesAlongTheNeighboursAndLeavesCoincidingNeighboursAlone)
{
    SxBezierCurve curve;
    curve.points = {cornerPoint(0, 0), cornerPoint(10, 10), cornerPoint(20, 0)};
    curve.smoothHandles(1.0f);
    // The neighbours (0, 0) and (20, 0) give a horizontal tangent. Each is sqrt(10² + 10²), about
    // 14.14, from the middle anchor, and at strength 1 a handle reaches half of that: x is about
    // 2.93 and 17.07, with y still 10.
    const float half = std::sqrt(200.0f) * 0.5f;
    EXPECT_NEAR(curve.points[1].handle1.x, 10.0f - half, 1e-4f);
    EXPECT_NEAR(curve.points[1].handle1.y, 10.0f, 1e-4f);
    EXPECT_NEAR(curve.points[1].handle2.x, 10.0f + half, 1e-4f);
    EXPECT_EQ(curve.points[0].handle2.x, 0.0f); // the end points keep theirs

    // Out and back along the same line: no tangent direction exists.
    SxBezierCurve spike;
    spike.points = {cornerPoint(0, 0), {SxStrokePoint(10, 0), SxStrokePoint(7, 1), SxStrokePoint(13, 1)},
                    cornerPoint(0, 0)};
    // The anchor moves halfway from 10 towards its neighbours, which both lie at 0, and lands on
    // 5. Their difference has length zero, and normalising it would turn the handles into NaN, so
    // they must keep their values.
    spike.smoothAnchors(0.5f);
    EXPECT_EQ(spike.points[1].anchor.x, 5.0f);
    EXPECT_EQ(spike.points[1].handle1.x, 7.0f);
    EXPECT_EQ(spike.points[1].handle2.y, 1.0f);
    EXPECT_FALSE(std::isnan(spike.points[1].handle2.x));
}

TEST(SxBezierCurve, StoresAndReadsBackItsPoints)
{
    SxBezierCurve curve;
    curve.points.push_back({SxStrokePoint(0.1f, 2), SxStrokePoint(3, 4), SxStrokePoint(5, 6)});
    curve.points.push_back({SxStrokePoint(7, 8), SxStrokePoint(9, -10.25f), SxStrokePoint(11, 12)});
    curve.closed = true;
    curve.positivePath = false;
    SxPropertySet parent;
    curve.writeToPropertySet(parent, "curve");
    // Three values for the whole curve (Closed, PositivePath, PointCount) and six for each point:
    // x and y of the anchor and of both handles.
    EXPECT_EQ(parent.getPropertySetValue("curve").getPairs().size(), 3 + 6 * 2);
    EXPECT_FALSE(parent.getValue("curve").containsChar('\n'));

    SxBezierCurve back;
    back.readFromPropertySet(parent, "curve");
    EXPECT_TRUE(back.closed);
    EXPECT_FALSE(back.positivePath);
    ASSERT_EQ(back.points.size(), 2u);
    // Compared exactly: 0.1f has no finite binary form, so this fails if the stored text drops
    // digits.
    EXPECT_EQ(back.points[0].anchor.x, 0.1f);
    EXPECT_EQ(back.points[1].handle1.y, -10.25f);
    EXPECT_EQ(back.points[1].handle2.x, 11.0f);

    // Missing key and text that is not XML leave the curve as it was.
    parent.setValue("junk", "not xml");
    back.readFromPropertySet(parent, "missing");
    back.readFromPropertySet(parent, "junk");
    EXPECT_EQ(back.points.size(), 2u);
}

TEST(SxBezierCurve, ReadsHostileOrIncompleteStoredCurvesSafely)
{
    struct Case
    {
        const char* name;
        int pointCount;
        bool withPositivePath;
        // An upper limit, not an exact count: the test uses it with EXPECT_LE and separately asks
        // for at least one point when PointCount is positive.
        size_t expectedPoints;
    };
    const Case cases[] = {
        {"no PositivePath", 1, false, 1},
        {"huge PointCount", 2000000000, true, 9}, // bounded by the nine values present
        {"negative PointCount", -5, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxPropertySet stored;
        stored.setValue("Closed", 0);
        if (c.withPositivePath)
            stored.setValue("PositivePath", 1);
        stored.setValue("PointCount", c.pointCount);
        // Point values are keyed by the point's index followed by the field. Only the anchor of
        // point 0 is stored, so its handles must read back as 0.
        stored.setValue("0mAnchor.x", 4.5);
        stored.setValue("0mAnchor.y", 1.5);
        SxPropertySet parent;
        ASSERT_TRUE(parent.setPropertySetValue("curve", stored));

        SxBezierCurve curve;
        curve.readFromPropertySet(parent, "curve");
        // A missing PositivePath reads as false.
        EXPECT_EQ(curve.positivePath, c.withPositivePath);
        EXPECT_LE(curve.points.size(), c.expectedPoints);
        if (c.pointCount > 0)
        {
            ASSERT_FALSE(curve.points.empty());
            EXPECT_EQ(curve.points[0].anchor.x, 4.5f);
            EXPECT_EQ(curve.points[0].handle2.x, 0.0f);
        }
    }
}
