#include <gtest/gtest.h>

#include "extras/tools/SxToolLayoutController.h"
#include "tests/support/TestImages.h"
#include "tests/tools/ToolFakes.h"
#include "tools/SxTool.h"
#include "widgets/SxImageButton.h"

TEST(SxToolLayoutComponentTest, CopiesTheToolPicturesAndDeletesItsOptionsWithItself)
{
    SxTool tool("brush", filledPicture(8, 6, juce::Colours::red), filledPicture(8, 6, juce::Colours::green),
                filledPicture(8, 6, juce::Colours::blue));
    juce::Component::SafePointer<juce::Component> options(new juce::Component("options"));
    {
        SxToolLayoutComponent entry("Brush", options.getComponent(), &tool);
        EXPECT_EQ(entry.name, "Brush");
        EXPECT_FALSE(entry.selected);
        EXPECT_EQ(entry.normalImage.getPixelAt(0, 0), juce::Colours::red);
        EXPECT_EQ(entry.overImage.getPixelAt(0, 0), juce::Colours::green);
        EXPECT_EQ(entry.onImage.getPixelAt(0, 0), juce::Colours::blue);
    }
    EXPECT_EQ(options.getComponent(), nullptr);
}

namespace
{
// Two tools with 48 x 40 pictures (red normal, green over, blue on) and option
// panels 120 and 200 wide, in a 600 x 40 bar, with a fake main component.
struct ToolBarFixture
{
    ToolBarFixture() : host(view)
    {
        for (int i = 0; i < 2; ++i)
        {
            tools[i] = std::make_unique<SxTool>("tool" + juce::String(i), filledPicture(48, 40, juce::Colours::red),
                                                filledPicture(48, 40, juce::Colours::green),
                                                filledPicture(48, 40, juce::Colours::blue));
            options[i] = new juce::Component("options" + juce::String(i));
            options[i]->setSize(i == 0 ? 120 : 200, 30);
        }
        bar = std::make_unique<SxToolLayoutController>();
        bar->setSize(600, 40);
        bar->addTool("first", options[0].getComponent(), tools[0].get());
        bar->addTool("second", options[1].getComponent(), tools[1].get());
        bar->buildLayout();
    }

    juce::Component* shownOptions() const
    {
        auto* area = bar->currentToolComponent;
        return area != nullptr && area->getNumChildComponents() == 1 ? area->getChildComponent(0) : nullptr;
    }
    // The colour of the picture a button shows when not under the pointer.
    static juce::Colour normalColourOf(SxImageButton* button) { return button->getNormalImage().getPixelAt(1, 1); }

    FakeCanvasView view;
    FakeToolHost host;
    std::unique_ptr<SxTool> tools[2];
    juce::Component::SafePointer<juce::Component> options[2];
    std::unique_ptr<SxToolLayoutController> bar;
};
} // namespace

TEST(SxToolLayoutControllerTest, FirstToolIsChosenButNotCurrentUntilItsButtonIsClicked)
{
    ToolBarFixture f;
    ASSERT_EQ(f.bar->buttons.size(), 2u);
    EXPECT_TRUE(f.bar->entries[0]->selected);
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[0]), juce::Colours::blue);
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[1]), juce::Colours::red);
    EXPECT_EQ(f.host.getActiveTool(), nullptr);
    EXPECT_EQ(f.shownOptions(), f.options[0].getComponent());

    // Buttons are half their pictures, 5 apart; the options sit 15 right of
    // the row, as wide as the widest options; the strip is centred.
    EXPECT_EQ(f.bar->buttons[1]->getBounds(), juce::Rectangle<int>(29, 0, 24, 20));
    EXPECT_EQ(f.bar->currentToolComponent->getBounds(), juce::Rectangle<int>(58 + 15, 0, 200, 40));
    EXPECT_EQ(f.bar->insideComponent->getBounds(), juce::Rectangle<int>(300 - 100 - 29, 0, 273, 40));
    // The engraved divider: its 4 x 38 picture at half size beside the row.
    juce::ImageComponent* divider = nullptr;
    for (auto* child : f.bar->insideComponent->getChildren())
        if (auto* picture = dynamic_cast<juce::ImageComponent*>(child))
            divider = picture;
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->getBounds(), juce::Rectangle<int>(58 + 5, 4, 2, 19));
    EXPECT_EQ(divider->getImage().getBounds(), juce::Rectangle<int>(0, 0, 4, 38));

    f.bar->buttonClicked(f.bar->buttons[0]);
    EXPECT_EQ(f.host.getActiveTool(), f.tools[0].get());
}

TEST(SxToolLayoutControllerTest, SecondButtonSwapsOptionsAndImagesAndMakesItsToolCurrent)
{
    ToolBarFixture f;
    f.bar->buttonClicked(f.bar->buttons[1]);
    EXPECT_EQ(f.host.getActiveTool(), f.tools[1].get());
    EXPECT_EQ(f.shownOptions(), f.options[1].getComponent());
    EXPECT_EQ(f.bar->currentEntry, f.bar->entries[1]);
    EXPECT_FALSE(f.bar->entries[0]->selected);
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[0]), juce::Colours::red);
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[1]), juce::Colours::blue);
    EXPECT_EQ(f.bar->buttons[1]->getDownImage().getPixelAt(1, 1), juce::Colours::red);
}

TEST(SxToolLayoutControllerTest, ChosenButtonSwitchesItsToolOffAndOnAgain)
{
    ToolBarFixture f;
    f.bar->buttonClicked(f.bar->buttons[1]);
    f.bar->buttonClicked(f.bar->buttons[1]);
    EXPECT_EQ(f.host.getActiveTool(), nullptr);
    EXPECT_FALSE(f.tools[1]->isActive());
    EXPECT_FALSE(f.bar->currentToolComponent->isVisible());
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[1]), juce::Colours::red);

    f.bar->buttonClicked(f.bar->buttons[1]);
    EXPECT_EQ(f.host.getActiveTool(), f.tools[1].get());
    EXPECT_TRUE(f.bar->currentToolComponent->isVisible());
    EXPECT_EQ(ToolBarFixture::normalColourOf(f.bar->buttons[1]), juce::Colours::blue);
}

// A rebuild used to delete the shown options with the old strip although
// their entry still owned them: the bar must keep working and delete each
// option panel exactly once (AddressSanitizer watches the deletes).
TEST(SxToolLayoutControllerTest, RebuildKeepsOptionsAliveAndTheBarDeletesThemOnce)
{
    ToolBarFixture f;
    f.bar->buttonClicked(f.bar->buttons[1]);
    f.bar->buildLayout();
    ASSERT_NE(f.options[1].getComponent(), nullptr);
    EXPECT_EQ(f.bar->buttons.size(), 2u);
    EXPECT_EQ(f.shownOptions(), f.options[1].getComponent());
    f.bar->buttonClicked(f.bar->buttons[0]);
    EXPECT_EQ(f.shownOptions(), f.options[0].getComponent());

    f.bar.reset();
    EXPECT_EQ(f.options[0].getComponent(), nullptr);
    EXPECT_EQ(f.options[1].getComponent(), nullptr);
}

TEST(SxToolLayoutControllerTest, BuildWithoutEntriesBuildsNothing)
{
    SxToolLayoutController bar;
    bar.setSize(300, 40);
    bar.buildLayout();
    EXPECT_EQ(bar.getNumChildComponents(), 0);
    EXPECT_EQ(bar.currentToolComponent, nullptr);
}
