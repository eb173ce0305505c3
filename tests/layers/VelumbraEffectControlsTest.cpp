// Alla Prima's control panel and tool bar: linked settings, the shared brush
// of the tool row, the tool remembered from layer to layer, the bracket keys,
// the image lists' repeated reports, the dispatch's undo steps and renders,
// the mask buttons and the detail ellipses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "StubLayers.h"
#include "image/SxResourcePack.h"
#include "layers/SharedStrokeMask.h"
#include "layers/SxPointMask.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxEllipseTool.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxBrushSizeSlider.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"
#include "tests/support/ComponentSearch.h"

namespace
{
// The process-wide settings the tests change, put back afterwards.
struct SharedEffectSettings
{
    // Static settings outlive a test, so another one changed by these tests has to join this list,
    // or its value leaks into the tests that run later.
    RestoredOnExit values{VelumbraEffect::canvasStrengthLinked,  VelumbraEffect::canvasStrengthGlobal,
                          VelumbraEffect::sharedBrushSize,       VelumbraEffect::paintOnOpacity,
                          VelumbraEffect::paintOffOpacity,       VelumbraEffect::brushOnToolWasActive,
                          VelumbraEffect::brushOffToolWasActive, VelumbraEffect::ellipseToolWasActive};
};

SxTool* toolNamed(const Layer& layer, const juce::String& name)
{
    for (auto* tool : layer.getTools())
        if (tool->getName() == name)
            return tool;
    return nullptr;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    // An invalid image equals nothing, not even another invalid one, so an icon that failed to
    // load cannot pass as a match.
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

class AllaPrimaControls : public testing::Test
{
protected:
    AllaPrimaControls() : stack(std::make_unique<StackFixture>(40, 30)) {}

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the stack is emptied here
        // by hand; left to the destructor, the sliders would outlive their look.
        stack.reset();
        // The shared slider look goes after the last slider, before the
        // framework; the lists' pack goes with the test.
        SxSliderLookAndFeel::releaseSharedInstance();
        releaseProcessResourcePack();
    }

    VelumbraEffect& addEffect()
    {
        auto* effect = stack->add<VelumbraEffect>();
        // The host takes over the layer's callback and counts its undo steps, while render
        // requests keep going to the manager's callback. The tests check the two counters
        // separately.
        effect->callback = &host;
        return *effect;
    }

    // What the main component does when it shows a layer's panel.
    void show(VelumbraEffect& effect)
    {
        effect.buildControls();
        effect.buildToolButtons();
    }

    SxMainTabComponent& page(VelumbraEffect& effect) { return *effect.getTabPages().front(); }

    SxSlider* sliderOf(VelumbraEffect& effect, const juce::String& name)
    {
        // The result is null when the name is missing or belongs to another kind of component.
        return dynamic_cast<SxSlider*>(findDescendantNamed(page(effect), name));
    }

    // Listeners have run by the time this returns. A juce::Slider reports nothing when the value
    // equals the present one, so a test has to move to a different value to see an effect.
    void moveSlider(SxSlider& slider, double value) { slider.slider->setValue(value, juce::sendNotificationSync); }

    void clearDirt()
    {
        // Building layers and panels may leave them dirty; clearing the flags lets a later check
        // see just the action in between.
        for (int i = 0; i < stack->manager.getNumLayers(); ++i)
            stack->manager.getLayer(i)->setDirty(false);
    }

    bool allDirty()
    {
        for (int i = 0; i < stack->manager.getNumLayers(); ++i)
            if (!stack->manager.getLayer(i)->isDirty())
                return false;
        return true;
    }

    // The count runs on through a whole test, so a check compares it with the total so far or with
    // a number noted beforehand.
    int renderRequests() const { return stack->managerCallback.renderRequests; }

    // The order of these members matters: the framework starts first and ends last, and the host
    // is declared before the stack because the layers keep a pointer to it.
    juce::ScopedJuceInitialiser_GUI gui;
    SharedEffectSettings savedSettings;
    ToolSwitchingHost host;
    std::unique_ptr<StackFixture> stack;
};
} // namespace

