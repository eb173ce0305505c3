// The canvas layer's control panel and tool: the rows each edge style shows,
// the dispatch of its controls (undo steps and renders), the edge list's
// repeated reports, the custom edge from the chooser or a drop, and the
// placement tool moving the painted edge through a document view.
#include <gtest/gtest.h>

#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxResourcePack.h"
#include "layers/CanvasEffect.h"
#include "layers/CanvasEffectV2.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/ToolFakes.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/ImageListFixtures.h"
#include "tools/SxPlacementTool.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// Releases the shared slider look once the stack (and every slider) is gone.
struct CanvasSliderLookRelease
{
    ~CanvasSliderLookRelease() { SxSliderLookAndFeel::releaseSharedInstance(); }
};

// Writes a w x h PNG whose left part (up to splitX) is white and the rest black.
juce::File writeCanvasEdgePicture(const juce::File& file, int w, int h, int splitX)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt(x, y, x < splitX ? juce::Colours::white : juce::Colours::black);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
    return file;
}

// A canvas layer with a stub painting above it over a 128 x 96 photo, in a
// stack whose render requests and undo steps are counted, with a toolkit host
// for the panels the controls open.
class CanvasControls : public testing::Test
{
  protected:
    CanvasControls()
    {
        canvas = new CanvasEffectV2();
        canvas->callback = &working;
        canvas->manager = &stack.manager;
        canvas->sourceImageChanged(stack.photo.get(), false);
        stack.manager.addLayer(canvas);
        painting = stack.add<StubEffect>();
        painting->colour = SxRgbaPixel{255, 200, 30, 40};
        canvas->paintedEdgeStyleMode = CanvasEffectV2::styleArtisticEdge;
        canvas->paintedEdgeStrength = 0.6f;
        canvas->edgeImageName = edgeNames[0];
    }
    ~CanvasControls() override
    {
        canvas->destroyControls();
        SxCustomImageComponent::chooserLauncherForTests = nullptr;
        if (gpuStarted)
        {
            stopGpuRendering();
            stopBase64Alphabet();
        }
    }

    void startGpu()
    {
        startBase64Alphabet();
        startGpuRendering();
        gpuStarted = true;
    }

    SxMainTabComponent& page() { return *canvas->getAdjustPage(); }
    static bool shows(juce::Component* c) { return c != nullptr && sxShowsNow(*c); }
    int undoSteps() const { return working.changes; }
    int renders() const { return stack.managerCallback.renderRequests; }

    // Runs the message loop until done() holds, at most two seconds.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (!done() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return done();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    FakeToolkitHost toolkit;
    juce::PropertiesFile& settings = toolkit.useScratchSettings();
    CanvasSliderLookRelease sliderLook;
    WorkingImageCallback working{128, 96};
    StackFixture stack{128, 96};
    const juce::StringArray edgeNames = getResourcePackEntryNames("Thumbnail_Edges", false);
    CanvasEffectV2* canvas = nullptr;
    StubEffect* painting = nullptr;
    bool gpuStarted = false;
};
} // namespace

