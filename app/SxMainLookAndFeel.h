#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main component's look: dark tooltips with a white frame and bold white
// text, sized 8 pixels larger than their text each way, and the alert beep of
// a click outside a modal component only while the main component asks for it.
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
  public:
    SxMainLookAndFeel() = default;

    // Beeps only while the main component's beep flag is set.
    void playAlertSound() override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    // Width and height of a tooltip for text.
    static juce::Point<int> getTooltipSize(const juce::String& text);
    // Counts the beeps really played (for tests); the system beep itself
    // follows each count.
    static int getAlertSoundsPlayed() noexcept;

  private:
    static juce::TextLayout layoutTooltip(const juce::String& text, juce::Colour colour);
};
