// The hand-tint add-ons: recorded dabs and strokes with their per-point
// diameters, the replays into a mask, the keys, inversion, picks, the
// rescale around a full-size render, stored values held to their ranges,
// and the panel in the normal and the tool-bar layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extras/controls/SxLabelColorPickerWithColorHistory.h"
#include "extras/controls/SxLabelSliderPro.h"
#include "extras/controls/SxTabController.h"
#include "extras/tools/HandTintBrushPointListAddon.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "tests/layers/StubLayers.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tools/SxToolHost.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// The remaining fields are the same for each point, so test points differ in position only.
SxStrokePoint pt(float x, float y)
{
    return {x, y, 1.0f, 0.0f, 0.0f, 0.0f};
}

// The main component's answer to which layout is in use; nothing else.
class LayoutHost : public SxToolHost
{
public:
    // Registers itself as the one global tool host for its lifetime. A later instance takes over
    // from an earlier one, and the end of either leaves no host registered.
    explicit LayoutHost(bool toolBar) : toolBar(toolBar) { SxToolHost::setInstance(this); }
    ~LayoutHost() override { SxToolHost::setInstance(nullptr); }
    void setActiveTool(SxTool*) override {}
    SxTool* getActiveTool() override { return nullptr; }
    void renderRegionNow(const SxFloatRect&, bool) override {}
    bool isRenderInProgress() override { return false; }
    bool isHost(int) override { return false; }
    std::vector<SxTool*> getAppTools() override { return {}; }
    SxTool* getDefaultTool() override { return nullptr; }
    juce::Component* getMainWindow() override { return nullptr; }
    std::vector<SxTool*> getToolsOfSelectedLayer() override { return {}; }
    SxTool* getCurrentToolOfSelectedLayer() override { return nullptr; }
    bool usesToolBarLayout() override { return toolBar; }
    bool toolBar;
};

// Records what the add-on hands on.
struct RecordingDelegate : HandTintDelegate
{
    SxImageAlphaByte* getMaskImage() override { return nullptr; }
    void stampDab(SxTool*, SxStrokePoint p, SxStrokePoint, SxBrush*, bool) override { dabs.push_back(p); }
    // Adds up points, not strokes: one commit of three points counts 3.
    void strokeCommitted(SxTool*, const SxStrokePointList& points) override { strokes += (int) points.size(); }
    void colorPointPicked(SxEyeDropperTool*, const SxStrokePoint& p, bool shift) override
    {
        picks.push_back(p);
        lastShift = shift;
    }
    SxStrokePointList dabs, picks;
    int strokes = 0;
    bool lastShift = false;
};

class TintHostLayer : public Layer
{
public:
    // The layer's callback is how undo steps, region renders and tool switches reach the host
    // where the tests read them.
    explicit TintHostLayer(LayerCallback* host) { callback = host; }
    juce::String getClassName() const override { return "TintHostLayer"; }
    Layer* createInstance() const override { return nullptr; }
};

template <class Addon>
struct TintFixture
{
    explicit TintFixture(bool toolBar = false) : layout(toolBar) { toolkit.useScratchSettings(); }
    FakeToolkitHost toolkit;
    LayoutHost layout;
    ToolSwitchingHost host;
    // The shared settings are one static object for all the add-ons and outlive the fixture, so
    // whatever a test writes to them has to be put back when it ends.
    RestoredOnExit restore{HandTintBrushPointListAddon::shared};
    TintHostLayer layer{&host};
    Addon* addon = new Addon(layer, false);
    SxLayoutComponent page{true, false};

    void showPanel()
    {
        // The order is fixed: buildControls makes the tools, buildPanel fills the page that shows
        // them, and the rows can be laid out only once they exist.
        addon->buildControls(&layer);
        addon->buildPanel(page);
        page.layoutRows();
    }
    juce::String activeName()
    {
        return host.getActiveTool() != nullptr ? host.getActiveTool()->getName() : juce::String("none");
    }
    // Names of the rows of the tab page, in order.
    juce::StringArray namesOnPage(int index)
    {
        // Descends through unnamed components and those named SxLayout..., and stops at the first
        // other name. A slider is therefore listed once, without its inner parts, and rows come
        // out in child order however deeply the layout nests them.
        juce::StringArray names;
        std::function<void(juce::Component&)> walk = [&](juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (child->getName().isNotEmpty() && !child->getName().startsWith("SxLayout"))
                    names.add(child->getName());
                else
                    walk(*child);
            }
        };
        walk(*addon->tabController->pages[(size_t) index]);
        return names;
    }
};

