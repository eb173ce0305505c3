#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's look: a dark menu bar (40, 40, 40) whose open or hovered
// item shows (64, 64, 64), dark pop-up menus (64, 64, 64) with a (94, 94, 94)
// highlight and light text, and dark bubbles with a white outline. Everything
// else is the framework's V2 drawing. The menu text colour is light as well,
// so a disabled bar shows its names in light grey at half alpha.
class SxMainWindowLookAndFeel : public juce::LookAndFeel_V2
{
  public:
    SxMainWindowLookAndFeel();

    // Where a pop-up menu item of area draws: the framework's menu font
    // limited to the item's height / 1.3, an icon column of height * 5 / 4
    // and the text and shortcut boxes beside it.
    struct PopupItemLayout
    {
        juce::Font font;
        juce::Rectangle<int> iconColumn, textArea, shortcutArea;
    };
    static PopupItemLayout layoutPopupMenuItem(juce::Rectangle<int> area, const juce::Font& menuFont);

    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;
    void drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent& menuBar) override;
};
