/*
 * Follows a placement, a centre with a size, an angle and a selected flag, through saving, loading
 * and moving between frames. Writing nests the values in a property set under a key, together with
 * the image size at that time; reading rescales them to the size of the image they are loaded
 * into. The mode passed to both calls decides the form: stretch stores values in a 1000 x 1000
 * frame, fit-centred stores pixels. The tests therefore read with the mode they wrote with.
 */
#include <gtest/gtest.h>

#include "foundation/SxPlacement.h"
#include "foundation/SxPropertySet.h"

namespace
{
SxPropertySet storedValues(const SxPropertySet& outer, const juce::String& key)
{
    return outer.getPropertySetValue(key);
}

void expectPlacement(const SxPlacement& p, float cx, float cy, float w, float h)
{
    EXPECT_NEAR(p.center.x, cx, 1e-3f);
    EXPECT_NEAR(p.center.y, cy, 1e-3f);
    EXPECT_NEAR(p.scale.x, w, 1e-3f);
    EXPECT_NEAR(p.scale.y, h, 1e-3f);
}
} // namespace

TEST(SxPlacement, ConstructorUpdatesAndIsNotSelected)
{
    const SxPlacement p(SxStrokePoint(10, 20), SxStrokePoint(40, 30));
    EXPECT_FALSE(p.isSelected);
    EXPECT_EQ(p.orientation, 0.0);
    // Half the size lies on each side of the centre: 10 - 40 / 2 = -10 on the left and 20 + 30 / 2
    // = 35 at the bottom.
    EXPECT_NEAR(p.corners[0].x, -10.0f, 1e-4f);
    EXPECT_NEAR(p.corners[3].y, 35.0f, 1e-4f);
}

TEST(SxPlacement, StretchModeIsStoredInAThousandFrame)
{
    SxPlacement p(SxStrokePoint(1000, 500), SxStrokePoint(200, 100));
    SxPropertySet set;
    // Each axis is scaled by 1000 over the image size: x by 0.5, so 1000 becomes 500 and 200
    // becomes 100, and y by 1, so 500 and 100 stay.
    p.writeToPropertySet(set, "placement", SxStrokePoint(2000, 1000), rescaleStretch);

    const SxPropertySet stored = storedValues(set, "placement");
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.center.x"), 500.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.center.y"), 500.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.scale.x"), 100.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.scale.y"), 100.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("origImageSize.x"), 2000.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("origImageSize.y"), 1000.0);
    // The default of -1 tells a stored 0 from a missing value.
    EXPECT_EQ(stored.getIntValue("isSelected", -1), 0);

    // Through the binary form a project is saved in, then read back into an
    // image of another size: it lands in proportion.
    const juce::MemoryBlock bytes = set.writeToMemory();
    // With false the stream reads the block's own memory without copying it, so bytes must outlive
    // the stream.
    juce::MemoryInputStream in(bytes, false);
    SxPropertySet loaded;
    ASSERT_EQ(loaded.readFromStream(in), SxReadStatus::complete);
    SxPlacement back(SxStrokePoint(0, 0), SxStrokePoint(1, 1));
    back.readFromPropertySet(loaded, "placement", SxStrokePoint(4000, 2000), rescaleStretch);
    // From the 1000 frame to 4000 x 2000 the factors are 4 and 2: 500 becomes 2000 and 1000, and
    // 100 becomes 400 and 200.
    expectPlacement(back, 2000, 1000, 400, 200);
    EXPECT_NEAR(back.corners[0].x, 1800.0f, 1e-2f); // updated
}

TEST(SxPlacement, FitCentredModeIsStoredInPixelsAndFittedOnRead)
{
    SxPlacement p(SxStrokePoint(1000, 500), SxStrokePoint(200, 100), 0.25);
    p.isSelected = true;
    SxPropertySet set;
    p.writeToPropertySet(set, "signature", SxStrokePoint(2000, 1000), rescaleFitCentred);

    const SxPropertySet stored = storedValues(set, "signature");
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.center.x"), 1000.0);
    EXPECT_DOUBLE_EQ(stored.getDoubleValue("transform.scale.x"), 200.0);
    EXPECT_EQ(stored.getIntValue("isSelected"), 1);

    SxPlacement back(SxStrokePoint(0, 0), SxStrokePoint(1, 1));
    // Going from 2000 x 1000 to 1000 x 1000, the smaller ratio 0.5 applies to both axes and leaves
    // 500 spare rows. So x = 1000 * 0.5 = 500, y = 500 * 0.5 + 250 = 500 and the size halves.
    back.readFromPropertySet(set, "signature", SxStrokePoint(1000, 1000), rescaleFitCentred);
    expectPlacement(back, 500, 500, 100, 50);
    EXPECT_NEAR(back.orientation, 0.25, 1e-6);
    EXPECT_TRUE(back.isSelected);
}

