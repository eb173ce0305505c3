// The point-list add-on whose controls sit in a tab page section: the tool
// the user chose, kept and saved; the size keys; the reset button and the
// opacity slider reaching both tools; stored values held to their ranges;
// and a closed panel forgotten.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "extras/controls/SxLabelSliderPro.h"
#include "extras/tools/BrushPointListAddonEffectUI.h"
#include "foundation/SxPropertySet.h"
#include "tests/extras/tools/AddonHostLayer.h"
#include "tests/layers/StubLayers.h"
#include "tests/widgets/ImageListFixtures.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// Drives an add-on whose parts live in two places: the brush tools on the owning layer and the
// controls in a section on a separate page. Tool changes on the host, keys, button clicks and
// property sets go in; the active tool, the remembered choice and the shared size and opacity are
// read back. A tool change counts as the user's choice only while the section exists, so the order
// of building and closing matters in these tests. Both shared values are statics, hence restore,
// which outlives the layer and the page.
struct EffectUIHost : testing::Test
{
    ToolSwitchingHost host;
    RestoredOnExit restore{BrushPointListAddon::sharedBrushSize, BrushPointListAddon::sharedOpacity};
    AddonHostLayer<BrushPointListAddonEffectUI> layer{&host, false};
    BrushPointListAddonEffectUI& addon = *layer.addon;
    SxLayoutComponent page{true, false};

    // Builds the section on the page and lays the page out, as an effect does.
    void buildSection()
    {
        addon.buildPanel(page);
        page.layoutRows();
    }
    // Builds the tools on the owner and the section on the page.
    void showPanel()
    {
        // The tools must exist before the section, because building the section makes the
        // remembered tool active.
        layer.buildToolButtons();
        buildSection();
    }
    SxTool* active() { return host.getActiveTool(); }
    juce::String activeName() { return active() != nullptr ? active()->getName() : juce::String("none"); }
    int savedTool()
    {
        SxPropertySet set;
        addon.saveState(set, nullptr);
        // The fallback -7 is no tool index, so a key that was never saved fails the comparison and
        // cannot pass for 0 or 1.
        return set.getIntValue("HandTintBrushSelectedTool", -7);
    }
    template <class T>
    T* child(const juce::String& name)
    {
        // Searches depth first, testing each child before its own subtree. It is held in a
        // std::function so that the lambda can call itself by name. The caller gets null both when
        // no component has the name and when the one found is of another type.
        std::function<juce::Component*(juce::Component&)> find = [&](juce::Component& in) -> juce::Component* {
            for (auto* c : in.getChildren())
            {
                if (c->getName() == name)
                    return c;
                if (auto* deeper = find(*c))
                    return deeper;
            }
            return nullptr;
        };
        return dynamic_cast<T*>(find(page));
    }
};
} // namespace

TEST_F(EffectUIHost, TheSavedToolStartsActiveAndOnlyTheUsersLaterChoiceIsKept)
{
    SxPropertySet stored;
    stored.setIntValue("HandTintBrushSelectedTool", 1);
    addon.loadState(stored, nullptr);

    // Before the section exists a tool change is not the user's choice.
    layer.buildToolButtons();
    // Activates tool 0 while the stored choice is 1, so an add-on that listened too early would
    // overwrite the 1.
    host.setActiveTool(addon.getBrushOnTool());
    EXPECT_EQ(addon.getSelectedTool(), 1);

    buildSection();
    EXPECT_TRUE(addon.isPanelBuilt());
    // Index 1 is the off tool, so building the section has switched the host away from the on tool
    // set just above.
    EXPECT_EQ(activeName(), "brushOffTool");
    ASSERT_NE(layer.getCurrentTool(), nullptr);
    EXPECT_EQ(layer.getCurrentTool()->getName(), "brushOffTool");
    EXPECT_EQ(addon.getSelectedTool(), 1);

    host.setActiveTool(addon.getBrushOnTool());
    EXPECT_EQ(addon.getSelectedTool(), 0);
    EXPECT_EQ(savedTool(), 0);

    // The next section starts with the user's choice.
    addon.controlsClosed();
    // Closing forgot the old tools, so both they and the section are built anew; only the
    // remembered index 0 is carried over.
    showPanel();
    EXPECT_EQ(activeName(), "brushOnTool");
}

