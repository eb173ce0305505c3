/*
 * Checks how a sprite sheet turns an atlas description and an image into frames, a vertex and
 * index list, fitted sizes and average colours, and how a sprite takes its texture coordinates and
 * matrix from that. Each sheet test builds a description as text, passes it with an image and a
 * scale to load, then reads the results back. Load comes first because the frame queries answer
 * from what it parsed. Unless told otherwise the sheet takes over the image pointer, so images
 * made with new are not deleted here. Rectangles hold inclusive edges, so a width is right - left
 * + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "tests/gpu/SpriteTestSupport.h"
#include "tests/support/GeometryExpectations.h"

namespace
{
// A 512 x 256 sheet the tests load; the sheet owns it.
SxImageRgbaBytes* newSheetImage()
{
    return new SxImageRgbaBytes(512, 256);
}
} // namespace

// Every frame adds four vertices and six indices, so frame 1 starts at vertex 4 and index 6, and
// its two triangles share the corners 4 and 6.
TEST(SpriteSheet, FramesVerticesAndIndicesOfTheDescription)
{
    const juce::String text = atlasText({{0, 0, 64, 32}, {64, 0, 64, 32}, {0, 32, 32, 64}});
    SpriteSheet sheet;
    sheet.load(newSheetImage(), text, 1.0f);
    ASSERT_EQ(sheet.getFrameCount(), 3);
    const SpriteFrame& frame = sheet.getFrame(1);
    EXPECT_EQ(frame.name, "frame2");
    expectRect(frame.rectangle, 64, 0, 127, 31);
    EXPECT_EQ(frame.firstIndex, 6);
    EXPECT_EQ(std::vector<std::uint32_t>(sheet.indices.begin() + 6, sheet.indices.begin() + 12),
              (std::vector<std::uint32_t>{4, 5, 6, 6, 7, 4}));
    ASSERT_EQ(sheet.vertices.size(), 12u);
    // Vertex 5 is the second corner of frame 1. Its x is the frame's width, 64, measured from the
    // frame's own left edge, while its u is the inclusive right edge in the sheet, 127 of 512.
    EXPECT_FLOAT_EQ(sheet.vertices[5].x, 64.0f);
    EXPECT_FLOAT_EQ(sheet.vertices[5].u, 127.0f / 512.0f);

    SpriteSheet quarter;
    quarter.load(newSheetImage(), text, 0.25f);
    // The scale applies to place and size before the inclusive edge is taken: left 64 x 0.25 = 16,
    // width 64 x 0.25 = 16, so right is 16 + 16 - 1 = 31.
    expectRect(quarter.getFrame(1).rectangle, 16, 0, 31, 7);

    // "count" read as a number and truncated.
    SpriteSheet truncated;
    truncated.load(newSheetImage(), atlasText({{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}}, "2.9"), 1.0f);
    EXPECT_EQ(truncated.getFrameCount(), 2);

    SpriteSheet unparsed;
    unparsed.load(newSheetImage(), "not a description", 1.0f);
    EXPECT_EQ(unparsed.getFrameCount(), 0);
}

TEST(SpriteSheet, FittedSizesAndTheSmallestExtent)
{
    SpriteSheet empty;
    // With no frame loaded there is nothing to measure, and the result is the large value 50000
    // rather than 0.
    EXPECT_FLOAT_EQ(empty.getSmallestFittedExtent(SxStrokePoint(100, 100)), 50000.0f);

    SpriteSheet sheet;
    sheet.load(newSheetImage(), atlasText({{0, 0, 64, 32}, {64, 0, 32, 64}}), 1.0f);
    // Fitting keeps the frame's proportions and lets its longer side fill the box: 64 x 32 in 100
    // x 100 gives 100 x 50, and 32 x 64 gives 50 x 100.
    const SxStrokePoint wide = sheet.getFittedSize(0, SxStrokePoint(100, 100));
    const SxStrokePoint tall = sheet.getFittedSize(1, SxStrokePoint(100, 100));
    EXPECT_FLOAT_EQ(wide.x, 100.0f);
    EXPECT_FLOAT_EQ(wide.y, 50.0f);
    EXPECT_FLOAT_EQ(wide.pressure, 1.0f);
    EXPECT_FLOAT_EQ(tall.x, 50.0f);
    EXPECT_FLOAT_EQ(tall.y, 100.0f);
    EXPECT_FLOAT_EQ(sheet.getSmallestFittedExtent(SxStrokePoint(100, 100)), 50.0f);
}

// Descriptions from files: a frame without height, indices outside the list
// and an absurd count neither crash nor divide by zero.
TEST(SpriteSheet, DamagedDescriptionsAreHandledSoundly)
{
    SpriteSheet sheet;
    sheet.load(newSheetImage(), atlasText({{0, 0, 64, 0}, {0, 0, 20, 10}}), 1.0f);
    const SxStrokePoint flat = sheet.getFittedSize(0, SxStrokePoint(100, 100));
    EXPECT_EQ(flat.x, 0.0f);
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_FLOAT_EQ(sheet.getSmallestFittedExtent(SxStrokePoint(100, 100)), 50.0f); // the flat frame is passed over
    EXPECT_EQ(sheet.getFittedSize(7, SxStrokePoint(100, 100)).x, 0.0f);
    EXPECT_EQ(sheet.getFittedSize(-1, SxStrokePoint(100, 100)).x, 0.0f);
    // Two frames exist, so index 2 is one past the end and yields an empty frame instead of an
    // out-of-range read.
    EXPECT_EQ(sheet.getFrame(2).rectangle, SxFloatRect(0, 0, 0, 0));
    EXPECT_EQ(sheet.copyFrameImage(2), nullptr);
    // Frame 0 does exist, but with no height it has no pixels to copy.
    EXPECT_EQ(sheet.copyFrameImage(0), nullptr);

    Sprite sprite;
    sprite.setSheetFrame(sheet, 5);
    // The sprite keeps the index it was given even though the sheet has no such frame; just the
    // texture coordinates fall back to zero.
    EXPECT_EQ(sprite.frameIndex, 5);
    for (float c : sprite.textureCoordinates)
        EXPECT_EQ(c, 0.0f);

    SpriteSheet huge;
    huge.load(newSheetImage(), atlasText({{0, 0, 8, 8}}, "1e12"), 1.0f);
    EXPECT_EQ(huge.getFrameCount(), SpriteSheet::maximumFrameCount);
}

// Atlas numbers come from the resource pack: numbers far outside the sheet
// made undefined float-to-int casts and a 20000 x 20000 copy; frames that are
// not numbers are left out, the others are clipped to the sheet.
TEST(SpriteSheet, AtlasNumbersOutsideTheSheetAreClippedOrLeftOut)
{
    struct Case
    {
        const char* name;
        const char *x, *y, *width, *height;
        int frames;
        SxFloatRect rectangle; // of frame 0, when there is one
    };
    // Clipping works on the edges. From -100 with width 110 the right edge is -100 + 110 - 1 = 9,
    // leaving 0 to 9. A frame wholly to the right gets left 512 and right 511, which is a width of
    // 0, yet it still counts as a frame.
    const Case cases[] = {
        {"inside", "8", "4", "16", "8", 1, {8, 4, 23, 11}},
        {"frame at 1e30", "1e30", "0", "8", "8", 1, {512, 0, 511, 7}},
        {"width 3e9", "0", "0", "3e9", "8", 1, {0, 0, 511, 7}},
        {"20000 x 20000", "0", "0", "20000", "20000", 1, {0, 0, 511, 255}},
        {"negative place", "-100", "-100", "110", "110", 1, {0, 0, 9, 9}},
        {"beyond a double", "1e400", "0", "8", "8", 0, {}},
        {"infinite height", "0", "0", "8", "inf", 0, {}},
        {"not a number", "nan", "0", "8", "8", 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxPropertySet set;
        set.setIntValue("count", 2);
        set.setStringValue("1_x", c.x);
        set.setStringValue("1_y", c.y);
        set.setStringValue("1_width", c.width);
        set.setStringValue("1_height", c.height);
        // A second, valid entry follows the one under test, to show that a bad entry does not
        // spoil its neighbours. Keys count from 1, frames from 0.
        for (const char* key : {"2_x", "2_y", "2_width", "2_height"})
            set.setStringValue(key, "4");
        SpriteSheet sheet;
        sheet.load(newSheetImage(), set.createXml()->toString(), 1.0f);

        ASSERT_EQ(sheet.getFrameCount(), c.frames + 1);
        ASSERT_EQ(sheet.vertices.size(), 4u * (size_t) sheet.getFrameCount());
        const SpriteFrame& last = sheet.getFrame(c.frames);
        expectRect(last.rectangle, 4, 4, 7, 7);
        // Frames left out leave no gap: when the first entry is dropped, the second becomes frame
        // 0 and its indices start at 0, otherwise at 6.
        EXPECT_EQ(last.firstIndex, 6 * c.frames);
        if (c.frames == 0)
            continue;
        expectRect(sheet.getFrame(0).rectangle, c.rectangle.left, c.rectangle.top, c.rectangle.right,
                   c.rectangle.bottom);
        // The frame of width 0 passes through here too, so fitting must not divide by its width.
        const SxStrokePoint fitted = sheet.getFittedSize(0, SxStrokePoint(100, 100));
        EXPECT_TRUE(std::isfinite(fitted.x) && std::isfinite(fitted.y));
        std::unique_ptr<SxImageRgbaBytes> copy(sheet.copyFrameImage(0));
        if (copy != nullptr)
        {
            EXPECT_LE(copy->getWidth(), 512);
            EXPECT_LE(copy->getHeight(), 256);
        }
    }
}

TEST(SpriteSheet, AverageColourIsAlphaWeighted)
{
    auto* image = new SxImageRgbaBytes(4, 1);
    image->setPixel(SxRgbaPixel::fromArgb(255, 200, 100, 0), 0, 0);
    image->setPixel(SxRgbaPixel::fromArgb(0, 9, 9, 9), 1, 0);
    SpriteSheet sheet;
    sheet.load(image, atlasText({{0, 0, 2, 1}, {2, 0, 2, 1}}), 1.0f);
    // Alpha is the plain mean, (255 + 0) / 2 cut to 127. The transparent pixel has no weight in
    // the colour, so its 9, 9, 9 does not pull 200, 100, 0 down.
    EXPECT_EQ(sheet.getFrame(0).averageColour, SxRgbaPixel::fromArgb(127, 200, 100, 0));
    EXPECT_EQ(sheet.getFrame(1).averageColour, SxRgbaPixel()); // all transparent
    EXPECT_GT(sheet.getFrame(0).averageLab[1], 40.0f);         // L* of a warm orange
    EXPECT_EQ(sheet.getFrame(0).averageLab[0], 0.0f);
}

TEST(SpriteSheet, KeepsItsImageInTextureOrderAndGivesItBack)
{
    SxImageRgbaBytes image(2, 2);
    image.setPixel(SxRgbaPixel::fromArgb(1, 2, 3, 4), 0, 0);
    {
        SpriteSheet sheet;
        // The image lives on the stack, so ownership must be given up before the sheet is
        // destroyed, or it would delete memory that did not come from new.
        sheet.setOwnsImage(false);
        sheet.load(&image, atlasText({{0, 0, 2, 2}}), 1.0f);
        const auto* bytes = image.getRowPointer(0);
        // While loaded, the bytes run red, green, blue, alpha. The inner block then ends the
        // sheet's life, so the checks after it see the image as handed back.
        EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{2, 3, 4, 1}));
    }
    EXPECT_EQ(image.getPixel(0, 0), SxRgbaPixel::fromArgb(1, 2, 3, 4));
    EXPECT_EQ(image.getReferenceCount(), 1);
}

TEST(Sprite, SheetFrameCoordinatesScalingAndTheModelMatrix)
{
    SpriteSheet sheet;
    sheet.load(newSheetImage(), atlasText({{0, 0, 64, 32}, {0, 0, 10.7, 20}}), 1.0f);
    Sprite sprite;
    EXPECT_EQ(sprite.colour, SxRgbaPixel::fromArgb(255, 0, 0, 0));
    EXPECT_FLOAT_EQ(sprite.opacity, 1.0f);
    sprite.setSheetFrame(sheet, 0);
    // Corners run top left, top right, bottom right, bottom left, with inclusive edges over the
    // sheet size: 63 / 512 and 31 / 256.
    const float expected[8] = {0, 0, 0.123046875f, 0, 0.123046875f, 0.12109375f, 0, 0.12109375f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(sprite.textureCoordinates[i], expected[i]) << i;

    sprite.setPosition(10, 20);
    sprite.setSize(30, 40);
    sprite.setPivot(1, 2);
    sprite.setOrigin(3, 4);
    sprite.scaleBy(2);
    EXPECT_FLOAT_EQ(sprite.positionX, 20);
    EXPECT_FLOAT_EQ(sprite.positionY, 40);
    EXPECT_FLOAT_EQ(sprite.width, 60);
    EXPECT_FLOAT_EQ(sprite.height, 80);
    // Pivot and origin keep their values under scaling; position and size double.
    EXPECT_FLOAT_EQ(sprite.pivotX, 1);
    EXPECT_FLOAT_EQ(sprite.originY, 4);

    // Below 0.00001 radians there is no turn; above, there is.
    Sprite dab;
    dab.setSize(10, 10);
    float m[16];
    dab.setOrientation(0.000005f);
    dab.getModelMatrix(m, 0, 0);
    EXPECT_EQ(m[1], 0.0f);
    dab.setOrientation(0.00002f);
    dab.getModelMatrix(m, 0, 0);
    EXPECT_NE(m[1], 0.0f);

    // A quarter turn about the centre keeps the centre; with the pivot at the
    // middle of the right edge, that point stays put instead.
    auto apply = [&](float x, float y, float& ox, float& oy) {
        // The matrix is stored by columns, with the translation in elements 12 and 13. The lambda
        // holds m by reference, so it uses whichever matrix was computed last.
        ox = m[0] * x + m[4] * y + m[12];
        oy = m[1] * x + m[5] * y + m[13];
    };
    float ox, oy;
    dab.setOrientation(1.5707963f);
    dab.getModelMatrix(m, 0, 0);
    apply(5, 5, ox, oy);
    EXPECT_NEAR(ox, 5, 1e-4);
    EXPECT_NEAR(oy, 5, 1e-4);
    // The pivot is an offset from the centre: (5, 0) on a 10 x 10 dab is the point (10, 5).
    dab.setPivot(5, 0);
    dab.getModelMatrix(m, 0, 0);
    apply(10, 5, ox, oy);
    EXPECT_NEAR(ox, 10, 1e-4);
    EXPECT_NEAR(oy, 5, 1e-4);

    // The sheet's quad of a 10.7 pixel frame counts as 10 pixels wide.
    Sprite scaled;
    scaled.setSize(20, 20);
    scaled.getModelMatrix(m, static_cast<int>(sheet.getFrame(1).rectangle.right - sheet.getFrame(1).rectangle.left + 1), 20);
    // The cast cuts 10.7 to 10, and the sprite's width of 20 over 10 gives a scale of 2.
    EXPECT_FLOAT_EQ(m[0], 2.0f);
}
