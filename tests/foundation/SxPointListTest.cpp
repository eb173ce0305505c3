/*
 * Runs point-list operations on short strokes whose results can be worked out by hand. Smoothing,
 * rescaling, translating, thinning, the spline and simplifying change the list they are given, so
 * these tests read the same variable afterwards; subdividing and resampling are judged by the list
 * they return. Coordinates mostly go through expectPoints, and the pen fields are checked where an
 * operation carries them along. The last test draws one stroke into an alpha image and an RGBA
 * image and expects the same pixels in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "foundation/SxPointList.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Compares x and y within 1e-4, which leaves room for float rounding in values such as 4/3.
void expectPoints(const SxStrokePointList& list, std::initializer_list<std::pair<float, float>> xy)
{
    // A size mismatch ends this helper at once, so list[i] below stays in range. The calling test
    // carries on.
    ASSERT_EQ(list.size(), xy.size());
    size_t i = 0;
    for (const auto& p : xy)
    {
        EXPECT_NEAR(list[i].x, p.first, 1e-4f) << "point " << i;
        EXPECT_NEAR(list[i].y, p.second, 1e-4f) << "point " << i;
        ++i;
    }
}
} // namespace

TEST(SxPointList, SmoothingTable)
{
    struct Case
    {
        const char* name;
        SxStrokePointList in;
        float amount;
        SxStrokePointList out;
    };
    // At amount 1 an inner point lands on the midpoint of its neighbours, and at 0.5 it goes half
    // the way: y 10 becomes 5. The pass uses points it has already moved. In the sequential case
    // point 1 drops to y 0, so point 2 becomes (0 + 10) / 2 = 5; from the unmoved neighbours it
    // would be 10.
    const Case cases[] = {
        {"full amount", SxStrokePointList{{0, 0}, {10, 10}, {20, 0}}, 1.0f, SxStrokePointList{{0, 0}, {10, 0}, {20, 0}}},
        {"half amount", SxStrokePointList{{0, 0}, {10, 10}, {20, 0}}, 0.5f, SxStrokePointList{{0, 0}, {10, 5}, {20, 0}}},
        {"sequential pass", SxStrokePointList{{0, 0}, {0, 10}, {0, 0}, {0, 10}}, 1.0f,
         SxStrokePointList{{0, 0}, {0, 0}, {0, 5}, {0, 10}}},
        {"amount zero", SxStrokePointList{{0, 0}, {3, 7}, {9, 1}}, 0.0f, SxStrokePointList{{0, 0}, {3, 7}, {9, 1}}},
        {"two points unchanged", SxStrokePointList{{0, 0}, {3, 7}}, 1.0f, SxStrokePointList{{0, 0}, {3, 7}}},
    };
    // Taken by copy because the cases are const and smoothing writes into the list.
    for (auto c : cases)
    {
        SCOPED_TRACE(c.name);
        smoothPointList(c.in, c.amount);
        ASSERT_EQ(c.in.size(), c.out.size());
        for (size_t i = 0; i < c.in.size(); ++i)
        {
            EXPECT_FLOAT_EQ(c.in[i].x, c.out[i].x);
            EXPECT_FLOAT_EQ(c.in[i].y, c.out[i].y);
        }
    }
}

TEST(SxPointList, SmoothingCarriesThePenFieldsForward)
{
    SxStrokePointList list{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const float pressures[] = {0.2f, 0.5f, 0.9f, 0.3f};
    for (size_t i = 0; i < 4; ++i)
    {
        list[i].pressure = pressures[i];
        list[i].tiltX = pressures[i];
    }
    smoothPointList(list, 0.0f);
    // Even at amount 0, where no point moves, the inner points take the pen fields of the point
    // before them. The 0.2 of the start therefore runs through to index 2, and the end point keeps
    // its own 0.3.
    const float expected[] = {0.2f, 0.2f, 0.2f, 0.3f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(list[i].pressure, expected[i]);
        EXPECT_FLOAT_EQ(list[i].tiltX, expected[i]);
    }
}

TEST(SxPointList, RescaleAndTranslate)
{
    SxStrokePointList list{{350, 125}, {0, 0}};
    // The new size comes before the old one: 350 * 1400 / 700 = 700 and 125 * 1000 / 250 = 500.
    rescalePointList(list, SxStrokePoint(1400, 1000), SxStrokePoint(700, 250), rescaleStretch);
    expectPoints(list, {{700, 500}, {0, 0}});
    translatePointList(list, SxStrokePoint(-5, 2.5f));
    expectPoints(list, {{695, 502.5f}, {-5, 2.5f}});
}

TEST(SxPointList, ThinningAndSubdividing)
{
    SxStrokePointList a{{0, 0}, {1, 0}, {2, 0}, {5, 0}};
    thinPointList(a, 3);
    expectPoints(a, {{0, 0}, {5, 0}});

    SxStrokePointList b{{0, 0}, {1, 0}, {2, 0}, {5, 0}};
    // A step of 2 keeps indexes 0 and 2. The end point at index 3 stays too, though it is off the
    // step.
    thinPointList(b, 2);
    expectPoints(b, {{0, 0}, {2, 0}, {5, 0}});

    // A segment gives its points at 1/n, 2/n up to its end, without the start, so (0, 0) is
    // missing from the result. A count of 1, below, returns the list with its start.
    expectPoints(subdividePointList(SxStrokePointList{{0, 0}, {4, 0}}, 2), {{2, 0}, {4, 0}});
    expectPoints(subdividePointList(SxStrokePointList{{0, 0}, {4, 0}, {4, 6}}, 3),
                 {{4.0f / 3, 0}, {8.0f / 3, 0}, {4, 0}, {4, 2}, {4, 4}, {4, 6}});
    expectPoints(subdividePointList(SxStrokePointList{{0, 0}, {4, 0}}, 1), {{0, 0}, {4, 0}});
}

TEST(SxPointList, ResamplingAtEvenSpacing)
{
    SxStrokePointList line{{0, 0}, {10, 0}};
    // The last full step ends at 9. The remaining 1 is too short for another, so the end point is
    // added as it is.
    expectPoints(resamplePointList(line, 3), {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {10, 0}});

    // The next segment is measured from the last point placed, (3, 0): the
    // step of 3 toward (4, 4) is (3, 12) / sqrt(17).
    SxStrokePointList bend{{0, 0}, {4, 0}, {4, 4}};
    const float root17 = std::sqrt(17.0f);
    expectPoints(resamplePointList(bend, 3), {{0, 0}, {3, 0}, {3 + 3 / root17, 12 / root17}, {4, 4}});

    SxStrokePointList empty;
    EXPECT_TRUE(resamplePointList(empty, 3).empty());
    // Steps of zero length would never reach the end of the segment; the two points come back
    // instead.
    SxStrokePointList zeroSpacing{{0, 0}, {10, 0}};
    EXPECT_EQ(resamplePointList(zeroSpacing, 0).size(), 2u);
}

TEST(SxPointList, SplineSamplesInnerSegments)
{
    SxStrokePointList list{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    list[0].pressure = 0.5f;
    splinePointList(list);
    // First point, then 20 samples of each of the segments 1-2 and 2-3.
    ASSERT_EQ(list.size(), 41u);
    EXPECT_FLOAT_EQ(list[0].x, 0);
    EXPECT_FLOAT_EQ(list[1].x, 10); // t = 0 of the segment from point 1
    EXPECT_FLOAT_EQ(list[21].x, 20);
    for (const auto& p : list)
    {
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(p.pressure, 0.5f);
    }
}

TEST(SxPointList, SimplifyRemovesReversalsAndNearPoints)
{
    SxStrokePointList reversal{{0, 0}, {10, 0}, {0, 0}};
    simplifyPointList(reversal);
    // The point where the stroke turns straight back is dropped, while the two ends stay although
    // they coincide.
    expectPoints(reversal, {{0, 0}, {0, 0}});

    SxStrokePointList near{{0, 0}, {1, 0}, {20, 0}};
    simplifyPointList(near);
    expectPoints(near, {{0, 0}, {20, 0}});

    // Lying on one line is no reason for removal: points 10 apart all stay.
    SxStrokePointList straight{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    simplifyPointList(straight);
    EXPECT_EQ(straight.size(), 4u);
}

TEST(SxPointList, DrawingSkipsTheFirstSegment)
{
    const SxStrokePointList list{{0, 0}, {0, 4}, {4, 4}};
    SxImageAlphaByte alpha(6, 6);
    drawPointListAlpha(list, alpha);
    SxImageRgbaBytes rgba(6, 6);
    drawPointListRgba(list, rgba);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
        {
            // The blank segment runs down column 0 from (0, 0) to (0, 4). Its last pixel is set
            // all the same, because the second segment starts there and covers x 0 to 4 on row 4.
            const bool onSecondSegment = y == 4 && x <= 4;
            EXPECT_EQ(alpha.getValue(x, y), onSecondSegment ? 255 : 0) << x << "," << y;
            EXPECT_EQ(rgba.getPixel(x, y).toWord(), onSecondSegment ? 0xffffffffu : 0u) << x << "," << y;
        }
}
