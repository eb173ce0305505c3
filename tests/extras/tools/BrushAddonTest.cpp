// The brush mask add-on: its mask follows the working image, its tools and
// option rows share one brush size, and it hands its tools back when the
// panel closes; the mask reaches a full-size render scaled.
#include <gtest/gtest.h>

#include "tests/extras/tools/AddonHostLayer.h"
#include "tests/layers/StubLayers.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxSlider.h"

namespace
{
// Drives a BrushAddon through the layer that owns it: tests feed in working images, panel builds,
// slider changes and keys, then read back the mask, the two tools and the shared size. The brush
// size is a static shared by both tools and both sliders, so it would carry over from test to
// test; restore is declared ahead of the layer and is therefore destroyed after it. The addon
// reference is taken from the layer, so it must stay declared below it.
struct BrushAddonHost : testing::Test
{
    ToolSwitchingHost host;
    RestoredOnExit restore{BrushAddon::sharedBrushSize};
    AddonHostLayer<BrushAddon> layer{&host, false};
    BrushAddon& addon = *layer.addon;

    // Reads the mask without a null check, so call it only after imageChanged has been given an
    // image. It stops at the first pixel that differs.
    bool maskIsAll(int value) const
    {
        const SxImageAlphaByte* mask = addon.getMaskImage();
        for (int y = 0; y < mask->getHeight(); ++y)
            for (int x = 0; x < mask->getWidth(); ++x)
                if (mask->getValue(x, y) != value)
                    return false;
        return true;
    }
};
} // namespace

TEST_F(BrushAddonHost, EveryNewWorkingImageStartsAFreshMaskAndNoImageLeavesNone)
{
    ToolSwitchingHost filledHost;
    AddonHostLayer<BrushAddon> filledLayer{&filledHost, true};
    SxImageRgbaBytes photo(300, 200), other(40, 30);
    // The two add-ons differ only in their constructor flag: with false a new mask starts at 0,
    // with true at 255.
    for (auto* tested : {layer.addon, filledLayer.addon})
    {
        tested->imageChanged(&photo, false);
        const SxImageAlphaByte* mask = tested->getMaskImage();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getWidth(), 300);
        EXPECT_EQ(mask->getHeight(), 200);
    }
    EXPECT_TRUE(maskIsAll(0));
    // The 77 marks the old mask, so zeros after the 40 x 30 image show that neither its size nor
    // its content was kept.
    addon.getMaskImage()->fill(77);
    addon.imageChanged(&other, false);
    EXPECT_EQ(addon.getMaskImage()->getWidth(), 40);
    EXPECT_TRUE(maskIsAll(0));
    {
        const SxImageAlphaByte* filled = filledLayer.addon->getMaskImage();
        for (int x = 0; x < 300; x += 37)
            EXPECT_EQ(filled->getValue(x, 199), 255);
    }

    // A layer made before any photo is open.
    addon.imageChanged(nullptr, false);
    EXPECT_EQ(addon.getMaskImage(), nullptr);
}

TEST_F(BrushAddonHost, EitherSizeSliderMovesTheSharedSizeBothToolsAndTheOtherSlider)
{
    layer.buildToolButtons();
    ASSERT_EQ(layer.getTools().size(), 2u);
    EXPECT_EQ(layer.getTools()[0]->getName(), "brushOnTool");
    EXPECT_EQ(layer.getTools()[1]->getName(), "brushOffTool");
    EXPECT_EQ(addon.getBrushOnTool()->getBrushSize(), 120.0f);

    SxSlider* off = addon.getBrushOffSizeSlider();
    // Set without a notification, so the explicit controlChanged is the only path by which 80 can
    // reach the tools and the other slider.
    off->slider->setValue(80.0, juce::dontSendNotification);
    layer.controlChanged(off->slider);
    EXPECT_EQ(BrushAddon::sharedBrushSize, 80.0f);
    EXPECT_EQ(addon.getBrushOnTool()->getBrushSize(), 80.0f);
    EXPECT_EQ(addon.getBrushOffTool()->getBrushSize(), 80.0f);
    EXPECT_EQ(addon.getBrushOnSizeSlider()->slider->getValue(), 80.0);

    // The mask buttons reach the add-on and leave its mask alone.
    SxImageRgbaBytes photo(30, 20);
    addon.imageChanged(&photo, false);
    juce::TextButton fill("fillButton1");
    layer.controlChanged(&fill);
    EXPECT_TRUE(maskIsAll(0));
    EXPECT_EQ(BrushAddon::sharedBrushSize, 80.0f);
}