TEST_F(CanvasControls, TheAdjustPageShowsTheEdgeRowsOfEachStyle)
{
    ASSERT_GE(edgeNames.size(), 2);
    struct Case
    {
        int style;
        float paintedEdge;
        bool customPicture, edgeList, paintedEdgeRow, strokeRows;
    };
    const Case cases[] = {
        {0, 0.6f, false, true, true, true},    {0, 0.0f, false, true, true, false},
        {1, 0.6f, false, false, false, false}, {1, 0.0f, false, false, false, false},
        {2, 0.6f, true, false, true, true},    {2, 0.0f, true, false, true, false},
    };
    int heights[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE("style " + std::to_string(c.style) + ", painted edge " + std::to_string(c.paintedEdge));
        canvas->paintedEdgeStyleMode = c.style;
        canvas->paintedEdgeStrength = c.paintedEdge;
        canvas->buildControls();

        EXPECT_EQ(page().getName(), "Adjust");
        juce::StringArray rows;
        for (auto* row : page().controller->rows)
            rows.add(row->getName());
        // The strength and scale share one combined row.
        EXPECT_EQ(
            rows.joinIntoString(","),
            "canvasStyleSegment,,canvasColorPicker,,paintedEdgeSlider,strokeSizeSlider,canvasBlendSlider");
        EXPECT_EQ(canvas->styleComboBox->comboBox->getSelectedId(), c.style + 1);

        EXPECT_EQ(shows(canvas->customImageComponent), c.customPicture);
        EXPECT_EQ(shows(canvas->edgeImageList), c.edgeList);
        EXPECT_EQ(shows(canvas->paintedEdgeSlider), c.paintedEdgeRow);
        EXPECT_EQ(shows(canvas->strokeSizeSlider), c.strokeRows);
        EXPECT_EQ(shows(canvas->canvasBlendSlider), c.strokeRows);

        // A click on the right end of the edge row reaches the control the
        // style shows, never a hidden one lying over it.
        const auto* hit = canvas->edgeRow->getComponentAt(canvas->edgeRow->getWidth() - 25, 32);
        const juce::String hitName = hit != nullptr ? hit->getName() : juce::String();
        if (c.customPicture)
        {
            EXPECT_EQ(hitName, "SxCustomImageComponentButton");
        }
        else if (c.edgeList)
        {
            EXPECT_EQ(hitName, "ImageButtonClosed");
        }
        heights[i] = page().controller->totalHeight;
        canvas->destroyControls();
    }
    // Hidden rows take no room.
    EXPECT_LT(heights[2], heights[1]);
    EXPECT_LT(heights[1], heights[0]);
    EXPECT_EQ(heights[4], heights[0]);
    EXPECT_EQ(heights[5], heights[1]);
}

TEST_F(CanvasControls, PaintedEdgeZeroHidesStrokeSizeAndBlendInStylesZeroAndTwo)
{
    for (const int style : {CanvasEffectV2::styleArtisticEdge, CanvasEffectV2::styleCustom})
    {
        SCOPED_TRACE("style " + std::to_string(style));
        canvas->paintedEdgeStyleMode = style;
        canvas->paintedEdgeStrength = 0.6f;
        canvas->buildControls();
        const int stepsBefore = undoSteps(), rendersBefore = renders();

        // The slider writes its variable and reports itself.
        canvas->paintedEdgeStrength = 0.0f;
        canvas->sliderValueChanged(canvas->paintedEdgeSlider->slider);
        EXPECT_EQ(undoSteps(), stepsBefore + 1);
        EXPECT_EQ(renders(), rendersBefore + 1);
        EXPECT_TRUE(
            pumpUntil([&] { return !shows(canvas->strokeSizeSlider) && !shows(canvas->canvasBlendSlider); }));
        EXPECT_TRUE(shows(canvas->paintedEdgeSlider));

        canvas->paintedEdgeStrength = 0.3f;
        canvas->sliderValueChanged(canvas->paintedEdgeSlider->slider);
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                return shows(canvas->strokeSizeSlider) && shows(canvas->canvasBlendSlider) &&
                       canvas->strokeSizeSlider->getAlpha() == 1.0f;
            }));
        canvas->destroyControls();
    }
}

