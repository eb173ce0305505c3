#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "extras/tools/SxFunItem.h"
#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"
#include "widgets/SxColorPicker.h"

class SegmentController;
class SxComboBox;
class SxThreeImageButton;

// The font list's pop-up: every font name in its own typeface.
class SxBubbleLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    juce::Font getPopupMenuFont() override;

    // The installed font whose typeface name is name, ignoring case; the
    // default font when none is.
    static juce::Font fontNamed(const juce::String& name);

private:
    juce::Font itemFont{15.0f};
    bool drawingItem = false;
};

// A speech bubble sticker: the owner's bubble picture with the user's text
// drawn into its text box, in a chosen installed font, colour and alignment.
class SxBubbleItem : public SxFunItem,
                     public juce::ComboBox::Listener,
                     public SxColorPickerCallback,
                     public juce::Button::Listener,
                     public SegmentControllerCallback,
                     public juce::TextEditor::Listener
{
public:
    SxBubbleItem();
    ~SxBubbleItem() override;

    void copyFrom(const SxFunItem& other) override;
    SxFunItem* createInstance() const override;
    juce::Point<int> getEditorSize() const override;
    void addEditorControls(SxComponent* content) override;
    SxFunItemSize getDefaultSize() override;
    void buttonClicked(juce::Button* button) override;
    void showInlineEditor(const juce::MouseEvent& e) override;
    void readFromState(const SxPropertySet& set, const SxFunItemStateOptions& options) override;
    void writeToState(SxPropertySet& set) const override;
    juce::String getTypeName() const override;
    SxImageRgbaBytes* getDisplayImage() const override;

    virtual void bubbleHook() {}
    virtual void syncAlignmentSegment();
    // Draws the text into a copy of the bubble picture; nothing without one.
    virtual void renderText();
    virtual void closeEditor();

    static juce::String getStaticTypeName();

    void syncControls();
    // The font of the list at index at the given height; the default font
    // for an index outside the list.
    juce::Font fontAt(int index, float height) const;
    int getNumFonts() const { return fonts.size(); }

    void comboBoxChanged(juce::ComboBox* box) override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void segmentChanged(int index, SegmentController* bar) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}

    // Today's date as the date button inserts it: month-day-year.
    static juce::String dateText(const juce::Time& when);

    juce::String text;
    SxRgbaPixel textColour{255, 0, 0, 0}; // opaque black
    int currentSelectedFont = 0;
    int alignmentMode = 1;
    SxFloatRect textBox;
    SxImageRgbaBytes* renderedImage = nullptr;
    juce::Array<juce::Font> fonts;
    SxComboBox* fontComboBox = nullptr;
    juce::TextEditor* textEditor = nullptr;
    SxColorPicker* colorPicker = nullptr;
    SxThreeImageButton* dateButton = nullptr;
    SegmentController* alignmentBar = nullptr;
    SxBubbleLookAndFeel* fontMenuLookAndFeel = nullptr;

private:
    int randomFontIndex() const;
};
