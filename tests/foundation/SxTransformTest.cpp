/*
 * Checks a rotated rectangle given by centre, size and orientation: its corners, its mapping to
 * unit coordinates, coverage, overlap tests, dragging by handles, and moving it between frames.
 * Corners are derived values, so update() has to run after the centre, size or orientation changes
 * and before the corners are read. The helper does this for new transforms, and the tests repeat
 * it after a drag. Expected numbers are worked out by hand, with tolerances that allow for float
 * rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SxTransform.h"
#include "tests/support/GeometryExpectations.h"

namespace
{
constexpr double halfPi = 1.5707963267948966;

SxTransform makeTransform(float cx, float cy, float w, float h, double orientation = 0.0)
{
    SxTransform t(SxStrokePoint(cx, cy), orientation, SxStrokePoint(w, h));
    // Fills in the corners, which several tests read directly from the returned object.
    t.update();
    return t;
}

void expectPoint(const SxStrokePoint& p, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}
} // namespace

TEST(SxTransform, DefaultCornersBoundsAndMapping)
{
    // The default is a 100 x 100 square about the origin. Its corners come in the order top-left,
    // bottom-left, top-right, bottom-right.
    SxTransform t;
    t.update();
    expectPoint(t.corners[0], -50, -50);
    expectPoint(t.corners[1], -50, 50);
    expectPoint(t.corners[2], 50, -50);
    expectPoint(t.corners[3], 50, 50);
    // Right and bottom are the last pixels covered, so they are 49 although the corner lies at 50.
    expectRect(t.getBounds(), -50, -50, 49, 49);

    float x = 0, y = 0;
    // The mapping overwrites its arguments, so x and y have to be loaded again before the next
    // call.
    t.mapToUnit(x, y);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_NEAR(y, 0.5f, 1e-6f);
    x = t.corners[3].x;
    y = t.corners[3].y;
    t.mapToUnit(x, y);
    EXPECT_NEAR(x, 1.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
}

TEST(SxTransform, CornersAtQuarterTurn)
{
    const SxTransform t = makeTransform(100, 100, 100, 50, halfPi);
    // A positive angle turns counter-clockwise with y pointing down: an offset (x, y) from the
    // centre becomes (y, -x). The top-left offset (-50, -25) turns into (-25, 50), which added to
    // (100, 100) gives (75, 150).
    expectPoint(t.corners[0], 75, 150);
    expectPoint(t.corners[1], 125, 150);
    expectPoint(t.corners[2], 75, 50);
    expectPoint(t.corners[3], 125, 50);
}

TEST(SxTransform, UnitMappingRoundTripsOnRotatedRectangles)
{
    for (double orientation : {0.0, 0.3, -1.2, halfPi, 2.5})
    {
        // Centre and proportions are uneven on purpose of the check: swapped axes or a wrong sign
        // would not cancel out.
        const SxTransform t = makeTransform(40, -20, 80, 30, orientation);
        for (float u : {0.0f, 0.25f, 0.9f})
            for (float v : {0.1f, 0.5f, 1.0f})
            {
                float x = u, y = v;
                t.mapFromUnit(x, y);
                t.mapToUnit(x, y);
                EXPECT_NEAR(x, u, 1e-4f) << orientation;
                EXPECT_NEAR(y, v, 1e-4f) << orientation;
            }
    }
}

// A shape wholly at negative coordinates gets its true box (its right and
// bottom are not pinned at -1).
TEST(SxTransform, BoundsAtNegativeCoordinates)
{
    // The true sides are -250 to -150 and -325 to -275. Right and bottom are again one less, -151
    // and -276.
    expectRect(makeTransform(-200, -300, 100, 50).getBounds(), -250, -325, -151, -276);
}

TEST(SxTransform, SoftCoverageAndContainment)
{
    // Unrotated 100 x 100 square from (-50, -50) to (50, 50).
    const SxTransform t = makeTransform(0, 0, 100, 100);
    struct Case
    {
        float x, y;
        bool soft;
        float coverage;
    };
    // The soft edge falls off over one pixel outside the side: at 50.5 half is left, at 51.5
    // nothing. In the corner fringe 0.5 * 0.5 = 0.25 remains. Without the soft edge a point at
    // 50.5 counts as outside.
    const Case cases[] = {
        {0, 0, false, 1.0f},    {0, 0, true, 1.0f},       {50.5f, 0, true, 0.5f}, {50, 0, true, 0.0f},
        {51.5f, 0, true, 0.0f}, {50.5f, 0, false, 0.0f},  {-50.5f, 0, true, 0.5f},
        {50.5f, 50.5f, true, 0.25f}, // both fall-offs multiply in the corner fringe
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t.getCoverage(c.x, c.y, c.soft), c.coverage, 1e-3f) << c.x << "," << c.y << " soft " << c.soft;

    // contains() reaches into the one-pixel fringe: 0.9 beyond the side still counts, 1.5 beyond
    // does not.
    EXPECT_TRUE(t.contains(SxStrokePoint(50.9f, 0)));
    EXPECT_FALSE(t.contains(SxStrokePoint(51.5f, 0)));
    EXPECT_TRUE(t.contains(SxStrokePoint(-49, 49)));
}

TEST(SxTransform, IntersectsRectTable)
{
    const SxTransform square = makeTransform(0, 0, 100, 100);
    // A square turned by 45 degrees over a smaller axis-aligned square: the
    // sides cross in eight places and no corner lies in the other shape.
    const SxTransform diamond = makeTransform(0, 0, 100, 100, halfPi / 2);
    // Half the side length is 14.142, which is also the distance from the centre (-10, -10) to the
    // line x + y = 0, so one side lies exactly on that line.
    const SxTransform touching = makeTransform(-10, -10, 28.2842712f, 28.2842712f, halfPi / 2);
    struct Case
    {
        const char* name;
        // A reference, so the transforms named in the table have to outlive it.
        const SxTransform& t;
        SxFloatRect rect;
        bool expected;
    };
    const Case cases[] = {
        {"empty rectangle", square, sxEmptyFloatRect, false},
        {"rectangle inside the transform", square, SxFloatRect(-10, -10, 10, 10), true},
        {"transform corner inside", square, SxFloatRect(40, 40, 60, 60), true},
        {"crossed by one side only", square, SxFloatRect(-10, 40, 10, 60), true},
        {"far away", square, SxFloatRect(200, 200, 300, 300), false},
        {"eight crossings", diamond, SxFloatRect(-55, -55, 55, 55), true},
        // One side runs along x + y = 0 and touches the rectangle only at its
        // corner (0, 0): both crossings lie there.
        {"touching at the origin", touching, SxFloatRect(0, 0, 10, 10), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.t.intersectsRect(c.rect), c.expected) << c.name;
}

TEST(SxTransform, OverlapsAndIntersectionBounds)
{
    const SxTransform a = makeTransform(0, 0, 100, 100);
    const SxTransform b = makeTransform(80, 0, 100, 100);
    EXPECT_TRUE(a.overlaps(b));
    // The squares span -50 to 50 and 30 to 130, leaving 30 to 50. Here the right side is the true
    // edge at 50, not the last pixel that getBounds() would give.
    const SxFloatRect box = a.getIntersectionBounds(b);
    // Clipper works at 1/1024 pixel: allow for that rounding.
    EXPECT_NEAR(box.left, 30, 0.01f);
    EXPECT_NEAR(box.right, 50, 0.01f);
    EXPECT_NEAR(box.top, -50, 0.01f);
    EXPECT_NEAR(box.bottom, 50, 0.01f);

    const SxTransform far = makeTransform(500, 0, 100, 100);
    EXPECT_FALSE(a.overlaps(far));
    // Shapes that do not meet give the shared empty rectangle.
    EXPECT_EQ(a.getIntersectionBounds(far), sxEmptyFloatRect);

    // One wholly inside the other.
    EXPECT_TRUE(a.overlaps(makeTransform(0, 0, 10, 10, 0.7)));
    // Asked both ways round, because with no crossing sides the answer depends on noticing which
    // shape contains the other.
    EXPECT_TRUE(makeTransform(0, 0, 10, 10, 0.7).overlaps(a));

    // Rotated diamond over a square: overlapping, corners outside each other.
    const SxTransform diamond = makeTransform(0, 0, 100, 100, halfPi / 2);
    const SxTransform small = makeTransform(0, 0, 120, 120);
    EXPECT_TRUE(diamond.overlaps(small));
}

TEST(SxTransform, HandlePoints)
{
    const SxTransform t = makeTransform(0, 0, 100, 60);
    // Handles 0 to 3 are the corners; 4 to 7 are the middles of the top, bottom, left and right
    // sides.
    expectPoint(t.getHandlePoint(3), 50, 30);
    expectPoint(t.getHandlePoint(4), 0, -30);
    expectPoint(t.getHandlePoint(5), 0, 30);
    expectPoint(t.getHandlePoint(6), -50, 0);
    expectPoint(t.getHandlePoint(7), 50, 0);
}

TEST(SxTransform, HandleDragTable)
{
    struct Case
    {
        const char* name;
        int handle;
        SxStrokePoint to;
        bool constrain, keepCentre;
        float w, h, cx, cy;
    };
    const SxStrokePoint minimum(50, 50);
    // Dragging corner 3 to (80, 80) with (-50, -50) fixed gives size 130 and centre 15. At (-40,
    // -40) the size would be 10, so the minimum 50 applies and the centre is -50 + 25 = -25.
    // Keeping the aspect uses the larger size: 150 and 110 become 150 both ways. A constrained
    // side moves its opposite side too: 150 one way becomes 2 * 150 - 100 = 200 about the same
    // centre.
    const Case cases[] = {
        {"corner keeps opposite corner", 3, {80, 80}, false, false, 130, 130, 15, 15},
        {"corner about the centre", 3, {80, 80}, false, true, 130, 130, 0, 0},
        {"corner stops at the minimum", 3, {-40, -40}, false, false, 50, 50, -25, -25},
        {"top-left corner", 0, {-70, -60}, false, false, 120, 110, -10, -5},
        {"corner keeps aspect", 3, {100, 60}, true, false, 150, 150, 25, 25},
        {"right side both ways", 7, {100, 0}, true, false, 200, 100, 0, 0},
        {"right side one way", 7, {100, 0}, false, false, 150, 100, 25, 0},
        {"top side one way", 4, {0, -80}, false, false, 100, 130, 0, -15},
        {"left side one way", 6, {-60, 0}, false, false, 110, 100, -5, 0},
        {"bottom side stops at minimum", 5, {0, -100}, false, false, 100, 50, 0, -25},
        // Both sides moving: 2 * 60 - 100 = 20 would fall below the minimum.
        {"constrained side keeps the minimum", 7, {10, 0}, true, false, 50, 100, 0, 0},
        {"invalid handle", 8, {10, 0}, true, false, 100, 100, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new square for each case, so one drag cannot affect the next.
        SxTransform t;
        t.update();
        t.dragHandle(c.handle, c.to, c.constrain, c.keepCentre, minimum);
        EXPECT_NEAR(t.scale.x, c.w, 1e-3f);
        EXPECT_NEAR(t.scale.y, c.h, 1e-3f);
        EXPECT_NEAR(t.center.x, c.cx, 1e-3f);
        EXPECT_NEAR(t.center.y, c.cy, 1e-3f);
    }

    // The fixed corner does not move.
    SxTransform t;
    t.update();
    t.dragHandle(3, SxStrokePoint(80, 80), false, false, minimum);
    // The drag changed centre and size, so the corners have to be derived again before they are
    // compared.
    t.update();
    expectPoint(t.corners[0], -50, -50);
}

TEST(SxTransform, DragOnARotatedRectangleKeepsTheOppositeSide)
{
    SxTransform t = makeTransform(10, 20, 100, 40, 0.6);
    const SxStrokePoint leftMiddle = t.getHandlePoint(6);
    SxStrokePoint target = t.getHandlePoint(7);
    // Moves the handle 30 along the rectangle's own x axis, which points to (cos, -sin) because
    // positive angles turn counter-clockwise. The width therefore grows from 100 to exactly 130.
    target.x += 30.0f * std::cos(0.6f);
    target.y -= 30.0f * std::sin(0.6f);
    t.dragHandle(7, target, false, false, SxStrokePoint(15, 15));
    t.update();
    EXPECT_NEAR(t.scale.x, 130.0f, 1e-3f);
    // With the left side fixed, the centre has to shift by half the growth, 15 along the same
    // axis.
    expectPoint(t.getHandlePoint(6), leftMiddle.x, leftMiddle.y);
}

TEST(SxTransform, RemapIntoIdenticalFrameKeepsTheRectangle)
{
    for (double orientation : {0.0, 0.4, -1.0, 2.0})
    {
        SxTransform t = makeTransform(30, 40, 60, 20, orientation);
        // The frame is turned and off the origin, so the way into it and the way back both have to
        // cancel exactly.
        const SxTransform frame = makeTransform(50, 50, 200, 150, 0.3);
        t.remap(frame, frame);
        EXPECT_NEAR(t.center.x, 30, 0.01f);
        EXPECT_NEAR(t.center.y, 40, 0.01f);
        EXPECT_NEAR(t.scale.x, 60, 0.01f);
        EXPECT_NEAR(t.scale.y, 20, 0.01f);
        // Angles that differ by a full turn are equal; remainder() folds the difference to the
        // range -pi to pi before it is compared.
        EXPECT_NEAR(std::remainder(t.orientation - orientation, 2 * 3.14159265358979), 0.0, 1e-3) << orientation;
    }
}

TEST(SxTransform, RemapIntoLargerFrameScalesTheRectangle)
{
    SxTransform t = makeTransform(10, 0, 20, 10);
    // The new frame comes first and the old one second: going from 100 to 200 doubles both the
    // position and the size.
    t.remap(makeTransform(0, 0, 200, 200), makeTransform(0, 0, 100, 100));
    EXPECT_NEAR(t.center.x, 20, 1e-3f);
    EXPECT_NEAR(t.center.y, 0, 1e-3f);
    EXPECT_NEAR(t.scale.x, 40, 1e-3f);
    EXPECT_NEAR(t.scale.y, 20, 1e-3f);
    EXPECT_NEAR(t.orientation, 0.0, 1e-6);
}

TEST(SxTransform, RescaleUsesTheFactorOfTheModeWithoutOffsetOnTheSize)
{
    struct Case
    {
        int mode;
        float cx, cy, w, h;
    };
    // Going from 1000 x 1000 to 2000 x 500 gives the factors 2 and 0.5. Stretch uses one for each
    // axis, fill the larger for both, fit the smaller for both. The centred fit then adds half the
    // unused width, (2000 - 500) / 2 = 750, to the centre: 250 + 750 = 1000. The size takes the
    // factor alone and stays 50. Mode 0 changes nothing.
    const Case cases[] = {
        {rescaleStretch, 1000, 250, 200, 50},
        {rescaleFill, 1000, 1000, 200, 200},
        {rescaleFit, 250, 250, 50, 50},
        {rescaleFitCentred, 1000, 250, 50, 50},
        {0, 500, 500, 100, 100},
    };
    for (const auto& c : cases)
    {
        // Only centre and size are compared below, not the corners, so no update() is needed.
        SxTransform t(SxStrokePoint(500, 500), 0.0, SxStrokePoint(100, 100));
        t.rescale(SxStrokePoint(2000, 500), SxStrokePoint(1000, 1000), c.mode);
        EXPECT_FLOAT_EQ(t.center.x, c.cx) << c.mode;
        EXPECT_FLOAT_EQ(t.center.y, c.cy) << c.mode;
        EXPECT_FLOAT_EQ(t.scale.x, c.w) << c.mode;
        EXPECT_FLOAT_EQ(t.scale.y, c.h) << c.mode;
    }
}