TEST_F(EffectUIHost, ToolKeysSwitchWithoutConsumingAndBracketsStepBy25WithinTheRange)
{
    showPanel();
    // The switch happens although the result is false, so a caller must not take false to mean
    // that the key did nothing.
    EXPECT_FALSE(addon.keyPressed('E'));
    EXPECT_EQ(activeName(), "brushOffTool");
    EXPECT_FALSE(addon.keyPressed('O'));
    EXPECT_EQ(activeName(), "brushOnTool");
    EXPECT_FALSE(addon.keyPressed('x'));

    struct Step
    {
        float from;
        int key;
        bool handled;
        float to;
    };
    // Each row is the start size, the key, whether it is handled, and the size after. 30 - 25
    // lands exactly on 5, and 240 + 25 = 265 is held to 250; a key is unhandled only when the size
    // already sits at that end.
    const Step steps[] = {{30, '[', true, 5}, {5, '[', false, 5}, {120, '[', true, 95},
                          {240, ']', true, 250}, {250, ']', false, 250}, {100, ']', true, 125}};
    for (const auto& s : steps)
    {
        BrushPointListAddon::sharedBrushSize = s.from;
        EXPECT_EQ(addon.keyPressed(s.key), s.handled) << s.from << " " << (char) s.key;
        EXPECT_EQ(BrushPointListAddon::sharedBrushSize, s.to) << s.from << " " << (char) s.key;
        if (s.handled)
        {
            for (const SxBrushTool* tool : {addon.getBrushOnTool(), addon.getBrushOffTool()})
                EXPECT_EQ(tool->getBrushSize(), s.to);
        }
    }
}

TEST_F(EffectUIHost, ResetDropsEveryStrokeAndWhatTheToolsRecordAndOpacityReachesBothTools)
{
    showPanel();
    SxBrushLineTool* on = addon.getBrushOnTool();
    SxBrushLineTool* off = addon.getBrushOffTool();
    const SxStrokePoint p{10, 10, 1, 0, 0, 0};
    // Strokes are kept in two places, the add-on's committed list and each tool's own recording.
    // Both are filled here because a reset that cleared only one would leave old points behind.
    addon.strokeCommitted(on, {p, p});
    addon.strokeCommitted(off, {p});
    on->stroke = {p};
    off->stroke = {p, p};

    auto* reset = child<juce::Button>("resetToolButton");
    ASSERT_NE(reset, nullptr);
    // triggerClick only posts the click, so the message loop has to run before its effect can be
    // checked.
    reset->triggerClick();
    passMessageLoop();
    EXPECT_TRUE(addon.getStrokes().empty());
    EXPECT_TRUE(on->stroke.empty());
    EXPECT_TRUE(off->stroke.empty());

    SxLabelSliderPro* opacity = addon.getOpacitySlider();
    ASSERT_NE(opacity, nullptr);
    // Follows the order of a real drag, the value change first and the end of the drag after it.
    opacity->slider->setValue(0.3, juce::sendNotificationSync);
    opacity->sliderDragEnded(opacity->slider);
    EXPECT_FLOAT_EQ(BrushPointListAddon::sharedOpacity, 0.3f);
    EXPECT_FLOAT_EQ(on->getOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(off->getOpacity(), 0.3f);
}

TEST_F(EffectUIHost, StoredValuesAreHeldToTheirRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float size, opacity;
        int tool;
        float wantSize, wantOpacity;
        int wantTool;
    };
    // Finite values go to the nearest limit: 1000 becomes 250, -3 becomes 5, opacity 7 becomes 1.
    // NaN and the infinities fall back to the defaults instead, so an infinite size gives 120 and
    // not 250, and an opacity of minus infinity gives 1 and not 0. A tool index other than 0 or 1
    // becomes 0.
    const Case cases[] = {{60, 0.5f, 1, 60, 0.5f, 1},   {nan, nan, 2, 120, 1, 0}, {1000, 7, -1, 250, 1, 0},
                          {-3, -1, 0, 5, 0, 0},         {inf, -inf, 99, 120, 1, 0}};
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setFloatValue("HandTintBrushBrushSize", c.size);
        set.setFloatValue("HandTintBrushBrushOpacity", c.opacity);
        set.setIntValue("HandTintBrushSelectedTool", c.tool);
        // No panel is built here, so loading has to work with neither tools nor sliders present.
        addon.loadState(set, nullptr);
        EXPECT_EQ(BrushPointListAddon::sharedBrushSize, c.wantSize) << c.size;
        EXPECT_EQ(BrushPointListAddon::sharedOpacity, c.wantOpacity) << c.opacity;
        EXPECT_EQ(savedTool(), c.wantTool) << c.tool;
    }
    // Nothing stored: the defaults.
    SxPropertySet empty;
    addon.loadState(empty, nullptr);
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 120.0f);
    EXPECT_EQ(BrushPointListAddon::sharedOpacity, 1.0f);
}

TEST_F(EffectUIHost, AClosedPanelIsForgottenSoLaterToolChangesAreNotTheUsers)
{
    showPanel();
    addon.controlsClosed();
    EXPECT_FALSE(addon.isPanelBuilt());
    EXPECT_EQ(addon.getSizeSlider(), nullptr);
    EXPECT_EQ(addon.getOpacitySlider(), nullptr);
    EXPECT_EQ(addon.getBrushOnTool(), nullptr);

    // An owner that builds only the tools: switching them is not remembered.
    layer.buildToolButtons();
    // The off tool has index 1, so a selection that stays 0 shows that the change was ignored.
    host.setActiveTool(addon.getBrushOffTool());
    EXPECT_EQ(addon.getSelectedTool(), 0);
    EXPECT_FALSE(addon.keyPressed('Q'));
}