struct HandTint : testing::Test, TintFixture<HandTintBrushPointListAddon>
{
    // Bound once at construction, so it does not follow a later change of addon. After a test
    // deletes the add-on this reference must not be used.
    HandTintBrushPointListAddon& a = *addon;
    // Plays a whole stroke as a tool would: one dab per point, then the commit with the same
    // points. The dabs record the diameters, so committing without them would leave the stroke's
    // diameter list empty.
    void commit(SxTool* tool, std::initializer_list<SxStrokePoint> points)
    {
        for (const auto& p : points)
            a.stampDab(tool, p, p, nullptr, false);
        a.strokeCommitted(tool, SxStrokePointList(points));
    }
};
} // namespace

TEST_F(HandTint, StoredColourDefaultsToOpaqueSalmonAndIsHeldToBytes)
{
    EXPECT_EQ(a.color, SxRgbaPixel::fromArgb(255, 255, 128, 128));

    juce::PropertiesFile& store = *toolkit.getSettings();
    // Values above, below and inside the byte range: 300 gives 255, -5 gives 0, 7 stays 7 and 1000
    // gives 255. The add-on made afterwards picks them up in its constructor, which is why a
    // second one is needed.
    store.setValue("BrushAddonColor.red", 300);
    store.setValue("BrushAddonColor.green", -5);
    store.setValue("BrushAddonColor.blue", 7);
    store.setValue("BrushAddonColor.alpha", 1000);
    HandTintBrushPointListAddon other(layer, false);
    EXPECT_EQ(other.color, SxRgbaPixel::fromArgb(255, 255, 0, 7));
    // A control change writes the colour back.
    other.color = SxRgbaPixel::fromArgb(200, 1, 2, 3);
    // Even a change that names no control saves the colour.
    other.controlChanged(nullptr);
    EXPECT_EQ(store.getIntValue("BrushAddonColor.alpha"), 200);
    EXPECT_EQ(store.getIntValue("BrushAddonColor.blue"), 3);
}

TEST_F(HandTint, DabsRecordPerPointDiametersAndTheCommitTakesTheSettingsInForce)
{
    a.buildControls(&layer);
    RecordingDelegate delegate;
    a.delegate = &delegate;
    HandTintBrushPointListAddon::shared.brushSize = 40.0f;
    a.stampDab(a.brushOffTool, pt(10, 10), pt(10, 10), nullptr, true);
    a.stampDab(a.brushOffTool, pt(14, 10), pt(10, 10), nullptr, true);
    // The size changes in mid-stroke to tell the two records apart: each dab keeps the size it was
    // stamped with, while the stroke's own diameter is the size at the commit.
    HandTintBrushPointListAddon::shared.brushSize = 52.0f;
    a.stampDab(a.brushOffTool, pt(18, 10), pt(14, 10), nullptr, true);
    a.strokeCommitted(a.brushOffTool, {pt(10, 10), pt(14, 10), pt(18, 10)});

    ASSERT_EQ(a.strokes.size(), 1u);
    const SxHandTintStroke& s = a.strokes[0];
    EXPECT_EQ(s.line.size(), 3u);
    // Style 1 comes from the brush-off tool; the brush-on tool at the end of the test gives 0.
    EXPECT_EQ(s.strokeStyle, 1);
    EXPECT_EQ(s.diameter, 52.0f);
    EXPECT_EQ(s.brushDiameterList, (std::vector<float>{40.0f, 40.0f, 52.0f}));
    EXPECT_EQ(s.colour, a.color);
    EXPECT_EQ(s.hueVariance, 0.5f);
    // The commit empties the stroke in progress, including its diameters, so the next stroke does
    // not inherit them.
    EXPECT_TRUE(a.currentStroke.line.empty());
    EXPECT_TRUE(a.currentStroke.brushDiameterList.empty());
    EXPECT_EQ(delegate.dabs.size(), 3u);
    EXPECT_EQ(delegate.strokes, 3);
    // Dab squares: trunc(size / 2 + 1) around the point (no output image to clip to).
    ASSERT_EQ(host.regionRenders.size(), 3u);
    // Size 40 gives trunc(40 / 2 + 1) = 21, hence a left edge of -11. The third dab, at size 52,
    // gives 27 and a right edge of 45.
    EXPECT_EQ(host.regionRenders[0].left, 10.0f - 21.0f);
    EXPECT_EQ(host.regionRenders[2].right, 18.0f + 27.0f);

    commit(a.brushOnTool, {pt(5, 5)});
    EXPECT_EQ(a.strokes[1].strokeStyle, 0);
}