TEST(SxPlacement, MissingOriginalSizeReadsFromTheThousandFrame)
{
    SxPropertySet values;
    values.setFloatValue("transform.center.x", 500);
    values.setFloatValue("transform.center.y", 500);
    values.setFloatValue("transform.scale.x", 100);
    values.setFloatValue("transform.scale.y", 100);
    SxPropertySet set;
    set.setPropertySetValue("placement", values);

    SxPlacement p(SxStrokePoint(0, 0), SxStrokePoint(1, 1));
    p.isSelected = true;
    // With no stored size the values count as lying in 1000 x 1000. Fitting that into 2000 x 1000
    // keeps the scale at 1 and adds 500 to x.
    p.readFromPropertySet(set, "placement", SxStrokePoint(2000, 1000), rescaleFitCentred);
    expectPlacement(p, 1000, 500, 100, 100);
    EXPECT_FALSE(p.isSelected); // a missing "isSelected" reads as not selected
}

TEST(SxPlacement, MissingKeyGivesAZeroPlacement)
{
    SxPropertySet set;
    // A plain value under the key holds no nested set, so it must read like an absent key.
    set.setValue("notXml", "plain text");
    for (const char* key : {"absent", "notXml"})
        for (int mode : {rescaleStretch, rescaleFitCentred})
        {
            SCOPED_TRACE(key);
            // Starts with nonzero values and selected, so the zeros checked below prove that the
            // read overwrote them.
            SxPlacement p(SxStrokePoint(5, 5), SxStrokePoint(10, 10), 1.0);
            p.isSelected = true;
            p.readFromPropertySet(set, key, SxStrokePoint(800, 600), mode);
            EXPECT_EQ(p.scale.x, 0.0f);
            EXPECT_EQ(p.scale.y, 0.0f);
            EXPECT_EQ(p.orientation, 0.0);
            EXPECT_FALSE(p.isSelected);
            if (mode == rescaleStretch)
            {
                EXPECT_EQ(p.center.x, 0.0f);
                EXPECT_EQ(p.center.y, 0.0f);
            }
            else
            {
                // The fit-centred read adds the centring offset of the 1000 x 1000 frame.
                EXPECT_NEAR(p.center.x, 100.0f, 1e-3f);
                // The scale is min(800, 600) / 1000 = 0.6, so the frame becomes 600 wide and is
                // shifted right by (800 - 600) / 2 = 100, with no spare height.
                EXPECT_NEAR(p.center.y, 0.0f, 1e-3f);
            }
        }
}

TEST(SxPlacement, OrientationSurvivesToFloatPrecision)
{
    SxPlacement p(SxStrokePoint(10, 10), SxStrokePoint(10, 10), 0.1234567891);
    SxPropertySet set;
    p.writeToPropertySet(set, "p", SxStrokePoint(100, 100), rescaleFitCentred);
    SxPlacement back(SxStrokePoint(0, 0), SxStrokePoint(1, 1));
    back.readFromPropertySet(set, "p", SxStrokePoint(100, 100), rescaleFitCentred);
    EXPECT_NEAR(back.orientation, 0.1234567891, 1e-6);
    // The angle is stored as a float, so a double with this many digits comes back close but not
    // equal.
    EXPECT_NE(back.orientation, 0.1234567891);
}

TEST(SxPlacement, RemapBetweenFrames)
{
    SxTransform oldFrame(SxStrokePoint(50, 50), 0.0, SxStrokePoint(100, 100));
    SxTransform newFrame(SxStrokePoint(100, 50), 0.0, SxStrokePoint(200, 100));
    // Both frames are updated before use, since the remap works from their transforms.
    oldFrame.update();
    newFrame.update();
    SxPlacement p(SxStrokePoint(50, 50), SxStrokePoint(10, 10));
    p.remapBetween(newFrame, oldFrame);
    // The middle of the old frame lands in the middle of the new one, and the width doubles with
    // the frame: 10 * 200 / 100 = 20.
    expectPlacement(p, 100, 50, 20, 10);

    // Turning the frame turns the placement with it.
    SxTransform turned(SxStrokePoint(50, 50), 0.5, SxStrokePoint(100, 100));
    turned.update();
    SxPlacement q(SxStrokePoint(50, 50), SxStrokePoint(10, 10), 0.1);
    q.remapBetween(turned, oldFrame);
    // The angles add up, 0.1 + 0.5. The placement sits on the frame's centre, so turning leaves
    // its position and size alone.
    EXPECT_NEAR(q.orientation, 0.6, 1e-6);
    expectPlacement(q, 50, 50, 10, 10);
}
