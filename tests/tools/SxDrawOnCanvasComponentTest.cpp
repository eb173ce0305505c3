// The signature pad and its dialog driven through their handlers: dab
// spacing along a drag, the redraw from stored strokes, and Apply, Cancel and
// Clear of the dialog.
#include <gtest/gtest.h>

#include "image/SxImageAlphaByte.h"
#include "tests/tools/ToolFakes.h"
#include "tools/SxDrawOnCanvasComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInputCloseComponent.h"

namespace
{
// Tests a drawing pad and the dialog built around one. The pad records strokes in its own
// coordinates and inks them into a mask of twice its size, where 255 is blank paper and low values
// are ink. The client keeps the lists it is sent: reported ones from a pad at the release, applied
// ones from the dialog's Apply. The dialog has to be opened before its pad and buttons exist, and
// Apply and Cancel take them away again, while Clear leaves them.
struct PadClient : SxDrawOnCanvasComponentCallback, SxDrawCanvasDialogCallback
{
    void strokesChanged(SxDrawOnCanvasComponent*, std::vector<SxStrokePointList> s) override { reported.push_back(s); }
    void drawingApplied(SxDrawCanvasDialogComponent*, std::vector<SxStrokePointList> s) override { applied.push_back(s); }
    // Indexed by report, then stroke, then point.
    std::vector<std::vector<SxStrokePointList>> reported;
    std::vector<std::vector<SxStrokePointList>> applied;
};

// The editor's 700 x 250 pad on the signature's 1400 x 500 mask.
struct Pad : testing::Test
{
    Pad()
    {
        mask.fill(255);
        pad.setBounds(0, 0, 700, 250);
        pad.setMaskImage(&mask);
    }
    void press(float x, float y) { pad.mouseDown(canvasEvent(pad, {x, y})); }
    void drag(float x, float y) { pad.mouseDrag(canvasEvent(pad, {x, y})); }
    void release(float x, float y) { pad.mouseUp(canvasEvent(pad, {x, y})); }

    // Declared before the pad, which keeps a pointer to it, and so destroyed after it.
    SxImageAlphaByte mask{1400, 500};
    PadClient client;
    SxDrawOnCanvasComponent pad{"signatureDrawnComponent", &client};
};
} // namespace

TEST_F(Pad, AClickIsOnePointAndOneDabAtTheMaskScale)
{
    press(100, 50);
    release(100, 50);
    ASSERT_EQ(client.reported.size(), 1u);
    ASSERT_EQ(client.reported[0].size(), 1u);
    EXPECT_EQ(client.reported[0][0].size(), 1u);
    EXPECT_LT(mask.getValue(200, 100), 50);  // ink under the dab at twice the pad position
    EXPECT_EQ(mask.getValue(220, 100), 255); // a 15-pixel dab reaches 7 pixels
    // The display shows the ink at once.
    EXPECT_EQ(pad.displayImage.getPixelAt(200, 100).getRed(), mask.getValue(200, 100));
}

TEST_F(Pad, DragPointsFollowAtOneSeventhOfTheDabFromTheLastRecordedPoint)
{
    press(0, 100);
    drag(100, 100);
    // The reference stays good because the later drags extend this stroke and start no other.
    const auto& stroke = pad.strokes.back();
    // 100 / (15 / 7) is 46.67, so 46 whole steps fit.
    ASSERT_EQ(stroke.size(), 47u); // the press and 46 more
    const float spacing = 15.0f / 7.0f;
    EXPECT_NEAR(stroke[1].x, spacing, 1e-4f);
    EXPECT_NEAR(stroke.back().x, 46 * spacing, 1e-3f); // about 98.57
    drag(101, 100);
    // From 98.57 to 101 is 2.43, enough for one step of 2.14. The same drag again finds 0.29 left
    // and adds nothing.
    ASSERT_EQ(stroke.size(), 48u);
    EXPECT_NEAR(stroke.back().x, 47 * spacing, 1e-3f); // about 100.71
    drag(101, 100);
    EXPECT_EQ(stroke.size(), 48u);
    // Pad position (50, 100), halfway along the drag.
    EXPECT_LT(mask.getValue(100, 200), 50);
}

TEST_F(Pad, RedrawScalesStrokesFromTheReferencePadAndSmoothsThem)
{
    pad.setStrokes({{{700, 250}}, {{100, 50}, {150, 110}, {200, 50}}});
    EXPECT_EQ(mask.getValue(1399, 499), 255); // setStrokes leaves the mask alone
    pad.redrawStrokes();
    // The corner point (700, 250) lands on (1400, 500), just outside the mask; the part of its dab
    // that falls inside still has to be drawn.
    EXPECT_LT(mask.getValue(1399, 499), 128);
    // The middle point moved to its neighbours' midpoint (150, 50), mask (300, 100).
    EXPECT_LT(mask.getValue(300, 100), 50);
    // Where the middle point (150, 110) would have left ink without smoothing.
    EXPECT_EQ(mask.getValue(300, 220), 255);
}

TEST_F(Pad, PaintsRedUntilAMaskIsSet)
{
    SxDrawOnCanvasComponent bare("preview", nullptr);
    bare.setBounds(0, 0, 70, 25);
    juce::Image shot(juce::Image::ARGB, 70, 25, true);
    {
        // The block ends the Graphics object before the image's pixels are read.
        juce::Graphics g(shot);
        bare.paint(g);
    }
    EXPECT_EQ(shot.getPixelAt(10, 10), juce::Colour(255, 0, 0));
    SxImageAlphaByte small(70, 25);
    small.fill(255);
    bare.setMaskImage(&small);
    {
        juce::Graphics g(shot);
        bare.paint(g);
    }
    EXPECT_EQ(shot.getPixelAt(10, 10), juce::Colours::white);
}