TEST_F(BrushAddonHost, BracketKeysStepTheSizeByATenthOfTheRangeAndStopAtItsEnds)
{
    EXPECT_FALSE(addon.keyPressed('[')); // no panel yet
    layer.buildToolButtons();

    std::vector<float> sizes;
    // The loop ends only because the key returns false once the size cannot move. From 120 the
    // steps of 25 give 95, 70, 45 and 20; the next would be -5 and is held to 5.
    while (addon.keyPressed('['))
        sizes.push_back(BrushAddon::sharedBrushSize);
    EXPECT_EQ(sizes, (std::vector<float>{95, 70, 45, 20, 5}));
    EXPECT_EQ(addon.getBrushOffTool()->getBrushSize(), 5.0f);
    EXPECT_EQ(addon.getBrushOffSizeSlider()->slider->getValue(), 5.0);

    // 240 + 25 = 265 is held to 250 and still counts as handled, since the size moved; the second
    // press moves nothing and returns false.
    BrushAddon::sharedBrushSize = 240.0f;
    EXPECT_TRUE(addon.keyPressed(']'));
    EXPECT_EQ(BrushAddon::sharedBrushSize, 250.0f);
    EXPECT_FALSE(addon.keyPressed(']'));
    EXPECT_FALSE(addon.keyPressed('x'));
    EXPECT_EQ(BrushAddon::sharedBrushSize, 250.0f);
}

TEST_F(BrushAddonHost, ClosingThePanelHandsTheToolsBackAndForgetsEveryControl)
{
    layer.buildToolButtons();
    // Makes one of the tools active first, so that closing has to clear the host's active tool as
    // well as the layer's list.
    host.setActiveTool(addon.getBrushOffTool());
    layer.destroyControls();

    EXPECT_TRUE(layer.getTools().empty());
    EXPECT_EQ(host.active, nullptr);
    EXPECT_EQ(addon.getBrushOnTool(), nullptr);
    EXPECT_EQ(addon.getBrushOffSizeSlider(), nullptr);
    // Nothing reads the closed panel's controls.
    juce::Slider stray("manualBrushSizeSlider");
    stray.setRange(5, 250, 1);
    stray.setValue(60, juce::dontSendNotification);
    layer.controlChanged(&stray);
    EXPECT_EQ(BrushAddon::sharedBrushSize, 60.0f);
    // 60 is well inside the range, so the refusal comes from the missing panel and not from a
    // limit.
    EXPECT_FALSE(addon.keyPressed('['));

    // A rebuild without a close in between leaves one pair.
    layer.buildToolButtons();
    layer.buildToolButtons();
    EXPECT_EQ(layer.getTools().size(), 2u);
}

TEST_F(BrushAddonHost, TheMaskIsStretchedOverAFullSizeRender)
{
    // Working image 40 x 20, painted on its left half; the render is 80 x 40.
    SxImageRgbaBytes working(40, 20);
    addon.imageChanged(&working, false);
    // The edges are inclusive: columns 0 to 19 are painted, which is why x 19 reads 255 and x 20
    // reads 0 below.
    addon.getMaskImage()->fillRect({0, 0, 19, 19}, 255);

    SxImageRgbaBytes input(80, 40), overlay(80, 40), destination(80, 40);
    input.fill(SxRgbaPixel{255, 0, 0, 200});
    overlay.fill(SxRgbaPixel{255, 200, 0, 0});
    LayerRenderParams params;
    params.inputImage = &input;
    params.dirtyRect = {0, 0, 79, 39};
    addon.compositeThroughMask(params, &destination, &overlay);

    // Columns 5 and 75 lie far from the painted edge, which lands near x 40 once doubled, so any
    // blending there cannot affect them.
    for (int y : {0, 20, 39})
    {
        EXPECT_EQ(destination.getPixel(5, y).red, 200) << y;  // painted: the overlay
        EXPECT_EQ(destination.getPixel(75, y).blue, 200) << y; // unpainted: the input
        EXPECT_EQ(destination.getPixel(75, y).red, 0) << y;
    }
    // The working-size mask itself is untouched.
    EXPECT_EQ(addon.getMaskImage()->getWidth(), 40);
    EXPECT_EQ(addon.getMaskImage()->getValue(19, 10), 255);
    EXPECT_EQ(addon.getMaskImage()->getValue(20, 10), 0);
}