TEST_F(HandTint, LiveReplaysDrawEachDabOnceAndTakeThePendingPoints)
{
    HandTintBrushPointListAddon::shared.brushSize = 8.0f;
    SxImageAlphaByte mask(40, 10);
    a.stampDab(nullptr, pt(5, 5), pt(5, 5), nullptr, false);
    a.strokeCommitted(nullptr, {pt(5, 5)});
    // Pending points are discarded even when there is no stroke in progress to draw them with: the
    // list is empty after the replay, and the mask is still 0 at (30, 5).
    a.pendingPoints = {pt(30, 5)};
    a.renderStrokes(mask, 2); // nothing in progress
    EXPECT_TRUE(a.pendingPoints.empty());
    EXPECT_EQ(mask.getValue(30, 5), 0);

    a.stampDab(nullptr, pt(20, 5), pt(20, 5), nullptr, false);
    // Mode 1 draws the stroke in progress only, so the committed dab at (5, 5) stays out of the
    // mask.
    a.renderStrokes(mask, 1);
    const int once = mask.getValue(20, 5);
    EXPECT_GT(once, 0);
    EXPECT_EQ(mask.getValue(5, 5), 0);
    // A second replay with no new dab must leave the value as it was; drawing the dab again could
    // build up its coverage.
    a.renderStrokes(mask, 1);
    EXPECT_EQ(mask.getValue(20, 5), once);

    SxImageAlphaByte all(40, 10);
    // Mode 3 draws committed strokes and the one in progress onto a fresh mask, including the dab
    // that the live replays had already drawn.
    a.renderStrokes(all, 3);
    EXPECT_GT(all.getValue(5, 5), 0);
    EXPECT_GT(all.getValue(20, 5), 0);
}

TEST_F(HandTint, KeysSwitchToolsAndStepTheSizeBy6Or12)
{
    a.buildControls(&layer);
    // The tool keys return false although they switch the tool, so the result cannot be used to
    // tell whether anything happened.
    EXPECT_FALSE(a.keyPressed('E'));
    EXPECT_EQ(activeName(), "brushOffTool");
    EXPECT_FALSE(a.keyPressed('I'));
    EXPECT_EQ(activeName(), "eyeDropperTool");
    EXPECT_FALSE(a.keyPressed('B'));
    EXPECT_FALSE(a.keyPressed('B')); // already active: nothing changes
    EXPECT_EQ(activeName(), "brushOnTool");

    // Below 50 the step is 6 (48 to 54), and from 50 up it is 12 (50 to 62). Results are held to 5
    // and 250: 8 - 6 = 2 becomes 5, and 245 + 12 = 257 becomes 250. At a limit the key changes
    // nothing and returns false, as does an unrelated key.
    const struct
    {
        float from;
        int key;
        bool handled;
        float to;
    } steps[] = {{40, '[', true, 34}, {8, '[', true, 5},     {5, '[', false, 5},     {48, ']', true, 54},
                 {50, ']', true, 62}, {245, ']', true, 250}, {250, ']', false, 250}, {60, 'q', false, 60}};
    for (const auto& s : steps)
    {
        HandTintBrushPointListAddon::shared.brushSize = s.from;
        EXPECT_EQ(a.keyPressed(s.key), s.handled) << s.from << (char) s.key;
        EXPECT_EQ(HandTintBrushPointListAddon::shared.brushSize, s.to) << s.from << (char) s.key;
        if (s.handled)
        {
            // The new size must reach the tool as well as the shared setting.
            EXPECT_EQ(a.brushOffTool->getBrushSize(), s.to);
        }
    }
}

