/*
 * The tests set colours through the selector's setters, its mouse areas, its sliders and its
 * swatches, and count the change messages that follow. The state changes at once, whereas a
 * message is delivered only by the message loop, so deliverMessages comes before a count is
 * checked. While a drag lasts the colour changes silently; its end sends the message. The layout
 * follows from the size and the chosen sections and is checked in exact pixels.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxColourSelectorBase.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace
{
using Selector = SxColourSelectorBase;

// JUCE merges change messages that are still pending, so several changes before one delivery count
// as one. Tests that want separate counts deliver in between.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

// Delivers pending change messages and slider notifications.
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

struct SelectorFixture
{
    explicit SelectorFixture(int sections, int height = 200)
        : selector(sections, 4, 7)
    {
        // Setting the size triggers the layout, so the parts have their bounds before a test
        // touches them.
        selector.setSize(240, height);
        selector.addChangeListener(&counter);
    }
    // The listener is taken off in the destructor body because counter, declared last, is
    // destroyed before the selector.
    ~SelectorFixture() { selector.removeChangeListener(&counter); }
    Selector selector;
    ChangeCounter counter;
};

// A selector offering n swatches of its own.
class SwatchSelector : public Selector
{
  public:
    // The overrides cannot be reached from the base constructor, as the derived part does not
    // exist yet. The swatches are laid out when a test calls setSize, by which time the vector
    // holds its ten reds.
    SwatchSelector() : Selector(showColourSpace, 4, 7) {}
    int getNumSwatches() const override { return (int)swatches.size(); }
    juce::Colour getSwatchColour(int i) const override { return swatches[(size_t)i]; }
    void setSwatchColour(int i, juce::Colour c) override { swatches[(size_t)i] = c; }
    std::vector<juce::Colour> swatches = std::vector<juce::Colour>(10, juce::Colours::red);
};
} // namespace

TEST(SxColourSelectorBaseTest, SettingTheCurrentColourBroadcastsOnlyChanges)
{
    SelectorFixture f(Selector::showChannelSliders | Selector::showColourSpace);
    // A new selector starts out white, so this changes nothing and sends nothing.
    f.selector.setCurrentColour(juce::Colours::white, true);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 0) << "the colour it holds already";

    f.selector.setCurrentColour(juce::Colour(10, 20, 30), false);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 0) << "no notification asked";
    // The sliders follow even when no notification is asked for; slider 1 holds green.
    EXPECT_EQ(f.selector.channelSliders[1]->getValue(), 20.0);

    f.selector.setCurrentColour(juce::Colour(200, 100, 0), true);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 1);

    f.selector.notifyOnEveryChange = true;
    // With notifyOnEveryChange set, the change is broadcast although the call passes false, taking
    // the count from 1 to 2.
    f.selector.setHue(0.5f, false);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 2);
}

TEST(SxColourSelectorBaseTest, WithoutTheAlphaSectionColoursAreOpaque)
{
    // The cast gives both elements the type int, which a braced list in a range loop needs. The |
    // already yields int.
    for (int sections : {(int)Selector::showChannelSliders, Selector::showChannelSliders | Selector::showAlphaChannel})
    {
        SelectorFixture f(sections);
        // The casts pick the constructor that takes alpha as a byte from 0 to 255. JUCE has
        // another that takes it as a float.
        f.selector.setCurrentColour(juce::Colour((juce::uint8)10, (juce::uint8)20, (juce::uint8)30, (juce::uint8)0x80), false);
        const bool keepsAlpha = (sections & Selector::showAlphaChannel) != 0;
        EXPECT_EQ(f.selector.getCurrentColour().getAlpha(), keepsAlpha ? 0x80 : 255) << sections;
        EXPECT_EQ(f.selector.channelSliders[3]->isVisible(), keepsAlpha) << sections;
    }
}

TEST(SxColourSelectorBaseTest, TheSquareAndTheStripClampAndBroadcastOnRelease)
{
    SelectorFixture f(Selector::showColourSpace);
    f.selector.setCurrentColour(juce::Colour(200, 100, 50), false);
    auto& square = *f.selector.colourSpace;
    // The point lies above and left of the square. The start colour has saturation 0.75 and a
    // brightness of about 0.78, so reaching 0 and 1 shows that both moved and were held at their
    // limits.
    square.mouseDown(mouseEventAt(square, {-30.0f, -30.0f}));
    square.mouseDrag(mouseEventAt(square, {-40.0f, -50.0f}));
    EXPECT_EQ(f.selector.getSaturation(), 0.0f);
    EXPECT_EQ(f.selector.getBrightness(), 1.0f);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 0) << "silent while dragging";
    square.mouseUp(mouseEventAt(square, {-40.0f, -50.0f}));
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 1);

    // The strip's edges (7 pixels inside its ends) are hue 0 and hue 1.
    auto& strip = *f.selector.hueSelector;
    strip.mouseDown(mouseEventAt(strip, {20.0f, (float)strip.getHeight() - 7.0f}));
    EXPECT_EQ(f.selector.getHue(), 1.0f);
    strip.mouseDrag(mouseEventAt(strip, {20.0f, 7.0f}));
    EXPECT_EQ(f.selector.getHue(), 0.0f);
    // Far above the strip the hue stays at 0 instead of turning negative.
    strip.mouseDrag(mouseEventAt(strip, {20.0f, -100.0f}));
    EXPECT_EQ(f.selector.getHue(), 0.0f);
}

TEST(SxColourSelectorBaseTest, LayoutOfTheSections)
{
    // Sliders and colour space, 200 high, edge gap 4: slider space
    // min(60, 70) = 60, three sliders 20 apart at the bottom.
    SelectorFixture f(Selector::showChannelSliders | Selector::showColourSpace);
    EXPECT_EQ(f.selector.colourSpace->getBounds(), juce::Rectangle<int>(35, 0, 153, 158));
    EXPECT_EQ(f.selector.hueSelector->getBounds(), juce::Rectangle<int>(200, 0, 40, 158));
    // The first slider starts at 200 - 4 - 60 = 136 and takes 18 of its 20 pixels.
    EXPECT_EQ(f.selector.channelSliders[0]->getBounds(), juce::Rectangle<int>(48, 136, 173, 18));
    EXPECT_EQ(f.selector.channelSliders[1]->getY(), 156);
    EXPECT_EQ(f.selector.channelSliders[2]->getY(), 176);

    SelectorFixture preview(Selector::showColourPreview | Selector::showChannelSliders, 300);
    EXPECT_EQ(preview.selector.previewArea, juce::Rectangle<int>(4, 4, 232, 30));
    // Without a colour space the sliders follow the preview: 4 + 30 + 4 = 38.
    EXPECT_EQ(preview.selector.channelSliders[0]->getY(), 38);

    // Ten swatches make two rows of eight.
    SwatchSelector swatches;
    swatches.setSize(240, 220);
    ASSERT_EQ(swatches.swatchComponents.size(), 10u);
    // Two rows take 48 pixels above the edge gap of 4, so the block starts at 168. The first
    // swatch is 6 lower, at 174, and the ninth starts the second row at 196.
    EXPECT_EQ(swatches.swatchComponents[0]->getBounds(), juce::Rectangle<int>(10, 220 - 4 - 48 + 6, 24, 18));
    EXPECT_EQ(swatches.swatchComponents[8]->getBounds().getPosition(), juce::Point<int>(10, 220 - 4 - 48 + 28));
}

TEST(SxColourSelectorBaseTest, SwatchMenuUsesOrSetsTheSwatch)
{
    SwatchSelector s;
    s.setSize(240, 220);
    // The menu's result is passed in directly, without opening a menu: 1 takes the swatch's
    // colour, 2 stores the current colour in the swatch.
    s.swatchComponents[2]->menuItemChosen(1);
    EXPECT_EQ(s.getCurrentColour(), juce::Colours::red);
    s.setCurrentColour(juce::Colours::blue, false);
    s.swatchComponents[3]->menuItemChosen(2);
    EXPECT_EQ(s.swatches[3], juce::Colours::blue);
    EXPECT_EQ(s.swatches[2], juce::Colours::red);
}

TEST(SxColourSelectorBaseTest, ChannelSlidersSetTheColourAndBroadcastWhenADragEnds)
{
    SelectorFixture f(Selector::showChannelSliders);
    auto& red = *f.selector.channelSliders[0];
    // The synchronous notification updates the colour before setValue returns. 12.7 becomes 13,
    // and the other two channels keep the 255 of the white start.
    red.setValue(12.7, juce::sendNotificationSync);
    EXPECT_EQ(f.selector.getCurrentColour(), juce::Colour(13, 255, 255)) << "whole steps";
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 0);
    // The value was already set, so the end of the drag alone causes the broadcast.
    f.selector.sliderDragEnded(&red);
    deliverMessages();
    EXPECT_EQ(f.counter.changes, 1);
    EXPECT_EQ(red.getTextFromValue(200.0), "200");
    EXPECT_EQ(red.getValueFromText(" 17"), 17.0);
}
