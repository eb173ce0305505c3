#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "filters/SxPaperCreases.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"

namespace
{
SxSegment segment(float x1, float y1, float x2, float y2)
{
    SxSegment s;
    s.mPt1.x = x1;
    s.mPt1.y = y1;
    s.mPt2.x = x2;
    s.mPt2.y = y2;
    return s;
}

SxCreaseData crease(int type, float width, float depth = 0.5f)
{
    SxCreaseData c;
    c.mCreaseType = type;
    c.mWidth = width;
    c.mDepth = depth;
    return c;
}

bool allZero(const SxFloatPlane& p)
{
    for (long i = 0; i < static_cast<long>(p.width) * p.height; ++i)
        if (p.data[i] != 0.0f)
            return false;
    return true;
}

void render(SxFloatPlane& plane, const SxSegment& s, const SxCreaseData& c, SxFloatPlane* second = nullptr)
{
    renderPaperCreases(plane, second, {s}, {c}, nullptr);
}
} // namespace

// The eight stored fields survive a round trip; a missing key changes
// nothing; a nested set without "mSeed" gives seed 0; values that are not
// finite or absurdly large load and render without harm.
TEST(SxCreaseDataTest, PropertySetFormKeepsFieldsAndLoadsHostileRecordsSafely)
{
    SxCreaseData stored;
    SxPropertySet set;
    stored.writeToPropertySet(set, "crease");
    SxCreaseData read = crease(7, 9.0f, 9.0f);
    read.readFromPropertySet(set, "crease");
    EXPECT_EQ(read.mCreaseType, 1);
    EXPECT_FLOAT_EQ(read.mDepth, 0.5f);
    EXPECT_FLOAT_EQ(read.mWidth, 0.25f);
    EXPECT_EQ(read.mWayup, 0);
    EXPECT_FLOAT_EQ(read.mFrequency, 50.0f);
    EXPECT_EQ(read.mSeed, 5);
    EXPECT_FLOAT_EQ(read.mUneven, 0.25f);
    EXPECT_FLOAT_EQ(read.mBumps, 0.65f);

    SxCreaseData untouched = crease(9, 3.0f);
    untouched.readFromPropertySet(set, "absent");
    EXPECT_EQ(untouched.mCreaseType, 9);
    EXPECT_FLOAT_EQ(untouched.mWidth, 3.0f);

    SxPropertySet nested;
    nested.setIntValue("mCreaseType", 2);
    SxPropertySet withoutSeed;
    withoutSeed.setPropertySetValue("c", nested);
    read.readFromPropertySet(withoutSeed, "c");
    EXPECT_EQ(read.mCreaseType, 2);
    EXPECT_EQ(read.mSeed, 0);

    SxPropertySet hostileValues;
    hostileValues.setStringValue("mDepth", "nan");
    hostileValues.setStringValue("mWidth", "1e30");
    hostileValues.setStringValue("mUneven", "inf");
    hostileValues.setIntValue("mSeed", INT_MAX);
    SxPropertySet hostile;
    hostile.setPropertySetValue("c", hostileValues);
    for (int type : {0, 1, 2, 9})
    {
        SCOPED_TRACE(type);
        SxCreaseData h;
        h.readFromPropertySet(hostile, "c");
        EXPECT_EQ(h.mDepth, 0.0f);
        EXPECT_EQ(h.mUneven, 0.0f);
        h.mCreaseType = type;
        SxFloatPlane plane(40, 30);
        render(plane, segment(5, 5, 30, 20), h);
        for (long i = 0; i < 40L * 30; ++i)
            ASSERT_TRUE(std::isfinite(plane.data[i]));
    }
}

// Coinciding ends are moved apart before any division.
TEST(SxCreaseDataTest, CoincidingEndsGiveATinySegment)
{
    SxSegment s = segment(10, 10, 10, 10);
    EXPECT_NEAR(s.update(), 0.01414, 1e-4);
    SxFloatPlane plane(32, 32);
    render(plane, segment(10, 10, 10, 10), crease(1, 0.25f));
    for (long i = 0; i < 32L * 32; ++i)
        ASSERT_TRUE(std::isfinite(plane.data[i]));
    EXPECT_FALSE(allZero(plane));
}

