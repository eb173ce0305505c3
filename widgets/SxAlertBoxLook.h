#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where an alert box's icon and text go when the toolkit lays it out.
struct SxAlertBoxLayout
{
    // Empty for an alert without an icon.
    juce::Rectangle<int> icon;
    // The area the title and message are drawn into: the text area the alert
    // gives, less the icon column.
    juce::Rectangle<int> textArea;
    // What the text covers of it: with an icon the text stands at the top
    // left of textArea, as large as it was laid out; without one the
    // framework centres it, and this is all of textArea.
    juce::Rectangle<int> text;
};

// The column the framework's alert keeps left of its text, and the gap the
// icon leaves to the text and to the buttons.
constexpr int sxAlertIconColumn = 80;
constexpr int sxAlertIconGap = 10;

// The framework's look, with its alert boxes ("File already exists", "Crop
// Image?", message boxes) laid out as the toolkit's own alerts are: the icon
// stands in a column of its own left of the title and message, a gap away from
// them and clear of the buttons. The framework's drawing puts a 130-pixel icon
// over the first 27 pixels of every line beside it.
//
// An alert box is a window of its own, drawn by the default look whatever
// component it belongs to: the application makes this the default look.
class SxAlertBoxLook : public juce::LookAndFeel_V4
{
public:
    SxAlertBoxLook() = default;

    // The places of icon and text in alert, for the text area and the
    // laid-out text the alert passes to drawAlertBox.
    static SxAlertBoxLayout layoutAlertBox(const juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                           const juce::TextLayout& text);

    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& text) override;
};
