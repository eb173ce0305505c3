// The tool strip: where the tools, the divider and the option holder stand,
// which tool it makes current, the option panel as tools switch, the cover,
// and who deletes what.
#include <gtest/gtest.h>

#include "tests/support/ToolNames.h"
#include "tests/support/ComponentSearch.h"
#include "tests/tools/ToolFakes.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolTabController.h"
#include "widgets/SxImageButton.h"

namespace
{
// A tool that counts its deletions.
class CountedTool : public SxTool
{
public:
    CountedTool(const juce::String& name, int& deletions) : SxTool(name, {}, {}, {}), deletions(deletions) {}
    ~CountedTool() override { ++deletions; }
    int& deletions;
};

struct ToolStrip : testing::Test
{
    ToolStrip()
    {
        view.imageWidth = view.imageHeight = 100;
        subToolBar.setSize(800, 30);
        subToolBar.addAndMakeVisible(strip);
        strip->setBounds(juce::String("4, 0, left + parent.width, top + parent.height"));
        host.appTools = {pan};
    }
    ~ToolStrip() override
    {
        delete strip;
        delete first;
        delete second;
        delete pan;
    }
    void selectLayer()
    {
        host.layerSelected = true;
        host.layerTools = {first, second};
        host.layerCurrent = first;
    }
    int count(const juce::String& name) const
    {
        int n = 0;
        for (auto* child : strip->getChildren())
            n += child->getName() == name ? 1 : 0;
        return n;
    }

    int deletions = 0;
    FakeCanvasView view;
    FakeToolHost host{view};
    juce::Component subToolBar;
    SxToolTabController* strip = new SxToolTabController(&host);
    SxTool* pan = new CountedTool("panTool", deletions);
    SxTool* first = new CountedTool("brushOnTool", deletions);
    SxTool* second = new CountedTool("brushOffTool", deletions);
};
} // namespace

TEST_F(ToolStrip, PanAndTwoToolsOfTheLayerThenTheDividerAndTheOptions)
{
    selectLayer();
    strip->rebuildToolRow(true, true);
    EXPECT_EQ(pan->getBounds(), juce::Rectangle<int>(0, 3, 24, 24));
    EXPECT_EQ(first->getX(), 39);
    EXPECT_EQ(second->getX(), 78);
    ASSERT_NE(strip->divider, nullptr);
    EXPECT_EQ(strip->divider->getBounds(), juce::Rectangle<int>(120, 3, 2, 23));
    EXPECT_EQ(strip->optionsHolder->getName(), "toolInsideUIComponent");
    EXPECT_EQ(strip->optionsHolder->getBounds(), juce::Rectangle<int>(140, 0, 800, 27));
    // No tool was active: the layer's current tool is made current and shows its options.
    EXPECT_EQ(nameOf(host.getActiveTool()), "brushOnTool");
    EXPECT_EQ(describePlace(first->toolUIComponent->getParentComponent()),
              describePlace(strip->optionsHolder));
    EXPECT_EQ(first->toolUIComponent->getBounds(), strip->optionsHolder->getLocalBounds());
    ASSERT_NE(first->toolCallback, nullptr);

    // Switching tools swaps the options (the strip hears the first tool go
    // off); deactivating leaves the area empty.
    host.setActiveTool(second);
    EXPECT_EQ(first->toolUIComponent->getParentComponent(), nullptr);
    EXPECT_EQ(strip->optionsHolder->getNumChildComponents(), 1);
    EXPECT_EQ(describePlace(second->toolUIComponent->getParentComponent()),
              describePlace(strip->optionsHolder));
    host.setActiveTool(nullptr);
    EXPECT_EQ(strip->optionsHolder->getNumChildComponents(), 0);
}

TEST_F(ToolStrip, WithoutOneLayerOnlyThePanToolStandsAndIsMadeCurrent)
{
    strip->rebuildToolRow(true, true);
    EXPECT_EQ(strip->divider->getX(), 42);
    EXPECT_EQ(strip->optionsHolder->getX(), 62);
    EXPECT_TRUE(pan->isActive());
    EXPECT_EQ(first->getParentComponent(), nullptr);

    // A layer with tools shown next: its current tool wins over the pan tool.
    selectLayer();
    host.setActiveTool(nullptr);
    strip->rebuildToolRow(true, true);
    EXPECT_EQ(nameOf(host.getActiveTool()), "brushOnTool");

    // A layer without tools after the pan tool was current: the pan tool again.
    host.setActiveTool(pan);
    host.layerTools.clear();
    host.layerCurrent = nullptr;
    host.setActiveTool(nullptr);
    strip->rebuildToolRow(true, true);
    EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
}

