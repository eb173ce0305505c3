/*
 * Measures, places and paints tooltips, and decides whether an alert beeps. Measuring and painting
 * go through the same layout function, so the box getTooltipBounds returns matches the text
 * drawTooltip later paints in it. The beep setting is read from the main component at each alert,
 * so a change takes effect at once, and without a main component there is no beep.
 */
#include "app/SxMainLookAndFeel.h"

#include <atomic>

#include "app/GenericAppComponent.h"

namespace
{
std::atomic<int> alertSoundsPlayed{0};
constexpr float tooltipFontHeight = 13.0f;
constexpr float tooltipMaxWidth = 300.0f;
} // namespace

void SxMainLookAndFeel::playAlertSound()
{
    GenericAppComponent* component = GenericAppComponent::getInstance();
    if (component == nullptr || !component->getBeepOnClickOutsideModal())
        return;
    ++alertSoundsPlayed;
    juce::LookAndFeel::playAlertSound();
}

int SxMainLookAndFeel::getAlertSoundsPlayed() noexcept
{
    return alertSoundsPlayed.load();
}

juce::TextLayout SxMainLookAndFeel::layoutTooltip(const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.append(text, juce::Font(tooltipFontHeight, juce::Font::bold), colour);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(attributed, tooltipMaxWidth);
    return layout;
}

juce::Point<int> SxMainLookAndFeel::getTooltipSize(const juce::String& text)
{
    const juce::TextLayout layout = layoutTooltip(text, juce::Colours::black);
    // The colour has no effect on the size. The casts drop fractions: a layout of 100.6 by 15.2
    // gives 108 by 23.
    return {(int)(layout.getWidth() + 8.0f), (int)(layout.getHeight() + 8.0f)};
}

juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                         juce::Rectangle<int> parentArea)
{
    const juce::Point<int> size = getTooltipSize(tipText);
    // The side changes at the area's centre. In an area from 0 to 1000, a 100 wide tip goes to x
    // 324 for a pointer at 300, and to 688 for one at 800.
    const int w = size.x, h = size.y;
    // Below and right of the pointer, or above and left of it where the area ends.
    return juce::Rectangle<int>(screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w,
                                h)
        .constrainedWithin(parentArea);
}

void SxMainLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(66, 66, 66));
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, width, height, 1);
    layoutTooltip(text, juce::Colours::white)
        .draw(g, juce::Rectangle<float>(4.0f, 3.0f, (float)width, (float)height));
}