TEST(AlphaRegionToImage, CopiesOnlyTheClippedRegionAsOpaqueGrey)
{
    SxImageAlphaByte mask(4, 3);
    mask.fill(200);
    juce::Image image(juce::Image::ARGB, 4, 3, true);
    // The left edge 1.9 is cut down to column 1, the top is clipped to row 0, the right to the
    // last column, and a bottom of 0.5 leaves row 0 alone.
    mask.copyRegionToImage(image, {1.9f, -5.0f, 10.0f, 0.5f});
    EXPECT_EQ(image.getPixelAt(1, 0), juce::Colour(200, 200, 200));
    EXPECT_EQ(image.getPixelAt(3, 0), juce::Colour(200, 200, 200));
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
    juce::Image rgb(juce::Image::RGB, 4, 3, true);
    mask.copyRegionToImage(rgb, {0, 0, 3, 2}); // not 32-bit: left alone
    // A cleared RGB image is black, so black means untouched.
    EXPECT_EQ(rgb.getPixelAt(0, 0), juce::Colours::black);
}

//==== The dialog ======================================================================

namespace
{
struct DrawDialog : testing::Test
{
    DrawDialog()
    {
        mask.fill(255);
        mainComponent.setSize(1200, 800);
        // The overlay becomes a child of this component, so the dialog needs no window.
        dialog.parentOverride = &mainComponent;
    }
    void open(std::vector<SxStrokePointList> strokes = {})
    {
        dialog.showDialog(std::move(strokes), &mask, "Signature Editor");
    }
    void ink(float x, float y)
    {
        // A press and a release without a drag: one stroke of one point. Its ink is at twice the
        // position in the mask, (100, 100) at (200, 200).
        dialog.drawPad->mouseDown(canvasEvent(*dialog.drawPad, {x, y}));
        dialog.drawPad->mouseUp(canvasEvent(*dialog.drawPad, {x, y}));
    }

    SxImageAlphaByte mask{1400, 500};
    PadClient client;
    juce::Component mainComponent;
    SxDrawCanvasDialogComponent dialog{"drawDialog", &client};
};
} // namespace

TEST_F(DrawDialog, LaysOutThePadAndTheThreeButtons)
{
    open();
    ASSERT_NE(dialog.overlay, nullptr);
    // Centred in 1200 x 800: (1200 - 800) / 2 = 200 and (800 - 396) / 2 = 202.
    EXPECT_EQ(dialog.overlay->getBounds(), juce::Rectangle<int>(200, 202, 800, 396));
    EXPECT_EQ(dialog.drawPad->getBounds(), juce::Rectangle<int>(50, 70, 700, 250));
    EXPECT_EQ(dialog.applyButton->getBounds(), juce::Rectangle<int>(550, 330, 72, 26));
    // Left of Apply by its own width and a gap of 20: 550 - 72 - 20 = 458.
    EXPECT_EQ(dialog.cancelButton->getBounds(), juce::Rectangle<int>(458, 330, 72, 26));
    EXPECT_EQ(dialog.clearButton->getBounds(), juce::Rectangle<int>(258, 330, 72, 26));
}

TEST_F(DrawDialog, ClearWhitensAndStaysOpenApplyHandsOverTheStrokes)
{
    open({{{10, 10}}});
    ink(100, 100);
    EXPECT_LT(mask.getValue(200, 200), 50);
    dialog.controlChanged(dialog.clearButton);
    EXPECT_EQ(mask.getValue(200, 200), 255);
    // Clear drops the stroke the dialog was opened with as well as the new one.
    EXPECT_TRUE(dialog.drawPad->strokes.empty());
    ASSERT_NE(dialog.overlay, nullptr);

    ink(300, 120);
    dialog.controlChanged(dialog.applyButton);
    ASSERT_EQ(client.applied.size(), 1u);
    ASSERT_EQ(client.applied[0].size(), 1u);
    // Strokes are handed over in pad coordinates, not the mask's 600.
    EXPECT_FLOAT_EQ(client.applied[0][0][0].x, 300.0f);
    EXPECT_EQ(dialog.overlay, nullptr);
    EXPECT_EQ(mainComponent.getNumChildComponents(), 0);
}

TEST_F(DrawDialog, CancelPutsTheMaskBackByteForByteAndTellsNobody)
{
    // Set before opening and part of no stroke: a Cancel that whitened the mask or redrew the
    // strokes would lose it.
    mask.setValue(5, 5, 17); // the client's earlier ink
    open();
    ink(100, 100);
    ink(600, 200);
    dialog.controlChanged(dialog.cancelButton);
    EXPECT_EQ(mask.getValue(200, 200), 255);
    EXPECT_EQ(mask.getValue(1200, 400), 255);
    EXPECT_EQ(mask.getValue(5, 5), 17);
    EXPECT_TRUE(client.applied.empty());
    EXPECT_EQ(dialog.overlay, nullptr);
    EXPECT_EQ(dialog.drawPad, nullptr);
    // The pad is gone by now, so the call must cope with a null one.
    dialog.setBrushSize(30); // a late call does nothing
}