TEST_F(ToolStrip, WithoutTheLayersToolsAndOptionsTheHolderIsHidden)
{
    selectLayer();
    strip->rebuildToolRow(false, false);
    EXPECT_EQ(first->getParentComponent(), nullptr);
    EXPECT_EQ(strip->divider->getX(), 42);
    EXPECT_FALSE(strip->optionsHolder->isVisible());
}

TEST_F(ToolStrip, TwoDisablesLeaveOneCoverAndEnablingRemovesIt)
{
    strip->rebuildToolRow(true, true);
    strip->setEnabled(false);
    strip->setEnabled(false);
    EXPECT_EQ(count("blockingComponent"), 1);
    EXPECT_EQ(strip->blockingCover->getBounds(), strip->getLocalBounds());
    EXPECT_FALSE(strip->isEnabled());
    strip->rebuildToolRow(true, true); // a rebuild keeps the cover on top
    EXPECT_EQ(count("blockingComponent"), 1);
    EXPECT_EQ(strip->getChildren().getLast()->getName(), "blockingComponent");
    strip->setEnabled(true);
    EXPECT_EQ(count("blockingComponent"), 0);
    EXPECT_TRUE(strip->isEnabled());
}

TEST_F(ToolStrip, NothingIsDeletedTwiceWhateverGoesFirst)
{
    selectLayer();
    strip->rebuildToolRow(true, true);
    // The strip goes first with tools and options shown: it deletes only its own.
    delete strip;
    strip = nullptr;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(first->toolCallback, nullptr);
    EXPECT_EQ(first->getParentComponent(), nullptr);
    EXPECT_EQ(first->toolUIComponent->getParentComponent(), nullptr);
    host.setActiveTool(second); // no strip to tell

    // The layer's tools go first while a new strip shows them.
    strip = new SxToolTabController(&host);
    subToolBar.addAndMakeVisible(strip);
    strip->setSize(800, 30);
    strip->rebuildToolRow(true, true);
    host.selection.forgetActiveTool();
    delete first;
    delete second;
    first = second = nullptr;
    host.layerTools.clear();
    host.layerCurrent = nullptr;
    EXPECT_EQ(deletions, 2);
    host.setActiveTool(pan); // the strip hears of it with the layer's tools gone
    strip->rebuildToolRow(true, true);
    EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
}

TEST(SxToolHoldingComponent, OneOrTwoToolsOnTheDividerPicture)
{
    SxPanTool a("a", {}, {}, {}), b("b", {}, {}, {});
    juce::Component panel;
    panel.setSize(256, 100);
    auto* one = new SxToolHoldingComponent("holder", "Tools", &a, nullptr);
    auto* two = new SxToolHoldingComponent("holder2", "Tools", &a, &b);
    panel.addAndMakeVisible(one);
    panel.addAndMakeVisible(two);
    EXPECT_EQ(one->getBounds(), juce::Rectangle<int>(0, 0, 256, 50));
    EXPECT_EQ(one->tools.size(), 1u);
    EXPECT_EQ(two->tools.size(), 2u);
    EXPECT_EQ(two->dividerImage->getBounds(), juce::Rectangle<int>(5, 15, 251, 47));
    EXPECT_EQ(describePlace(a.getParentComponent()), describePlace(two->dividerImage));
    EXPECT_NEAR(a.getX(), 251 * 0.385 - 25, 1.0);
    EXPECT_NEAR(b.getX(), 251 * 0.61 - 25, 1.0);
    delete one;
    delete two; // the tools are not the panel's
    EXPECT_EQ(a.getParentComponent(), nullptr);
    SxToolHoldingComponent empty("empty", "", nullptr, nullptr);
    EXPECT_EQ(empty.getName(), "empty");
    EXPECT_EQ(empty.getNumChildComponents(), 0);
}