TEST_F(CanvasControls, CanvasRowsRecordOneUndoStepAndRenderAndOnlyTextureChangesReachTheOtherLayers)
{
    canvas->buildControls();
    struct Case
    {
        juce::Component* control;
        bool otherLayersDirty;
    };
    const Case cases[] = {
        {canvas->canvasSlider->slider, false},     {canvas->canvasScaleSlider->slider, true},
        {canvas->canvasStyleSegment, true},        {canvas->canvasColorPicker, false},
        {canvas->strokeSizeSlider->slider, false}, {canvas->canvasBlendSlider->slider, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control->getName().toStdString());
        painting->setDirty(false);
        const int stepsBefore = undoSteps(), rendersBefore = renders();
        canvas->canvasStyle = 1;
        canvas->canvasScale = 0.42f;
        canvas->controlChanged(c.control);
        EXPECT_EQ(undoSteps(), stepsBefore + 1);
        EXPECT_EQ(renders(), rendersBefore + 1);
        EXPECT_EQ(painting->isDirty(), c.otherLayersDirty);
        EXPECT_TRUE(canvas->isDirty());
        EXPECT_EQ(stack.manager.getSharedSettings().getIntValue("velumbraCanvasStyle", -1), 1);
        EXPECT_FLOAT_EQ((float)stack.manager.getSharedSettings().getDoubleValue("velumbraCanvasScale", 0.0),
                        0.42f);
    }
}

TEST_F(CanvasControls, TheOlderCanvasLayerBuildsTheCanvasRowsAndItsEdgeStrength)
{
    auto* old = new CanvasEffect();
    old->callback = &working;
    old->manager = &stack.manager;
    stack.manager.addLayer(old);
    old->buildControls();
    juce::StringArray rows;
    for (auto* row : old->getAdjustPage()->controller->rows)
        rows.add(row->getName());
    EXPECT_EQ(rows.joinIntoString(","), "canvasStyleSegment,,canvasColorPicker,artisticEdgeSlider");
    EXPECT_EQ(old->buildToolButtons(), nullptr);

    painting->setDirty(false);
    old->artisticEdge = 0.9f;
    old->controlChanged(old->artisticEdgeSlider->slider);
    EXPECT_TRUE(painting->isDirty());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);
    EXPECT_FLOAT_EQ((float)stack.manager.getSharedSettings().getDoubleValue("artisticEdge", 0.0), 0.9f);
    old->destroyControls();
}

TEST_F(CanvasControls, TheSameStyleAgainDoesNothingAndCustomAsksForAPictureFirst)
{
    SxCustomImageComponent::ChooserCompletion answer;
    SxCustomImageComponent::chooserLauncherForTests =
        [&](SxCustomImageComponent::ChooserCompletion completion) { answer = std::move(completion); };
    canvas->buildControls();
    SxComboBox& styles = *canvas->styleComboBox->comboBox;

    styles.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(canvas->paintedEdgeStyleMode, CanvasEffectV2::styleSquare);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);

    // The same style reported again.
    canvas->comboBoxChanged(&styles);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);

    // Custom without a picture opens the chooser; nothing renders until it answers.
    styles.setSelectedId(3, juce::sendNotificationSync);
    ASSERT_TRUE(answer != nullptr);
    EXPECT_EQ(canvas->paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);
    // Cancelled without a picture: back to the artistic edge, still nothing recorded.
    answer(juce::File());
    EXPECT_EQ(canvas->paintedEdgeStyleMode, CanvasEffectV2::styleArtisticEdge);
    EXPECT_EQ(styles.getSelectedId(), 1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);
}