TEST_F(HandTint, InvertingTwiceRestoresAndTheColouriseVariantPaintsStyle2)
{
    a.buildControls(&layer);
    commit(a.brushOnTool, {pt(1, 1)});
    commit(a.brushOffTool, {pt(2, 2)});
    // Inverting flips the filled flag and swaps styles 0 and 1 in each stroke, so doing it twice
    // gives back the starting state.
    a.invertStrokes();
    EXPECT_TRUE(a.filled);
    EXPECT_EQ(a.strokes[0].strokeStyle, 1);
    EXPECT_EQ(a.strokes[1].strokeStyle, 0);
    a.invertStrokes();
    EXPECT_FALSE(a.filled);
    EXPECT_EQ(a.strokes[0].strokeStyle, 0);
    EXPECT_EQ(a.strokes[1].strokeStyle, 1);

    // In this variant the brush-on style is 2 instead of 0, so inversion swaps 2 and 1.
    HandTintColorizeBrushPointListAddon colourise(layer, false);
    colourise.createTools();
    colourise.stampDab(colourise.brushOnTool, pt(1, 1), pt(1, 1), nullptr, false);
    colourise.strokeCommitted(colourise.brushOnTool, {pt(1, 1)});
    colourise.strokeCommitted(colourise.brushOffTool, {pt(2, 2)});
    EXPECT_EQ(colourise.strokes[0].strokeStyle, 2);
    colourise.invertStrokes();
    EXPECT_EQ(colourise.strokes[0].strokeStyle, 1);
    EXPECT_EQ(colourise.strokes[1].strokeStyle, 2);
    // Closes the controls while the local add-on, its layer and the host are all still alive.
    colourise.controlsClosed();
}

TEST_F(HandTint, PicksGoToTheDelegateOnly)
{
    a.createTools();
    // Only has to return without a delegate; the single recorded pick below shows that this one
    // was not kept for later.
    a.pointPicked(a.eyeDropperTool, pt(3, 4), false); // no delegate: nothing
    RecordingDelegate delegate;
    a.delegate = &delegate;
    a.pointPicked(a.eyeDropperTool, pt(3, 4), true);
    ASSERT_EQ(delegate.picks.size(), 1u);
    EXPECT_EQ(delegate.picks[0].y, 4.0f);
    EXPECT_TRUE(delegate.lastShift);
    a.controlsClosed();
}

TEST_F(HandTint, AFullSizeRenderScalesPointsAndDiametersAndTheExactStrokesComeBack)
{
    HandTintBrushPointListAddon::shared.brushSize = 30.0f;
    commit(nullptr, {pt(100, 50), pt(110.5f, 60.25f)});
    // A full copy, because the rescale changes the strokes in place.
    const SxHandTintStrokeList before = a.strokes;
    SxImageRgbaBytes small(1000, 750), big(4000, 3000);
    a.rescaleToImage(&small, &big);
    // Both axes grow by 4: 110.5 becomes 442, 60.25 becomes 241, and the diameter 30 becomes 120.
    EXPECT_FLOAT_EQ(a.strokes[0].line[1].x, 442.0f);
    EXPECT_FLOAT_EQ(a.strokes[0].line[1].y, 241.0f);
    EXPECT_FLOAT_EQ(a.strokes[0].brushDiameterList[0], 120.0f);
    a.restoreScale(&small, &big);
    ASSERT_EQ(a.strokes.size(), 1u);
    // Compared exactly and not within a tolerance: the strokes come back from the saved copy, so
    // no rounding from scaling up and down can creep in over repeated renders. The saved list must
    // be empty afterwards.
    EXPECT_EQ(a.strokes[0].line[1].x, before[0].line[1].x);
    EXPECT_EQ(a.strokes[0].brushDiameterList, before[0].brushDiameterList);
    EXPECT_EQ(a.strokes[0].diameter, before[0].diameter);
    EXPECT_TRUE(a.savedStrokes.empty());
}