TEST_F(AllaPrimaControls, LinkingCanvasStrengthSharesTheValueAndUnlinkingGivesEachLayerItsOwn)
{
    // The link is static, so it is switched off first; otherwise the first click could unlink
    // instead of link.
    VelumbraEffect::canvasStrengthLinked = false;
    VelumbraEffect& first = addEffect();
    VelumbraEffect& second = addEffect();
    // The two strengths differ so that the shared value shows its origin: linking must take 0.6
    // from the layer whose button was clicked, not 0.2 from the other.
    first.canvasDepth = 0.6f;
    second.canvasDepth = 0.2f;
    show(first);
    clearDirt();

    first.buttonClicked(first.canvasStrengthLinkButton);
    EXPECT_TRUE(VelumbraEffect::canvasStrengthLinked);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.6f);
    EXPECT_TRUE(allDirty());
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(renderRequests(), 1);
    EXPECT_TRUE(samePixels(first.canvasStrengthLinkButton->getNormalImage(), sxInterfaceImage("layer_link-active")));

    // Linked, the slider moves the shared value, not the layer's own, and
    // every layer must render again.
    clearDirt();
    moveSlider(*first.canvasStrengthSlider, 0.45);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.45f);
    // The layer's own 0.6 has to survive while linked, because unlinking puts the slider back to
    // it. The shared value stays at 0.45, where the slider left it.
    EXPECT_FLOAT_EQ(first.canvasDepth, 0.6f);
    EXPECT_TRUE(allDirty());

    clearDirt();
    first.buttonClicked(first.canvasStrengthLinkButton);
    EXPECT_FALSE(VelumbraEffect::canvasStrengthLinked);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.45f);
    EXPECT_TRUE(allDirty());
    EXPECT_NEAR(first.canvasStrengthSlider->slider->getValue(), 0.6, 1e-6);
    EXPECT_TRUE(samePixels(first.canvasStrengthLinkButton->getNormalImage(), sxInterfaceImage("layer_link")));

    // Unlinked, the slider is the layer's own again, and the layers below it
    // need not render.
    clearDirt();
    moveSlider(*first.canvasStrengthSlider, 0.3);
    EXPECT_FLOAT_EQ(first.canvasDepth, 0.3f);
    EXPECT_FLOAT_EQ(second.canvasDepth, 0.2f);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.45f);
    EXPECT_TRUE(first.isDirty());
    EXPECT_FALSE(stack->photoLayer->isDirty());
}

TEST_F(AllaPrimaControls, TheBrushOffSizeSliderMovesTheBrushOnOneWithoutRenderOrUndo)
{
    VelumbraEffect& effect = addEffect();
    show(effect);
    auto* on = dynamic_cast<SxBrushLineTool*>(toolNamed(effect, "brushOnTool"));
    auto* off = dynamic_cast<SxBrushLineTool*>(toolNamed(effect, "brushOffTool"));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    // The value is read rather than written as a number, because the static may hold something
    // other than its initial value by now.
    const float onOpacity = VelumbraEffect::paintOnOpacity;

    // One movement has to reach the shared size, the other tool's slider and both tools.
    moveSlider(*effect.brushOffSizeSlider, 80.0);
    EXPECT_FLOAT_EQ(VelumbraEffect::sharedBrushSize, 80.0f);
    EXPECT_DOUBLE_EQ(effect.brushOnSizeSlider->slider->getValue(), 80.0);
    EXPECT_FLOAT_EQ(on->getBrushSize(), 80.0f);
    EXPECT_FLOAT_EQ(off->getBrushSize(), 80.0f);

    // The opacities stay apart.
    moveSlider(*effect.brushOffOpacitySlider, 0.3);
    EXPECT_FLOAT_EQ(VelumbraEffect::paintOffOpacity, 0.3f);
    EXPECT_FLOAT_EQ(off->getOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(VelumbraEffect::paintOnOpacity, onOpacity);
    EXPECT_FLOAT_EQ(on->getOpacity(), onOpacity);
    EXPECT_NEAR(effect.brushOnOpacitySlider->slider->getValue(), onOpacity, 1e-6);

    // Brush settings affect strokes still to be painted, not the picture. The totals cover both
    // movements, so updating the partner slider must not record a step either.
    EXPECT_EQ(host.undoSteps, 0);
    EXPECT_EQ(renderRequests(), 0);
    EXPECT_TRUE(host.regionRenders.empty());
}

TEST_F(AllaPrimaControls, TheToolOfTheLastLayerShownIsCurrentOnTheNext)
{
    // The run starts on the brush-on tool, so with this order each key changes to a different tool
    // and a key that did nothing would show.
    const struct
    {
        int key;
        const char* tool;
    } cases[] = {{'E', "brushOffTool"}, {'D', "ellipseTool"}, {'B', "brushOnTool"}};

    VelumbraEffect& first = addEffect();
    VelumbraEffect& second = addEffect();
    show(first);
    // A fresh run starts with the brush-on tool.
    ASSERT_NE(first.getCurrentTool(), nullptr);
    EXPECT_EQ(first.getCurrentTool()->getName(), "brushOnTool");
    VelumbraEffect* shown = &first;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tool);
        // The tool keys make a tool current but leave the key to others.
        EXPECT_FALSE(shown->keyPressed(juce::KeyPress(c.key)));
        ASSERT_NE(host.active, nullptr);
        EXPECT_EQ(host.active->getName(), c.tool);

        // The main component tears down the panels of every layer, also of
        // those that show none, before it shows the next one.
        shown->destroyControls();
        EXPECT_EQ(host.active, nullptr);
        // The two layers take turns: E is pressed on the first and checked on the second, D the
        // other way round, then B as E was. The choice therefore has to be kept outside the layer.
        shown = shown == &first ? &second : &first;
        // This layer has no panel at this moment, so tearing it down must not clear the remembered
        // tool that show is about to read.
        shown->destroyControls();
        show(*shown);
        ASSERT_NE(host.active, nullptr);
        // The host's active tool, the layer's current tool and the tool's own active flag must
        // agree, or keys and mouse could reach different tools.
        EXPECT_EQ(host.active->getName(), c.tool);
        ASSERT_NE(shown->getCurrentTool(), nullptr);
        EXPECT_EQ(shown->getCurrentTool()->getName(), c.tool);
        EXPECT_TRUE(shown->getCurrentTool()->isActive());
    }
}