TEST_F(CanvasControls, ACustomEdgeFromTheChooserOrADropBecomesTheEdge)
{
    startGpu();
    ScratchFolder folder("custom-edge");
    const juce::File chosen = writeCanvasEdgePicture(folder.file("chosen.png"), 40, 30, 30);
    const juce::File dropped = writeCanvasEdgePicture(folder.file("dropped.png"), 40, 30, 10);
    SxCustomImageComponent::ChooserCompletion answer;
    SxCustomImageComponent::chooserLauncherForTests =
        [&](SxCustomImageComponent::ChooserCompletion completion) { answer = std::move(completion); };
    canvas->paintedEdgeStrength = 0.0f;
    canvas->buildControls();
    canvas->buildToolButtons();
    EXPECT_FALSE(canvas->inverseButton->isVisible());

    canvas->styleComboBox->comboBox->setSelectedId(3, juce::sendNotificationSync);
    ASSERT_TRUE(answer != nullptr);
    answer(chosen);
    EXPECT_EQ(canvas->paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
    EXPECT_EQ(canvas->customEdgeName, chosen.getFullPathName());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);
    EXPECT_TRUE(canvas->inverseButton->isVisible());
    EXPECT_TRUE(canvas->inverseLabel->isVisible());

    // The edge mask is the picture stretched over the image: white on its
    // left three quarters.
    stack.manager.render(nullptr, false, false);
    ASSERT_NE(canvas->getEdgeMask(), nullptr);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(80, 48), 255);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(110, 48), 0);

    // A dropped picture takes its place.
    canvas->customImageComponent->filesDropped({dropped.getFullPathName()}, 10, 10);
    EXPECT_EQ(canvas->customEdgeName, dropped.getFullPathName());
    EXPECT_EQ(undoSteps(), 2);
    stack.manager.render(nullptr, false, false);
    ASSERT_NE(canvas->getEdgeMask(), nullptr);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(20, 48), 255);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(80, 48), 0);

    // Invert swaps the picture's dark and light.
    canvas->buttonClicked(canvas->inverseButton);
    EXPECT_EQ(undoSteps(), 3);
    stack.manager.render(nullptr, false, false);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(20, 48), 0);
    EXPECT_EQ(canvas->getEdgeMask()->getValue(80, 48), 255);

    // Leaving Custom keeps the picture for a later return without the chooser.
    answer = nullptr;
    canvas->styleComboBox->comboBox->setSelectedId(1, juce::sendNotificationSync);
    canvas->styleComboBox->comboBox->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_TRUE(answer == nullptr);
    EXPECT_EQ(canvas->paintedEdgeStyleMode, CanvasEffectV2::styleCustom);
    EXPECT_EQ(undoSteps(), 5);
}

TEST_F(CanvasControls, TheEdgeListRendersAndRecordsOnlyANewPicture)
{
    ASSERT_GE(edgeNames.size(), 3);
    SxToolkitClock::set(10000);
    canvas->buildControls();
    GenericImageList& list = *canvas->edgeImageList->imageList;
    EXPECT_EQ(list.columns, 2);
    EXPECT_EQ(list.selectedIndex, 0);

    // Opening and closing the list re-report the chosen entry: no change.
    const auto openAndClose = [&]
    {
        list.openList();
        advanceAnimation(list, 300);
        list.timerCallback(GenericImageList::anchorTimer);
        passMessageLoop();
        list.closeList();
        advanceAnimation(list, 300);
        passMessageLoop();
        list.timerCallback(GenericImageList::parkTimer);
        list.timerCallback(GenericImageList::endModalTimer);
    };
    openAndClose();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(renders(), 0);

    // A new picture: one undo step and one render, however often it is reported.
    list.openList();
    advanceAnimation(list, 300);
    list.timerCallback(GenericImageList::anchorTimer);
    list.buttonClicked(list.tiles[2]);
    advanceAnimation(list, 300);
    passMessageLoop();
    list.timerCallback(GenericImageList::parkTimer);
    list.timerCallback(GenericImageList::endModalTimer);
    list.timerCallback(GenericImageList::reportTimer);
    passMessageLoop();
    EXPECT_EQ(canvas->edgeImageName, edgeNames[2]);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);

    openAndClose();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);
    SxToolkitClock::reset();
}

