/*
 * Paints the main window's menu bar, pop-up menus and bubbles from one set of fixed dark colours.
 * The constructor also enters the pop-up colours in the look's colour table, for code that asks by
 * colour id, while most of the painting here takes the constants directly. Pop-up items get their
 * font and boxes from layoutPopupMenuItem, which depends on nothing but its arguments, so the
 * geometry can be computed without painting.
 */
#include "app/SxMainWindowLookAndFeel.h"

namespace
{
const juce::Colour menuBarFill(40, 40, 40);
const juce::Colour menuFill(64, 64, 64);
const juce::Colour menuHighlight(94, 94, 94);
const juce::Colour menuText(245, 245, 245);
const juce::Colour bubbleFill(58, 58, 58);
} // namespace

SxMainWindowLookAndFeel::SxMainWindowLookAndFeel()
{
    // drawMenuBarItem reads the text colour back through findColour when the bar is disabled, so
    // these entries have to stay in step with the constants.
    setColour(juce::PopupMenu::backgroundColourId, menuFill);
    setColour(juce::PopupMenu::textColourId, menuText);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    setColour(juce::PopupMenu::highlightedTextColourId, menuText);
}

SxMainWindowLookAndFeel::PopupItemLayout SxMainWindowLookAndFeel::layoutPopupMenuItem(juce::Rectangle<int> area,
                                                                                      const juce::Font& menuFont)
{
    const int w = area.getWidth(), h = area.getHeight();
    // Integer arithmetic throughout. An item 200 by 24 at x 0 has a column of 30, text from 30 to
    // 196 and shortcuts from 30 to 192. Its font may be at most 24 / 1.3 = 18.46 high: one of 20
    // shrinks to that, one of 15 stays.
    const int column = h * 5 / 4;
    PopupItemLayout layout;
    layout.font = menuFont;
    const float maxHeight = (float)h / 1.3f;
    if (layout.font.getHeight() > maxHeight)
        layout.font.setHeight(maxHeight);
    layout.iconColumn = {area.getX(), area.getY(), column, h};
    layout.textArea = {area.getX() + column, area.getY(), w - column - 4, h};
    layout.shortcutArea = {area.getX() + column, area.getY(), w - column - 8, h};
    return layout;
}

void SxMainWindowLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                         const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The second rectangle bounds the arrow, so it is the body stretched to take in the tip. The
    // arrow's base shrinks with small bodies: 100 by 40 gives the least of 15, 20 and 8, so 8.
    bubble.addBubble(body.reduced(0.5f), body.getUnion({tip.x, tip.y, 1.0f, 1.0f}), tip, 5.0f,
                     juce::jmin(15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));
    g.setColour(bubbleFill);
    g.fillPath(bubble);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(bubble, juce::PathStrokeType(2.0f));
}

void SxMainWindowLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.setOpacity(1.0f);
    g.fillAll(menuFill);
}

void SxMainWindowLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutKeyText,
                                                const juce::Drawable* icon, const juce::Colour*)
{
    const float w = (float)area.getWidth(), h = (float)area.getHeight();
    const float x = (float)area.getX(), y = (float)area.getY();
    // A separator is a faint dark line with a light one a pixel below, which reads as a groove. It
    // returns before the highlight, so it never looks selectable.
    if (isSeparator)
    {
        g.setColour(juce::Colour(0x33000000));
        g.drawLine(x + 5.5f, y + h / 2.0f, x + w - 5.5f, y + h / 2.0f);
        g.setColour(juce::Colour(0x66ffffff));
        g.drawLine(x + 5.5f, y + h / 2.0f + 1.0f, x + w - 5.5f, y + h / 2.0f + 1.0f);
        return;
    }

    if (isHighlighted)
    {
        g.setColour(menuHighlight);
        g.fillRect(area);
    }

    const PopupItemLayout layout = layoutPopupMenuItem(area, getPopupMenuFont());
    g.setColour(menuText);
    // Has to follow setColour, which would replace the opacity. It then holds for the tick, arrow,
    // text and shortcut, as none of them sets a colour again.
    if (!isActive)
        g.setOpacity(0.3f);
    g.setFont(layout.font);

    // Four pixels off each side: a column of 30 by 24 leaves 22 by 16. An icon takes the place of
    // the tick when an item has both.
    const auto iconArea = layout.iconColumn.reduced(1).reduced(3).toFloat();
    if (icon != nullptr)
        icon->drawWithin(g, iconArea,
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    else if (isTicked)
    {
        const juce::Path tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    auto textArea = layout.textArea;
    if (hasSubMenu)
    {
        // The framework's arrow, at the right of the item.
        auto inner = area.reduced(1);
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        // For an item 200 wide at x 0 and an ascent of 15, the arrow is 9 high and starts at 199 -
        // 9 = 190. The text then ends at 187 instead of 196, clear of the arrow.
        const float arrowX = (float)inner.removeFromRight((int)arrowH).getX();
        const float halfH = (float)inner.getCentreY();
        juce::Path arrow;
        arrow.addTriangle(arrowX, halfH - arrowH * 0.5f, arrowX, halfH + arrowH * 0.5f, arrowX + arrowH * 0.6f, halfH);
        g.fillPath(arrow);
        textArea.setRight(juce::jmin(textArea.getRight(), (int)arrowX - 3));
    }

    g.drawFittedText(text, textArea, juce::Justification::centredLeft, 1, 0.7f);
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont(layout.font);
        // Scaled from the already limited font, so a menu font of 16 gives shortcuts of 12.
        shortcutFont.setHeight(shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, layout.shortcutArea, juce::Justification::centredRight, true);
    }
}

void SxMainWindowLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    juce::LookAndFeel_V2::drawPopupMenuUpDownArrow(g, width, height, isScrollUpArrow);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.setOpacity(1.0f);
    g.fillAll(menuBarFill);
}

void SxMainWindowLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                              const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                              bool, juce::MenuBarComponent& menuBar)
{
    if (!menuBar.isEnabled())
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    else
    {
        if (isMenuOpen || isMouseOverItem)
        {
            g.setColour(menuFill);
            g.fillRect(0, 0, width, height);
        }
        // Set after the background fill, which would otherwise leave its own colour for the text.
        g.setColour(menuText);
    }
    g.setFont(getMenuBarFont(menuBar, itemIndex, itemText));
    g.drawFittedText(itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}