TEST_F(HandTint, StoredValuesAreHeldToTheirRangesForEveryAddon)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row gives stored values and what loading makes of them. Red 10.9 is cut to 10. NaN
    // falls back to the defaults of size 120, opacity 1 and red 120, while finite values are held
    // to 5..250, 0..1 and 0..255. Tool -1 is kept, but 3 and -2 both become 0.
    const struct
    {
        float size, opacity, red;
        int tool;
        float wantSize, wantOpacity;
        int wantRed, wantTool;
    } cases[] = {{60, 0.5f, 10.9f, 2, 60, 0.5f, 10, 2}, {nan, nan, nan, 3, 120, 1, 120, 0},
                 {900, 4, 999, -1, 250, 1, 255, -1},    {1, -2, -40, -2, 5, 0, 0, 0}};
    // Loading through this add-on and reading the shared settings shows that size, opacity and
    // tool belong to all the add-ons, whereas the colour is read from the add-on itself.
    HandTintColorizeBrushPointListAddon other(layer, false);
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setFloatValue("HandTintBrushBrushSize", c.size);
        set.setFloatValue("HandTintBrushBrushOpacity", c.opacity);
        set.setFloatValue("brushColor.red", c.red);
        set.setIntValue("HandTintBrushSelectedTool", c.tool);
        other.loadState(set, nullptr);
        EXPECT_EQ(HandTintBrushPointListAddon::shared.brushSize, c.wantSize) << c.size;
        EXPECT_EQ(HandTintBrushPointListAddon::shared.opacity, c.wantOpacity) << c.opacity;
        EXPECT_EQ(other.color.red, c.wantRed) << c.red;
        EXPECT_EQ(HandTintBrushPointListAddon::shared.selectedTool, c.wantTool) << c.tool;
    }
    SxPropertySet empty;
    empty.setValue("SxLabelColorPickerWithColorHistoryPaletteName", "");
    // A missing key does not keep the current value: 33 must give way to the default 120.
    HandTintBrushPointListAddon::shared.brushSize = 33.0f;
    a.loadState(empty, nullptr);
    EXPECT_EQ(HandTintBrushPointListAddon::shared.brushSize, 120.0f);
    EXPECT_EQ(a.paletteLabelText, "Color Palette : ");
    EXPECT_EQ(other.color.green, 120);
}

//==== The panel ===========================================================================

struct HandTintPanel : testing::TestWithParam<bool>, TintFixture<HandTintBrushPointListAddon>
{
    // The parameter must reach the layout host before the panel is built, since the layout decides
    // which rows go on the pages.
    HandTintPanel() : TintFixture(GetParam()) {}
    HandTintBrushPointListAddon& a = *addon;
};

TEST_P(HandTintPanel, TheSelectedToolPicksThePageAndTheUsersChoiceFollows)
{
    // Set before the panel is built, because building it reads this value to choose the tool and
    // the page: 2 is the eyedropper, 1 the brush-off tool.
    HandTintBrushPointListAddon::shared.selectedTool = 2;
    showPanel();
    EXPECT_TRUE(a.panelBuilt);
    EXPECT_EQ(activeName(), "eyeDropperTool");
    ASSERT_NE(layer.getCurrentTool(), nullptr);
    EXPECT_EQ(layer.getCurrentTool()->getName(), "eyeDropperTool");
    ASSERT_NE(a.tabController, nullptr);
    EXPECT_EQ(*a.tabController->selectedIndex, 2);

    // The switch goes through the host and not the tabs, so both the stored tool and the page have
    // to follow the tool.
    host.setActiveTool(a.brushOffTool);
    EXPECT_EQ(HandTintBrushPointListAddon::shared.selectedTool, 1);
    EXPECT_EQ(*a.tabController->selectedIndex, 1);
}

TEST_P(HandTintPanel, PagesHoldWhatTheLayoutSays)
{
    showPanel();
    if (GetParam())
    {
        // In the tool-bar layout the first page keeps only the colour picker, and the other two
        // are empty.
        EXPECT_EQ(namesOnPage(0), juce::StringArray({"HandTintBrushColorPicker"}));
        EXPECT_TRUE(namesOnPage(1).isEmpty());
        EXPECT_TRUE(namesOnPage(2).isEmpty());
        // The brush tools' option areas hold the sliders instead.
        juce::StringArray options;
        for (auto* child : a.brushOnTool->toolUIComponent->getChildren())
            options.add(child->getName());
        EXPECT_EQ(options, juce::StringArray({"resetToolButton", "brushSize", "manualBrushSizeSlider", "brushOpacity",
                                              "manualBrushOpacitySlider"}));
    }
    else
    {
        // In the normal layout each brush page has its own pair of sliders, told apart by the
        // suffixes 01 and 02.
        EXPECT_EQ(namesOnPage(0), juce::StringArray({"manualBrushSizeSlider01", "manualBrushOpacitySlider01",
                                                     "HandTintBrushColorPicker"}));
        EXPECT_EQ(namesOnPage(1), juce::StringArray({"manualBrushSizeSlider02", "manualBrushOpacitySlider02"}));
        EXPECT_EQ(namesOnPage(2), juce::StringArray({"hueVarianceSlider", "clearSelectionButton"}));
        ASSERT_NE(a.clearSelectionButton, nullptr);
        EXPECT_FALSE(a.clearSelectionButton->isEnabled());
    }

    // A second complete fixture. Its layout host is now the registered one, and it gives the same
    // answer as the first because it takes the same parameter.
    TintFixture<HandTintColorizeBrushPointListAddon> colourise(GetParam());
    colourise.showPanel();
    EXPECT_EQ(colourise.addon->colorPicker, nullptr);
    if (!GetParam())
    {
        EXPECT_EQ(colourise.namesOnPage(0),
                  juce::StringArray({"manualBrushSizeSlider01", "manualBrushOpacitySlider01"}));
    }
    // The controls close first, then the add-on is deleted, while its layer and host still exist.
    colourise.addon->controlsClosed();
    delete colourise.addon;
    a.controlsClosed();
}

