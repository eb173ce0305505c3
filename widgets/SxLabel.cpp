#include "widgets/SxLabel.h"

SxLabel::SxLabel(const juce::String& name, const juce::String& text)
{
    setName(name);
    setText(text, juce::dontSendNotification);
}

int SxLabel::getTextWidth()
{
    return (int)getFont().getStringWidthFloat(getText()) + getBorderSize().getLeft();
}