// A broad crease of width 0.25 on 1024 x 768 has radius 128 and reaches only
// pixels nearer than 96 (0.75 R); a valley and a ridge are mirror images, and
// the second plane receives the same heights. The last row and column stay.
TEST(SxCreaseDataTest, BroadCreaseReachAndDirection)
{
    SxCreaseData valley = crease(1, 0.25f);
    valley.mUneven = 0.0f;
    valley.mBumps = 0.0f;
    SxCreaseData ridge = valley;
    ridge.mWayup = 1;
    const SxSegment line = segment(-50, 300, 1100, 400);
    SxFloatPlane down(1024, 768), up(1024, 768), second(1024, 768);
    render(down, line, valley, &second);
    render(up, line, ridge);
    SxSegment s = line;
    s.update();
    float farthest = 0.0f;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
        {
            const float v = down.getValue(x, y);
            ASSERT_LE(v, 0.0f);
            ASSERT_EQ(up.getValue(x, y), -v);
            ASSERT_EQ(second.getValue(x, y), v);
            if (v != 0.0f)
            {
                SxStrokePoint p;
                p.x = static_cast<float>(x);
                p.y = static_cast<float>(y);
                farthest = std::max(farthest, s.getDistanceToPoint(p));
            }
            if (x == 1023 || y == 767)
            {
                ASSERT_EQ(v, 0.0f);
            }
        }
    EXPECT_LT(farthest, 96.0f);
    EXPECT_GT(farthest, 94.0f);
}

// A step raises or lowers only the side of negative signed distance, fully
// at W pixels and beyond; a groove changes both sides alike.
TEST(SxCreaseDataTest, StepChangesOneSideAndGrooveBoth)
{
    SxCreaseData step = crease(2, 10.0f);
    step.mUneven = 0.0f;
    SxFloatPlane plane(64, 64);
    render(plane, segment(-10, 32, 80, 32.5f), step); // d < 0 above the line
    const float full = static_cast<float>((0.5 * 0.5 + 0.5) * 7.0 * -1.0);
    EXPECT_FLOAT_EQ(plane.getValue(30, 22), full); // W pixels and beyond
    EXPECT_EQ(plane.getValue(30, 21), 0.0f);       // outside the widened box
    EXPECT_LT(plane.getValue(30, 28), 0.0f);
    EXPECT_GT(plane.getValue(30, 28), full);
    for (int y = 33; y < 64; ++y)
        EXPECT_EQ(plane.getValue(30, y), 0.0f);

    SxFloatPlane groove(64, 64);
    SxCreaseData g = crease(9, 10.0f);
    render(groove, segment(-10, 32, 80, 32), g);
    EXPECT_NEAR(groove.getValue(30, 27), groove.getValue(30, 37), 0.01f);
    EXPECT_LT(groove.getValue(30, 27), 0.0f);
}

