// The canvas layers' settings: random values, storage in both stack forms,
// the older class name, the published texture choice, the edge placement and
// the custom edge picture.
#include <gtest/gtest.h>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "image/SxImageAlphaByte.h"
#include "layers/CanvasEffect.h"
#include "layers/CanvasEffectV2.h"

// Sets up canvas layers directly, pushes their fields through property sets and compares what
// comes back. The usual path is to set fields, save to a set, load into a second object and save
// again, so keys and defaults are checked together. A WorkingImageCallback supplies the image size
// that the edge placement falls back on, and it counts reported changes. The custom edge is a
// picture kept beside the settings, so several tests follow when it is created, stored, inverted
// and dropped.
TEST(CanvasSettings, RandomValuesStayInTheirRangesAndNeverChooseCustom)
{
    // The seed comes before the first draw because sawSquare depends on which styles the 40 rounds
    // happen to produce.
    SeededSystemRandom seeded(77);
    CanvasEffectV2 canvas;
    bool sawSquare = false;
    for (int round = 0; round < 40; ++round)
    {
        canvas.randomizeSettings();
        EXPECT_GE(canvas.canvasDepth, 0.2f);
        EXPECT_LT(canvas.canvasDepth, 0.5f);
        EXPECT_GE(canvas.canvasScale, 0.4f);
        EXPECT_LT(canvas.canvasScale, 0.6f);
        EXPECT_TRUE(canvas.canvasStyle == 0 || canvas.canvasStyle == 1);
        EXPECT_GE(canvas.artisticEdge, 0.15f);
        EXPECT_GE(canvas.strokeSizeStrength, 0.25f);
        EXPECT_GE(canvas.paintedEdgeStrength, 0.25f);
        EXPECT_NE(canvas.paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
        // One round may pick another style, so the flag gathers over all rounds and is checked
        // only after the loop.
        sawSquare = sawSquare || canvas.paintedEdgeStyleMode == CanvasEffectV2::styleSquare;
        EXPECT_EQ(canvas.canvasColor, (SxRgbaPixel{255, 255, 255, 255}));
        EXPECT_EQ(canvas.canvasColorStrength, 1.0f);
    }
    EXPECT_TRUE(sawSquare);
    EXPECT_FALSE(canvas.includeInLayerPresets);
    EXPECT_TRUE(canvas.isCanvasLayer());
    EXPECT_EQ(canvas.getTypeName(), "Canvas");
    EXPECT_EQ(canvas.getCategoryName(), "Canvas");
}

TEST(CanvasSettings, MissingKeysLoadTheirOwnDefaults)
{
    WorkingImageCallback working(300, 200);
    CanvasEffectV2 canvas;
    canvas.callback = &working;
    // The fields start away from their defaults, so the checks below show that loading resets them
    // and does not merely leave them alone.
    canvas.paintedEdgeStyleMode = CanvasEffectV2::styleSquare;
    canvas.edgeImageName = "Edge_03";
    // Three different numbers, so a mix-up between the strengths would show as well as a reset.
    canvas.strokeSizeStrength = 0.31f;
    canvas.canvasBlendStrength = 0.32f;
    canvas.paintedEdgeStrength = 0.33f;
    load(canvas, {});

    EXPECT_EQ(canvas.canvasColorStrength, 1.0f);
    EXPECT_EQ(canvas.canvasScale, 0.5f);
    EXPECT_EQ(canvas.canvasColor, SxRgbaPixel{});
    EXPECT_EQ(canvas.canvasDepth, 0.0f);
    EXPECT_EQ(canvas.canvasStyle, 0);
    EXPECT_EQ(canvas.artisticEdge, 0.0f);
    EXPECT_EQ(canvas.edgeImageName, "aNone");
    EXPECT_EQ(canvas.paintedEdgeStyleMode, 0);
    EXPECT_EQ(canvas.customEdgeName, "");
    // The three edge strengths keep their values.
    EXPECT_EQ(canvas.strokeSizeStrength, 0.31f);
    EXPECT_EQ(canvas.canvasBlendStrength, 0.32f);
    EXPECT_EQ(canvas.paintedEdgeStrength, 0.33f);
    // The placement spreads over the working image.
    EXPECT_EQ(canvas.edgePlacement.center.x, 150.0f);
    EXPECT_EQ(canvas.edgePlacement.center.y, 100.0f);
    // The scale is the full width and height in pixels and the centre is half of each: 300 x 200
    // gives centre 150, 100 and scale 300, 200.
    EXPECT_EQ(canvas.edgePlacement.scale.x, 300.0f);
    EXPECT_EQ(canvas.edgePlacement.scale.y, 200.0f);
    EXPECT_EQ(canvas.edgePlacement.orientation, 0.0);
}

TEST(CanvasSettings, AnEmptyEdgeNameStaysEmpty)
{
    CanvasEffectV2 canvas;
    canvas.edgeImageName = "";
    CanvasEffectV2 copy;
    // A stored empty name must not be taken for a missing key: the missing key loads as "aNone",
    // as the test above shows, while the stored empty text comes back empty.
    load(copy, saved(canvas));
    EXPECT_EQ(copy.edgeImageName, "");
    canvas.edgeImageName = "aNone";
    load(copy, saved(canvas));
    EXPECT_EQ(copy.edgeImageName, "aNone");
}

TEST(CanvasSettings, SaveAndLoadGiveTheSameSetInBothForms)
{
    WorkingImageCallback working(400, 300);
    // The flat form keeps the picture under the key customEdge_data; the nested form keeps it in
    // the set's list of alpha images and writes no such key.
    for (const bool nested : {false, true})
    {
        CanvasEffectV2 canvas;
        canvas.callback = &working;
        canvas.canvasColor = SxRgbaPixel{200, 10, 20, 30};
        canvas.canvasColorStrength = 0.5f;
        canvas.canvasStyle = 1;
        canvas.edgeImageName = "Edge_02";
        canvas.edgePlacement = SxPlacement({120.0f, 80.0f}, {200.0f, 150.0f}, 0.3);
        SxImageRgbaBytes picture(8, 4);
        picture.fill(SxRgbaPixel{255, 30, 60, 90});
        // Choosing a picture also switches the style to Custom and takes the file's full path as
        // the edge name; the test sets neither itself.
        canvas.imageChosen(&picture, juce::File("/pictures/edge.png"));
        EXPECT_EQ(canvas.paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
        ASSERT_NE(canvas.getCustomEdge(), nullptr);
        // The custom edge has one byte per pixel: the colour values 30, 60 and 90 end up as 60.
        EXPECT_EQ(canvas.getCustomEdge()->getValue(3, 2), 60);

        const SxPropertySet first = saved(canvas, nested);
        EXPECT_EQ(first.getValue("customEdgeName"), "/pictures/edge.png");
        EXPECT_EQ(first.getNumAlphaImages(), nested ? 1 : 0);
        EXPECT_EQ(first.containsKey("customEdge_data"), !nested);

        CanvasEffectV2 copy;
        copy.callback = &working;
        load(copy, first, nested);
        // Saving the copy again compares every stored pair, including settings that have no check
        // of their own here.
        EXPECT_EQ(saved(copy, nested).getPairs(), first.getPairs());
        ASSERT_NE(copy.getCustomEdge(), nullptr);
        EXPECT_EQ(copy.getCustomEdge()->getWidth(), 8);
        EXPECT_EQ(copy.getCustomEdge()->getValue(3, 2), 60);
        EXPECT_NEAR(copy.edgePlacement.center.x, 120.0f, 1e-3);
        EXPECT_NEAR(copy.edgePlacement.scale.y, 150.0f, 1e-3);
        EXPECT_NEAR(copy.edgePlacement.orientation, 0.3, 1e-6);
        EXPECT_EQ(copy.canvasColor, (SxRgbaPixel{200, 10, 20, 30}));

        // Leaving Custom keeps the picture in memory but no longer stores it.
        copy.paintedEdgeStyleMode = CanvasEffectV2::styleArtisticEdge;
        const SxPropertySet plain = saved(copy, nested);
        EXPECT_EQ(plain.getValue("customEdgeName"), "");
        EXPECT_FALSE(plain.containsKey("customEdge_data"));
        EXPECT_NE(copy.getCustomEdge(), nullptr);
    }
}

TEST(CanvasSettings, TheCanvasKeysAreWrittenInOrderAfterTheLayerKeys)
{
    // The older class is used here, so the list ends at artisticEdge, without the edge keys of
    // CanvasEffectV2.
    CanvasEffect canvas;
    const juce::StringArray keys = saved(canvas).getPairs().getAllKeys();
    // Key texts differ from field names in places: canvasScale is stored as velumbraCanvasScale,
    // and the colour is split into four keys. Changing a text here means sets already stored no
    // longer load that value.
    const juce::StringArray expected{"layerName", "layerOpacity", "visible", "canvasDepth", "velumbraCanvasScale",
                                     "canvasStyle", "canvasColor.red", "canvasColor.green", "canvasColor.blue",
                                     "canvasColor.alpha", "canvasColorStrength", "artisticEdge"};
    EXPECT_EQ(keys, expected);
}

TEST(CanvasSettings, AStoredCanvasEffectLoadsAsTheNewCanvasLayer)
{
    ScopedStubRegistry registry;
    registerLayerPrototype(new CanvasEffect());
    registerLayerPrototype(new CanvasEffectV2());

    CanvasEffect old;
    old.canvasDepth = 0.42f;
    old.canvasScale = 0.33f;
    old.canvasStyle = 1;
    old.canvasColor = SxRgbaPixel{255, 240, 230, 220};
    SxPropertySet stack;
    // Numbering in a stored stack starts at 1, so a count of 1 goes with ClassName1 and
    // EffectDictionary1.
    stack.setIntValue("LayerCount", 1);
    stack.setStringValue("ClassName1", "CanvasEffect");
    stack.setPropertySetValue("EffectDictionary1", saved(old));

    StackFixture fixture(60, 40);
    WorkingImageCallback working(60, 40);
    fixture.manager.loadFromPropertySet(stack, &working, nullptr, false);
    // One stored layer gives a stack of two: index 0 does not come from the stored set, and the
    // loaded canvas follows at index 1.
    ASSERT_EQ(fixture.manager.getNumLayers(), 2);
    auto* canvas = dynamic_cast<CanvasEffectV2*>(fixture.manager.getLayer(1));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getClassName(), "CanvasEffectV2");
    EXPECT_FLOAT_EQ(canvas->canvasDepth, 0.42f);
    EXPECT_FLOAT_EQ(canvas->canvasScale, 0.33f);
    EXPECT_EQ(canvas->canvasStyle, 1);
    EXPECT_EQ(canvas->canvasColor, (SxRgbaPixel{255, 240, 230, 220}));
    // The older class never wrote these settings, so they take the defaults for missing keys, and
    // the placement spreads over the 60 x 40 working image.
    EXPECT_EQ(canvas->edgeImageName, "aNone");
    EXPECT_EQ(canvas->paintedEdgeStyleMode, 0);
    EXPECT_EQ(canvas->edgePlacement.scale.x, 60.0f);

    // The texture choice is published for the painting effects.
    SxPropertySet& shared = fixture.manager.getSharedSettings();
    // The fallback of -1 differs from both expected values, so a key that was never published
    // fails the check.
    EXPECT_EQ(shared.getIntValue("velumbraCanvasStyle", -1), 1);
    EXPECT_FLOAT_EQ((float) shared.getDoubleValue("velumbraCanvasScale", -1.0), 0.33f);
}

TEST(CanvasSettings, TextureNamesByStyle)
{
    // Only style 0 has the large texture; other numbers, even 2 and -1 outside the two styles,
    // fall to the medium one, so a bad stored style still gets a name.
    EXPECT_EQ(CanvasLayerBase::getCanvasTextureName(0), "Canvas_Large_t");
    EXPECT_EQ(CanvasLayerBase::getCanvasTextureName(1), "Canvas_Medium_t");
    EXPECT_EQ(CanvasLayerBase::getCanvasTextureName(2), "Canvas_Medium_t");
    EXPECT_EQ(CanvasLayerBase::getCanvasTextureName(-1), "Canvas_Medium_t");
}

TEST(CanvasEdgePlacement, FollowsTheImageAndItsResets)
{
    CanvasEffectV2 canvas;
    SxImageRgbaBytes photo(800, 600);
    // No callback is set yet, so the placement takes its size from the photo itself: 800 x 600
    // gives centre 400, 300.
    canvas.sourceImageChanged(&photo, false);
    EXPECT_EQ(canvas.edgePlacement.center.x, 400.0f);
    EXPECT_EQ(canvas.edgePlacement.scale.y, 600.0f);

    SxImageRgbaBytes small(200, 300);
    // Each axis scales by its own factor: x by 200/800, so centre 400 becomes 100, and y by
    // 300/600, so height 600 becomes 300.
    canvas.rescaleToImage(&photo, &small);
    EXPECT_FLOAT_EQ(canvas.edgePlacement.center.x, 100.0f);
    EXPECT_FLOAT_EQ(canvas.edgePlacement.scale.y, 300.0f);
    // The arguments keep the order of the rescale call, yet the step runs backwards: width 200
    // returns to 800.
    canvas.restoreScale(&photo, &small);
    EXPECT_FLOAT_EQ(canvas.edgePlacement.scale.x, 800.0f);

    WorkingImageCallback working(500, 250);
    canvas.callback = &working;
    // A turned placement first, so the reset is seen to clear the angle along with the position
    // and size.
    canvas.edgePlacement.orientation = 0.4;
    canvas.resetEdgePlacement();
    EXPECT_EQ(canvas.edgePlacement.center.x, 250.0f);
    EXPECT_EQ(canvas.edgePlacement.center.y, 125.0f);
    EXPECT_EQ(canvas.edgePlacement.scale.x, 500.0f);
    EXPECT_EQ(canvas.edgePlacement.orientation, 0.0);
    EXPECT_EQ(working.changes, 1);
}

TEST(CanvasCustomEdge, ChoosingCancellingAndInverting)
{
    WorkingImageCallback working(50, 50);
    CanvasEffectV2 canvas;
    canvas.callback = &working;
    canvas.paintedEdgeStyleMode = CanvasEffectV2::styleCustom;
    // With no picture to fall back on, cancelling cannot leave the style at Custom and moves it to
    // the artistic edge.
    canvas.imageChooserCancelled();
    EXPECT_EQ(canvas.paintedEdgeStyleMode, CanvasEffectV2::styleArtisticEdge);

    SxImageRgbaBytes picture(4, 4);
    picture.fill(SxRgbaPixel{255, 10, 20, 31});
    canvas.imageChosen(&picture, juce::File("/pictures/edge.jpg"));
    EXPECT_EQ(canvas.getCustomEdge()->getValue(0, 0), 20);
    // The count covers both calls so far: the cancelled choice and the chosen picture together
    // report one change.
    EXPECT_EQ(working.changes, 1);

    // A cancelled choice keeps an existing picture and the style.
    canvas.imageChooserCancelled();
    EXPECT_EQ(canvas.paintedEdgeStyleMode, CanvasEffectV2::styleCustom);

    canvas.invertCustomEdge();
    // Inverting takes each byte from 255: 255 - 20 = 235.
    EXPECT_EQ(canvas.getCustomEdge()->getValue(0, 0), 235);

    // A new photo drops the picture.
    SxImageRgbaBytes photo(10, 10);
    canvas.sourceImageChanged(&photo, false);
    EXPECT_EQ(canvas.getCustomEdge(), nullptr);
}

TEST(CanvasCustomEdge, AStoredCustomStyleWithoutItsPictureHasNone)
{
    CanvasEffectV2 canvas;
    SxPropertySet set;
    set.setIntValue("paintedEdgeStyleMode", CanvasEffectV2::styleCustom);
    set.setStringValue("customEdgeName", "missing.png");
    load(canvas, set, false);
    // The style stays Custom although no picture could be loaded, in either form. Code that sees
    // Custom must therefore still check getCustomEdge for null.
    EXPECT_EQ(canvas.paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
    EXPECT_EQ(canvas.getCustomEdge(), nullptr);
    load(canvas, set, true);
    EXPECT_EQ(canvas.getCustomEdge(), nullptr);
}