TEST_F(AllaPrimaControls, BracketKeysStepTheSharedBrushWithinTheSliderRange)
{
    VelumbraEffect& effect = addEffect();
    show(effect);
    // The step is 12 both ways: 120 goes to 132 or 108. Near the ends it is cut off, 245 + 12 =
    // 257 to 250 and 15 - 12 = 3 to 10. At an end nothing changes and the key is not handled.
    const struct
    {
        float start;
        int key;
        bool handled;
        float after;
    } cases[] = {{245.0f, ']', true, 250.0f}, {250.0f, ']', false, 250.0f}, {120.0f, ']', true, 132.0f},
                 {120.0f, '[', true, 108.0f}, {15.0f, '[', true, 10.0f},   {10.0f, '[', false, 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.start) + " " + juce::String::charToString((juce::juce_wchar) c.key));
        // The sliders are not told of this value; in the third case they still show 250. The key
        // must therefore step from the shared size and then bring sliders and tools into line.
        VelumbraEffect::sharedBrushSize = c.start;
        const int undoBefore = host.undoSteps;
        EXPECT_EQ(effect.keyPressed(juce::KeyPress(c.key)), c.handled);
        EXPECT_FLOAT_EQ(VelumbraEffect::sharedBrushSize, c.after);
        // Unlike moving the size slider, a handled key records an undo step.
        EXPECT_EQ(host.undoSteps - undoBefore, c.handled ? 1 : 0);
        if (c.handled)
        {
            EXPECT_DOUBLE_EQ(effect.brushOnSizeSlider->slider->getValue(), c.after);
            EXPECT_DOUBLE_EQ(effect.brushOffSizeSlider->slider->getValue(), c.after);
            EXPECT_FLOAT_EQ(dynamic_cast<SxBrushTool*>(toolNamed(effect, "brushOffTool"))->getBrushSize(), c.after);
        }
    }

    // Nothing is handled while a stroke is being painted.
    SxImageRgbaBytes input(40, 30);
    LayerRenderParams params;
    // The output image is allocated from the input image, and this comes before the dab that
    // starts the stroke.
    params.inputImage = &input;
    effect.allocateOutputImage(&params);
    effect.stampDab(effect.brushOnTool, {10.0f, 10.0f}, {10.0f, 10.0f}, nullptr, false);
    ASSERT_TRUE(effect.isStrokeInProgress());
    // The same size and key were handled above, with 120 becoming 132, so the refusal here can
    // only come from the stroke in progress.
    VelumbraEffect::sharedBrushSize = 120.0f;
    EXPECT_FALSE(effect.keyPressed(juce::KeyPress(']')));
    EXPECT_FLOAT_EQ(VelumbraEffect::sharedBrushSize, 120.0f);
    // The stroke is ended before the process-wide mask is released, so neither is left over for
    // teardown or the next test.
    effect.strokeCommitted(effect.brushOnTool, {{10.0f, 10.0f}});
    releaseSharedStrokeMask();
}