TEST_F(CanvasControls, ThePlacementToolMovesThePaintedEdgeInTheRender)
{
    // The edge's brushed outline draws from the process-wide random source:
    // a fixed sequence keeps the band counts below the same on every run.
    SxSystemRandom::setSeed(20261217);
    startGpu();
    // A square edge; its brushed outline is what the render shows of it.
    canvas->paintedEdgeStyleMode = CanvasEffectV2::styleSquare;
    // How much of the painting (green 30) shows over the light canvas in a
    // band of the image: 0 for bare canvas.
    struct Band
    {
        int left, top, right, bottom;
    };
    const Band leftBand{0, 0, 14, 96}, topBand{0, 0, 128, 10}, rightBand{112, 0, 128, 96};
    const auto paintedIn = [](const SxImageRgbaBytes* image, const Band& band)
    {
        int amount = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                amount += std::max(0, 230 - (int)image->getPixel(x, y).green);
        return amount;
    };
    const SxImageRgbaBytes* first = stack.manager.render(nullptr, false, false);
    ASSERT_NE(first, nullptr);
    const int leftBefore = paintedIn(first, leftBand), topBefore = paintedIn(first, topBand),
              rightBefore = paintedIn(first, rightBand);

    canvas->buildControls();
    canvas->buildToolButtons();
    ASSERT_EQ(canvas->getTools().size(), 1u);
    auto* tool = dynamic_cast<SxPlacementTool*>(canvas->getTools().front());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getName(), "placementTool");
    EXPECT_TRUE(tool->clickEmptyToggles);
    EXPECT_TRUE(canvas->edgePlacement.isSelected);

    FakeCanvasView view(256, 192);
    view.imageWidth = 128;
    view.imageHeight = 96;
    view.zoom = 2.0f;
    FakeToolHost tools(view);
    tools.setActiveTool(tool);
    RecordingOverlay overlay;

    // Drag the edge by (20, 12) view pixels: (10, 6) image pixels.
    const juce::Point<float> start(128.0f, 96.0f);
    view.mouseDown(canvasEvent(view, start));
    for (int step = 1; step <= 4; ++step)
        view.mouseDrag(canvasEvent(view, start + juce::Point<float>(5.0f * step, 3.0f * step), 0.0f, start));
    // The drag shows its preview in the view's overlay, and renders nothing.
    ASSERT_FALSE(overlay.shown.empty());
    EXPECT_NE(canvas->getDragPreview(), nullptr);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(renders(), 0);
    view.mouseUp(canvasEvent(view, start + juce::Point<float>(20.0f, 12.0f), 0.0f, start));

    EXPECT_FLOAT_EQ(canvas->edgePlacement.center.x, 74.0f);
    EXPECT_FLOAT_EQ(canvas->edgePlacement.center.y, 54.0f);
    EXPECT_EQ(canvas->getDragPreview(), nullptr);
    EXPECT_EQ(overlay.shown.back(), nullptr);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(renders(), 1);

    const SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    ASSERT_NE(top, nullptr);
    // The edge moved right and down: the painting left the left and top
    // bands for the canvas and reaches further into the right one.
    EXPECT_EQ(top->getPixel(64, 50), painting->colour);
    EXPECT_LT(paintedIn(top, leftBand) * 2, leftBefore);
    EXPECT_LT(paintedIn(top, topBand) * 2, topBefore);
    EXPECT_GT(paintedIn(top, rightBand), rightBefore * 3 / 2);

    // The reset button spreads the edge over the image again.
    canvas->buttonClicked(canvas->resetImageToolButton);
    EXPECT_FLOAT_EQ(canvas->edgePlacement.center.x, 64.0f);
    EXPECT_FLOAT_EQ(canvas->edgePlacement.scale.x, 128.0f);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(renders(), 2);
    tools.setActiveTool(nullptr);
}

TEST_F(CanvasControls, TheLayerKeepsOnePlacementToolAcrossShowingsAndDeletesItWithItself)
{
    StubHost app;
    auto* other = new CanvasEffectV2();
    for (int showing = 0; showing < 3; ++showing)
    {
        other->buildControls();
        juce::Component* options = other->buildToolButtons();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->getName(), "toolUIComponent");
        ASSERT_EQ(other->getTools().size(), 1u);
        EXPECT_EQ(other->getTools().front()->getName(), "placementTool");
        EXPECT_NE(other->placementTool, nullptr);
        other->destroyControls();
    }
    // Deleted while it is the active tool: the application forgets it first.
    app.activeTool = other->getTools().front();
    delete other;
    EXPECT_EQ(app.forgetCalls, 1);
}
