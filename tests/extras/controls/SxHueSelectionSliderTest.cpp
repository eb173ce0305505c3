#include <gtest/gtest.h>

#include "extras/controls/SxHueSelectionSlider.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace
{
// A hue row in a 310-pixel column: it ends at the column's right edge, its
// slider 300 x 48.
struct HueFixture : testing::Test
{
    HueFixture()
    {
        column.setBounds(0, 0, 310, 100);
        host.mainComponent.addAndMakeVisible(column);
        column.addAndMakeVisible(row);
    }
    juce::Image painted() { return paintedImage(*row.slider); }

    FakeToolkitHost host;
    juce::Component column;
    SxHueSelectionSlider row{"hueSlider", nullptr, "Hue"};
};

bool isHueColour(juce::Colour c)
{
    return c.getSaturation() > 0.95f && c.getBrightness() > 0.95f;
}

// The hue a pixel shows, folded so red reads 0 from either end.
float hueRedDistance(juce::Colour c)
{
    const float h = c.getHue();
    return std::min(h, 1.0f - h);
}
} // namespace

TEST_F(HueFixture, RowAndSliderGeometry)
{
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(10, 0, 300, 67));
    EXPECT_EQ(row.slider->getBounds(), juce::Rectangle<int>(0, 19, 300, 48));
    EXPECT_EQ(row.getChildComponent(1)->getBounds(), juce::Rectangle<int>(0, 0, 190, 23));
    EXPECT_EQ(row.slider->getLookAndFeel().getSliderThumbRadius(*row.slider), 10);
}

// The track fills (10, 10, 280, 28): red at the left end, green near a
// third, blue near two thirds, red again at the right end. Disabling and
// enabling keep it.
TEST_F(HueFixture, TrackRunsRedToRedInsideTheThumbRadius)
{
    row.slider->setValue(0.0, juce::dontSendNotification);
    for (bool enabled : {true, false, true})
    {
        row.setSliderEnabled(enabled);
        const auto image = painted();
        const int y = 24;
        EXPECT_TRUE(isHueColour(image.getPixelAt(10, 10))) << enabled;
        EXPECT_TRUE(isHueColour(image.getPixelAt(289, 37))) << enabled;
        for (auto [x, yy] : {std::pair{9, 20}, {290, 20}, {150, 9}, {150, 38}})
            EXPECT_FALSE(isHueColour(image.getPixelAt(x, yy))) << x << "," << yy;
        EXPECT_LT(hueRedDistance(image.getPixelAt(11, y)), 0.06f);
        EXPECT_NEAR(image.getPixelAt(10 + 280 / 3, y).getHue(), 1.0f / 3.0f, 0.04f);
        EXPECT_NEAR(image.getPixelAt(10 + 2 * 280 / 3, y).getHue(), 2.0f / 3.0f, 0.04f);
        EXPECT_LT(hueRedDistance(image.getPixelAt(288, y)), 0.06f);
    }
}

// At 0.5 (slider position 150) the triangles span 142 to 158, pointing at
// x 150 down to y 8 and up to y 40; the hue shows between them.
TEST_F(HueFixture, ThumbIsTwoTrianglesAtTheValue)
{
    row.slider->setValue(0.5, juce::dontSendNotification);
    ASSERT_EQ(row.slider->getPositionOfValue(0.5), 150.0);
    const auto image = painted();
    const auto background = image.getPixelAt(100, 2);
    const auto veiled = image.getPixelAt(150, 2);
    EXPECT_GT(veiled.getBrightness(), background.getBrightness() + 0.3f);
    EXPECT_EQ(image.getPixelAt(150, 46), veiled);
    EXPECT_NE(image.getPixelAt(150, 6), background) << "tip reaches down to y 8";
    EXPECT_EQ(image.getPixelAt(150, 10 - 1), background) << "nothing below the tip";
    for (int x : {140, 160})
    {
        EXPECT_EQ(image.getPixelAt(x, 2), background) << x;
        EXPECT_EQ(image.getPixelAt(x, 46), background) << x;
    }
    EXPECT_TRUE(isHueColour(image.getPixelAt(150, 24)));
}

TEST_F(HueFixture, ButtonClicksGoToTheControlCallbackWhenSet)
{
    struct Recorder : SxControlChangedCallback
    {
        void controlChanged(juce::Component* c) override { names.add(c->getName()); }
        juce::StringArray names;
    } owner;
    juce::TextButton button("snapToRed");
    row.buttonClicked(&button);
    row.controlCallback = &owner;
    row.buttonClicked(&button);
    EXPECT_EQ(owner.names, juce::StringArray({"snapToRed"}));
}