// Creases that cannot draw leave both planes alone: a fold (its own
// renderer), an unknown type, a radius that rounds to 0, and a step or
// groove less than one pixel wide.
TEST(SxCreaseDataTest, CreasesThatCannotDrawLeaveThePlanes)
{
    const struct
    {
        int type;
        float width;
    } cases[] = {{3, 0.25f}, {4, 0.25f}, {1, -0.25f}, {0, -0.6f}, {2, 0.5f}, {9, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        SxFloatPlane plane(48, 48), second(48, 48);
        render(plane, segment(3, 3, 40, 40), crease(c.type, c.width), &second);
        EXPECT_TRUE(allZero(plane));
        EXPECT_TRUE(allZero(second));
    }
    SxFloatPlane plane(48, 48), smaller(20, 20);
    render(plane, segment(3, 3, 40, 40), crease(1, 0.25f), &smaller);
    EXPECT_TRUE(allZero(plane));
}

// The pool's row bands give the same heights as one thread, with several
// creases of every type, texture-free and noisy.
TEST(SxCreaseDataTest, OneThreadMatchesMany)
{
    std::vector<SxSegment> segments = {segment(10, 20, 200, 150), segment(0, 100, 250, 90),
                                       segment(120, 0, 130, 180), segment(30, 170, 240, 10)};
    std::vector<SxCreaseData> creases = {crease(0, 0.3f), crease(1, 0.2f), crease(2, 12.0f), crease(9, 8.0f)};
    creases[1].mWayup = 1;
    SxFloatPlane one(256, 180), many(256, 180);
    sxSetWorkerThreadCount(1);
    renderPaperCreases(one, nullptr, segments, creases, nullptr);
    sxSetWorkerThreadCount(0);
    renderPaperCreases(many, nullptr, segments, creases, nullptr);
    for (long i = 0; i < 256L * 180; ++i)
        ASSERT_EQ(one.data[i], many.data[i]);
    EXPECT_FALSE(allZero(one));
}

TEST(SxCreaseDataTest, FoldShadeProfileRisesAndFalls)
{
    EXPECT_FLOAT_EQ(foldShadeProfile(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(foldShadeProfile(1.0f), 0.0f);
    EXPECT_NEAR(foldShadeProfile(0.5f), 0.703f, 0.001f);
}

namespace
{
struct FoldScene
{
    SxImageRgbaBytes sheet{64, 64};
    SxImageRgbaBytes flap{64, 64};
    SxFloatPlane surface{64, 64};

    FoldScene() { sheet.fill(SxRgbaPixel::fromArgb(255, 240, 235, 220)); }

    void fold(const std::vector<SxSegment>& segments, float amount)
    {
        std::vector<SxCreaseData> creases(segments.size(), crease(3, 0.25f));
        for (auto& c : creases)
            c.mUneven = 0.0f;
        renderPaperFolds(sheet, flap, surface, segments, creases, nullptr, amount);
    }
};
} // namespace

// A fold at x = 40 turns the smaller right piece over: it is cleared, and
// its mirror shows as opaque red on the left out to the turned-over share
// of the flap depth (22 pixels), with shading 0 at the line, peaking inside.
// Amount 0 turns nothing over yet still clears the fold line's box.
TEST(SxPaperFoldTest, FoldTurnsTheSmallerPieceOver)
{
    const struct
    {
        float amount;
        int flapEdge; // the leftmost flap column
        int clearedTo; // the rightmost cleared column checked
    } cases[] = {{1.0f, 19, 62}, {0.5f, 30, 50}, {0.0f, 40, 39}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        FoldScene scene;
        scene.fold({segment(40, 10, 40, 50)}, c.amount);
        for (int x = 0; x < 64; ++x)
        {
            if (x == 40)
                continue; // the fold line itself
            const bool flapped = x >= c.flapEdge && x < 40;
            EXPECT_EQ(scene.flap.getPixel(x, 30).toWord(),
                      flapped ? SxRgbaPixel::fromArgb(255, 255, 0, 0).toWord() : 0u)
                << x;
            if (x < 40)
            {
                EXPECT_EQ(scene.sheet.getPixel(x, 30).alpha, 255) << x;
            }
            else if (x <= c.clearedTo)
            {
                EXPECT_EQ(scene.sheet.getPixel(x, 30).alpha, 0) << x;
            }
            EXPECT_EQ(scene.surface.getValue(x, 30) != 0.0f, flapped) << x;
        }
        if (c.amount == 1.0f)
        {
            EXPECT_LT(scene.surface.getValue(39, 30), scene.surface.getValue(29, 30));
            EXPECT_LT(scene.surface.getValue(20, 30), scene.surface.getValue(29, 30));
        }
    }
}

// Two folds in one call both sample the sheet as it was: the second flap
// shows the corner the first fold cleared. Other crease types draw nothing.
TEST(SxPaperFoldTest, FoldsSampleTheSheetAsItWas)
{
    FoldScene scene;
    scene.fold({segment(40, 10, 40, 50), segment(10, 40, 50, 40)}, 1.0f);
    EXPECT_EQ(scene.flap.getPixel(50, 30).alpha, 255); // the mirror of (50, 50)
    EXPECT_EQ(scene.sheet.getPixel(50, 50).alpha, 0);

    FoldScene untouched;
    renderPaperFolds(untouched.sheet, untouched.flap, untouched.surface, {segment(40, 10, 40, 50)},
                     {crease(1, 0.25f)}, nullptr, 1.0f);
    EXPECT_TRUE(sameBytes(untouched.sheet, FoldScene().sheet));
    EXPECT_TRUE(allZero(untouched.surface));
}
