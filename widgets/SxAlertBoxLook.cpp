#include "widgets/SxAlertBoxLook.h"

namespace
{
constexpr int minimumTextTop = 30;

// The top of the highest button of alert, or its height when it has none.
int alertButtonsTop(const juce::AlertWindow& alert)
{
    int top = alert.getHeight();
    for (auto* child : alert.getChildren())
        if (dynamic_cast<const juce::Button*>(child) != nullptr && child->isVisible())
            top = juce::jmin(top, child->getY());
    return top;
}

// The framework's alert icons: a rounded triangle with '!' for a warning, a
// disc with 'i' or '?' for information and questions; the sign is cut out.
void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    juce::Colour colour;
    char sign = '?';
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                         area.getBottom());
        icon = icon.createPathWithRoundedCorners(5.0f);
        colour = juce::Colour(0x66ff2a00);
        sign = '!';
    }
    else
    {
        icon.addEllipse(area);
        colour = juce::Colour(0xff00b0b9).withAlpha(0.4f);
        sign = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
    }
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(juce::Font(area.getHeight() * 0.9f, juce::Font::bold), juce::String::charToString(sign),
                         area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred,
                         false);
    glyphs.createPath(icon);
    icon.setUsingNonZeroWinding(false);
    g.setColour(colour);
    g.fillPath(icon);
}
} // namespace

SxAlertBoxLayout SxAlertBoxLook::layoutAlertBox(const juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                                const juce::TextLayout& text)
{
    // The text area has the margins of the size the alert asked for. The V4
    // look builds its alerts 50 pixels larger each way (the buttons moved
    // along) and leaves the text area as it was: then it moves to the middle.
    // Either way the text starts 30 pixels down, as the framework draws it.
    const int right = (alert.getWidth() - textArea.getRight() - textArea.getX()) / 2;
    const int down = juce::jmax(minimumTextTop - textArea.getY(), (alert.getHeight() - textArea.getBottom()) / 2);
    const juce::Rectangle<int> area = textArea.translated(right, down);
    SxAlertBoxLayout layout;
    layout.textArea = area;
    layout.text = area;
    if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon)
        return layout;
    layout.textArea = area.withTrimmedLeft(sxAlertIconColumn);
    layout.text = layout.textArea.withSize((int)std::ceil(text.getWidth()), (int)std::ceil(text.getHeight()));
    const int below = alertButtonsTop(alert) - sxAlertIconGap - area.getY();
    const int size = juce::jmax(0, juce::jmin(sxAlertIconColumn - sxAlertIconGap, below));
    layout.icon = {area.getX(), area.getY(), size, size};
    return layout;
}

void SxAlertBoxLook::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                  juce::TextLayout& text)
{
    // The frame of the framework's look.
    constexpr float cornerSize = 4.0f;
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle(alert.getLocalBounds().toFloat(), cornerSize, 2.0f);
    g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle(alert.getLocalBounds().reduced(1).toFloat(), cornerSize);

    const SxAlertBoxLayout layout = layoutAlertBox(alert, textArea, text);
    if (!layout.icon.isEmpty())
        drawAlertIcon(g, alert.getAlertType(), layout.icon.toFloat());
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    text.draw(g, layout.textArea.toFloat());
}
