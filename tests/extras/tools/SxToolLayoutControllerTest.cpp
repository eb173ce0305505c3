/*
 * Checks that a layout entry built from a tool shows the tool's three pictures, starts unselected,
 * and deletes its options component when it is destroyed.
 */
#include <gtest/gtest.h>

#include "extras/tools/SxToolLayoutController.h"
#include "tests/support/TestImages.h"
#include "tools/SxTool.h"

TEST(SxToolLayoutComponentTest, CopiesTheToolPicturesAndDeletesItsOptionsWithItself)
{
    SxTool tool("brush", filledPicture(8, 6, juce::Colours::red), filledPicture(8, 6, juce::Colours::green),
                filledPicture(8, 6, juce::Colours::blue));
    // Nothing in the test deletes this component: the SafePointer only watches it and turns null
    // once the entry's destructor has run.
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