// The lists tell their owner the index again after every finished panel
// movement: an unchanged choice must neither render nor record an undo step.
TEST_F(AllaPrimaControls, TheSameBrushStyleOrFinishAgainRecordsNothing)
{
    VelumbraEffect& effect = addEffect();
    effect.brushStyle = 2;
    // The names count from 1 and the list from 0, so "Artistic_03" is index 2 and index 4 later
    // gives "Artistic_05". Both settings are made before the panel is built, which selects them in
    // the lists.
    effect.overlayTextureFileName = "Artistic_03";
    show(effect);

    for (GenericImageList* list : {effect.brushStyleList->imageList, effect.finishList})
    {
        SCOPED_TRACE(list->getName());
        // Index 4 is chosen below, so the list needs at least five items.
        ASSERT_GT(list->itemCount, 4);
        // The counters carry over from the first list to the second, so each list is measured from
        // its own start.
        const int undoBefore = host.undoSteps;
        const int rendersBefore = renderRequests();
        ASSERT_EQ(list->selectedIndex, 2);

        list->changeListenerCallback(nullptr); // the panel opened
        list->changeListenerCallback(nullptr); // and closed again
        EXPECT_EQ(host.undoSteps, undoBefore);
        EXPECT_EQ(renderRequests(), rendersBefore);

        list->setSelectedIndex(4);
        list->changeListenerCallback(nullptr);
        EXPECT_EQ(host.undoSteps, undoBefore + 1);
        EXPECT_EQ(renderRequests(), rendersBefore + 1);
        // After a real change the new index becomes the one to compare with; comparing with the
        // old 2 would record a second step here.
        list->changeListenerCallback(nullptr);
        EXPECT_EQ(host.undoSteps, undoBefore + 1);
        EXPECT_EQ(renderRequests(), rendersBefore + 1);
    }
    EXPECT_EQ(effect.brushStyle, 4);
    EXPECT_EQ(effect.overlayTextureFileName, "Artistic_05");
}

TEST_F(AllaPrimaControls, APlainControlRecordsOneUndoStepAndRequestsARender)
{
    VelumbraEffect& effect = addEffect();
    show(effect);

    clearDirt();
    moveSlider(*sliderOf(effect, "brushSizeSlider"), 0.7);
    EXPECT_FLOAT_EQ(effect.brushSize, 0.7f);
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(renderRequests(), 1);
    EXPECT_TRUE(effect.isDirty());

    // A half value shows that the seed is kept as a fraction and not rounded to a whole number.
    moveSlider(*sliderOf(effect, "seedSlider"), 73.5);
    EXPECT_FLOAT_EQ(effect.seed, 73.5f);
    EXPECT_EQ(host.undoSteps, 2);
    EXPECT_EQ(renderRequests(), 2);

    // The segment's callback is called directly with index 1, which becomes the bristle style as
    // it stands.
    effect.bristleStyleSegment->segmentChanged(1, effect.bristleStyleSegment->segmentController);
    EXPECT_EQ(effect.bristleStyle, 1);
    EXPECT_EQ(host.undoSteps, 3);
    EXPECT_EQ(renderRequests(), 3);
    // These settings change the painting itself, so they ask the manager for a render instead of
    // recomposing a region.
    EXPECT_TRUE(host.regionRenders.empty());
}

TEST_F(AllaPrimaControls, MaskButtonsAndLayerOpacityRecomposeWithoutProcess)
{
    // The cases start unfilled with one stroke. Fill sets the fill and drops the stroke, clear
    // drops the stroke, invert flips the fill but keeps the stroke, and the opacity leaves both
    // alone. The buttons numbered 1 and 2 must act alike.
    const struct
    {
        const char* control;
        bool filledAfter;
        size_t strokesAfter;
    } cases[] = {{"fillButton1", true, 0},   {"fillButton2", true, 0},   {"clearButton1", false, 0},
                 {"clearButton2", false, 0}, {"invertButton1", true, 1}, {"invertButton2", true, 1},
                 {"layerOpacitySlider", false, 1}};

    VelumbraEffect& effect = addEffect();
    SxImageRgbaBytes input(40, 30);
    LayerRenderParams params;
    params.inputImage = &input;
    effect.allocateOutputImage(&params);
    show(effect);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        // The state is set up again because the case before may have filled the mask or removed
        // its stroke.
        effect.initialFill = false;
        effect.getPointMasks().assign(1, SxPointMask({{5.0f, 5.0f}}, 10.0f, 1.0f, false));
        effect.setDirty(false);
        host.regionRenders.clear();
        const int undoBefore = host.undoSteps;

        // The page is searched first, then the tools' own panels; the null check in the loop keeps
        // the first match.
        juce::Component* control = findDescendantNamed(page(effect), c.control);
        for (auto* tool : effect.getTools())
            if (control == nullptr)
                control = findDescendantNamed(*tool->toolUIComponent, c.control);
        ASSERT_NE(control, nullptr);
        if (auto* slider = dynamic_cast<SxSlider*>(control))
            effect.sliderValueChanged(slider->slider);
        else
            effect.buttonClicked(dynamic_cast<juce::Button*>(control));

        EXPECT_EQ(effect.initialFill, c.filledAfter);
        EXPECT_EQ(effect.getPointMasks().size(), c.strokesAfter);
        // The size is asserted because the next lines read element 0. The region spans the whole
        // 40 x 30 image, with its last pixel included: 40 - 1 = 39 and 30 - 1 = 29.
        ASSERT_EQ(host.regionRenders.size(), 1u);
        EXPECT_FLOAT_EQ(host.regionRenders[0].right, 39.0f);
        EXPECT_FLOAT_EQ(host.regionRenders[0].bottom, 29.0f);
        EXPECT_EQ(host.undoSteps, undoBefore + 1);
        // The strokes need no repainting when only the mask or opacity changes, so the layer must
        // stay clean.
        EXPECT_FALSE(effect.isDirty());
        EXPECT_EQ(renderRequests(), 0);
    }
}

