/*
 * Checks how a row of picture buttons is laid out and that building it is repeatable. Buttons are
 * added first and build() then puts them in a holder, so the tests look at the holder's children
 * for bounds, names and captions.
 */
#include <gtest/gtest.h>

#include "widgets/SxTiledButtons.h"

namespace
{
// The image is filled with opaque white, so it has a real size and content without loading a
// picture.
juce::Image plainImage(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::white);
    return image;
}

int countChildrenNamed(const juce::Component& component, const juce::String& name)
{
    int count = 0;
    for (auto* child : component.getChildren())
        count += child->getName() == name ? 1 : 0;
    return count;
}
} // namespace

TEST(SxTiledButtonsTest, ButtonsSitSideBySideAtHalfTheirImageSize)
{
    for (const bool centred : {false, true})
    {
        // Names the pass, centred or not, in the message of a failing check.
        SCOPED_TRACE(centred);
        SxTiledButtons tiles(centred);
        tiles.setSize(500, 80);
        const auto image = plainImage(200, 100);
        for (const char* caption : {"One", "Two", "Three"})
            tiles.addButton(image, image, image, caption);
        tiles.build();

        ASSERT_NE(tiles.holder, nullptr);
        // Three pictures 200 wide at half size make a holder of 300. Centred in 500 that leaves
        // (500 - 300) / 2 = 100 on the left.
        EXPECT_EQ(tiles.holder->getBounds(), juce::Rectangle<int>(centred ? 100 : 0, 0, 300, 80));
        ASSERT_EQ(tiles.holder->getNumChildComponents(), 3);
        for (int i = 0; i < 3; ++i)
        {
            auto* button = tiles.holder->getChildComponent(i);
            EXPECT_EQ(button->getName(), juce::String(i));
            EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(i * 100, 0, 100, 50));
            ASSERT_EQ(button->getNumChildComponents(), 1);
            auto* label = dynamic_cast<juce::Label*>(button->getChildComponent(0));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getText(), tiles.captions[i]);
            // The middle of a 100 by 50 button, so the caption is centred both ways.
            EXPECT_EQ(label->getBounds().getCentre(), juce::Point<int>(50, 25));
        }
    }
}

TEST(SxTiledButtonsTest, BuildingAgainOrWithoutButtonsAddsNothingAndLosesNothing)
{
    SxTiledButtons tiles(false);
    tiles.setSize(400, 60);
    // Building with no buttons creates no holder, and must not stop the later build from working.
    tiles.build();
    EXPECT_EQ(tiles.getNumChildComponents(), 0);
    EXPECT_EQ(tiles.holder, nullptr);

    // Pictures are kept (and deleted) by the component but never shown.
    tiles.addImage(plainImage(20, 20));
    const auto image = plainImage(120, 60);
    tiles.addButton(image, image, image, "A");
    tiles.addButton(image, image, image, "B");
    tiles.build();
    // The second call must neither add another holder nor put a second caption on a button.
    tiles.build();
    EXPECT_EQ(tiles.getNumChildComponents(), 1);
    ASSERT_NE(tiles.holder, nullptr);
    EXPECT_EQ(tiles.holder->getNumChildComponents(), 2);
    for (auto* button : tiles.buttons)
        EXPECT_EQ(countChildrenNamed(*button, "SxTiledButtonsLabel"), 1);
    ASSERT_EQ(tiles.images.size(), 1);
    EXPECT_EQ(tiles.images[0]->getName(), "newComp");
    EXPECT_EQ(tiles.images[0]->getParentComponent(), nullptr);
    // Both flags start as true, so a false can only come from the call below.
    bool takesClicks = true, childrenTakeClicks = true;
    tiles.images[0]->getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_FALSE(takesClicks);
}