// Runs each panel test twice, with false for the normal layout and true for the tool bar.
INSTANTIATE_TEST_SUITE_P(Layouts, HandTintPanel, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ToolBar" : "Normal"; });

TEST_F(HandTint, ControlChangesRecordUndoStepsAndThePickerKeepsItsPaletteName)
{
    showPanel();
    // A bare component is enough because the change is recognised by name. A slider change returns
    // false yet still records an undo step, while the picker below returns true.
    juce::Component size("manualBrushSizeSlider01");
    EXPECT_FALSE(a.controlChanged(&size));
    EXPECT_EQ(host.undoSteps, 1);

    ASSERT_NE(a.colorPicker, nullptr);
    // The palette name is read back from the label's text when the picker reports a change, so the
    // label has to be set first.
    a.colorPicker->paletteLabel->setText("Color Palette : Autumn", juce::dontSendNotification);
    a.color = SxRgbaPixel::fromArgb(255, 9, 8, 7);
    EXPECT_TRUE(a.controlChanged(a.colorPicker));
    EXPECT_EQ(a.paletteLabelText, "Color Palette : Autumn");
    EXPECT_EQ(host.undoSteps, 2);
    EXPECT_EQ(toolkit.getSettings()->getIntValue("BrushAddonColor.red"), 9);

    // A stroke has to exist before the fill, or the empty list afterwards would prove nothing.
    commit(a.brushOnTool, {pt(1, 1)});
    juce::Component fill("fillButton2");
    a.controlChanged(&fill);
    EXPECT_TRUE(a.filled);
    EXPECT_TRUE(a.strokes.empty());
}

TEST_F(HandTint, AClosedPanelIsForgottenAndTheHistoryKeepsAnotherListener)
{
    ColorHistoryAddon history;
    // Attached before the panel is built, so that the panel has a history to connect to.
    a.colorHistory = &history;
    showPanel();
    a.controlsClosed();
    // Closing clears the pointers to the picker, page, tabs and tools, so later calls can test for
    // null instead of reaching freed components.
    EXPECT_FALSE(a.panelBuilt);
    EXPECT_EQ(a.colorPicker, nullptr);
    EXPECT_EQ(a.panelPage, nullptr);
    EXPECT_EQ(a.tabController, nullptr);
    EXPECT_EQ(a.brushOnTool, nullptr);

    // Tools alone again: switching them reaches no freed page.
    const int before = HandTintBrushPointListAddon::shared.selectedTool;
    a.buildControls(&layer);
    host.setActiveTool(a.brushOffTool);
    // With no panel built, switching the tool leaves the stored choice alone, unlike the same
    // switch with a panel open.
    EXPECT_EQ(HandTintBrushPointListAddon::shared.selectedTool, before);

    // Another control listens to the history now; the add-on's end keeps it.
    struct Listener : ColorHistoryChangedCallback
    {
        void colorHistoryChanged(std::vector<SxRgbaPixel>, bool) override { ++heard; }
        int heard = 0;
    } other;
    // Takes the history's callback over before the add-on goes, which must then not clear a
    // callback that is no longer its own.
    history.setChangedCallback(&other);
    a.controlsClosed();
    // Deleted while the local history is still alive, since the add-on points at it. The colour
    // added next must reach the new listener exactly once.
    delete addon;
    addon = nullptr;
    history.addColor(SxRgbaPixel::fromArgb(255, 1, 2, 3));
    EXPECT_EQ(other.heard, 1);
}