TEST_F(AllaPrimaControls, DetailEllipsesAreAddedUpToTheMaximumAndDeleted)
{
    VelumbraEffect& effect = addEffect();
    show(effect);
    ASSERT_NE(effect.ellipseTool, nullptr);
    // Deleting and the detail size both need an ellipse to work on, so one flag stands for both.
    auto expectButtons = [&](bool add, bool remove) {
        EXPECT_EQ(effect.addEllipseButton->isEnabled(), add);
        EXPECT_EQ(effect.removeEllipseButton->isEnabled(), remove);
        EXPECT_EQ(effect.detailSizeSlider->slider->isEnabled(), remove);
    };
    expectButtons(true, false);

    for (int i = 1; i <= 5; ++i)
    {
        SCOPED_TRACE(i);
        // Calling the handler directly gets past the disabled button, so on the fifth click the
        // effect itself has to refuse: min(5, 4) keeps the count at 4.
        effect.buttonClicked(effect.addEllipseButton);
        const int count = std::min(i, 4);
        EXPECT_EQ((int) effect.getEllipses().size(), count);
        // One undo step for each ellipse added, none for the refused fifth.
        EXPECT_EQ(host.undoSteps, count);
        expectButtons(count < 4, true);
        EXPECT_TRUE(effect.ellipseTool->isActive());
    }
    // An ellipse that was just added is drawn over the document, so adding asks for repaints but
    // no render. Deleting does render, as the totals at the end show.
    EXPECT_EQ(renderRequests(), 0);
    EXPECT_GE(host.documentRepaints, 4);
    // The newest is the selected one, over the middle of the working image.
    EXPECT_TRUE(effect.getEllipses().back().selected);
    // The position comes from the host's working image; the middle of the stack's 40 pixels would
    // be 20.
    EXPECT_FLOAT_EQ(effect.getEllipses().back().center.x, 100.0f);

    for (int left = 3; left >= 0; --left)
    {
        // Nothing is selected by hand between the clicks, so after a deletion the next click must
        // still find an ellipse to delete.
        effect.buttonClicked(effect.removeEllipseButton);
        EXPECT_EQ((int) effect.getEllipses().size(), left);
        expectButtons(true, left > 0);
    }
    EXPECT_EQ(renderRequests(), 4);
    // Four additions and four deletions, one step each; the refused fifth addition adds none.
    EXPECT_EQ(host.undoSteps, 8);
}

TEST_F(AllaPrimaControls, EllipseButtonsOfAnEffectWithoutEllipsesAreOrdinaryControls)
{
    struct NoEllipses : VelumbraEffect
    {
        bool usesDetailEllipses() const override { return false; }
    };
    auto* effect = stack->add<NoEllipses>();
    effect->callback = &host;
    show(*effect);
    EXPECT_EQ(toolNamed(*effect, "ellipseTool"), nullptr);
    EXPECT_EQ(effect->getTools().size(), 2u);

    // The effect gets nothing but a component with this name. With ellipses switched off the name
    // has no special meaning, so the change takes the ordinary path: one undo step and one render,
    // where adding an ellipse would not render.
    juce::Component stray("addEllipseTool");
    effect->controlChanged(&stray);
    EXPECT_TRUE(effect->getEllipses().empty());
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(renderRequests(), 1);
}
