#pragma once

#include <vector>

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxScroller.h"

// The combo box's dark look: a flat box with two small arrows, a flat menu
// whose items may be shown in the typeface they name, cyan scroll arrows and
// a bubble with a light rim.
class SxComboBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;

    // Items are drawn in the installed typeface their text names.
    bool previewFonts = false;
};

// The framework's combo box in the toolkit's dark style. Its pop-up menu is
// at most maximumPopupHeight high (-1: the display's height minus 24), and a
// choice in it goes through setSelectedId below. The shown text uses the
// typeface the item names where one is installed.
class SxComboBox : public juce::ComboBox, public SxUpdateComponent
{
public:
    SxComboBox(const juce::String& name, int maximumPopupHeight, bool previewFonts);
    ~SxComboBox() override;

    // Selects the item; the first selection of a box that had nothing
    // selected tells no listener. An id without an item clears the text.
    void setSelectedId(int id, juce::NotificationType notification = juce::sendNotificationAsync);

    void showPopup() override;

    // The label that shows the selected text.
    juce::Label* getTextLabel() const;
    // The open pop-up menu's bounds in the top-level component, or empty.
    juce::Rectangle<int> getPopupBounds() const;

    const int maximumPopupHeight;
    const bool previewFonts;
    // Draws the pop-up menu instead of the box's own look when set; not owned.
    juce::LookAndFeel* popupLookAndFeel = nullptr;

private:
    // Deletes the pop-up area if it still exists.
    void deletePopupArea();

    std::unique_ptr<SxComboBoxLookAndFeel> look;
    // The area the menu opens in, a child of the top-level component. The box
    // made it and deletes it, unless the top-level component, deleting its
    // children on closing, already has.
    juce::Component::SafePointer<juce::Component> popupArea;
    int lastSelectedId = 0;
};

// A caption on the left and a combo box filling the rest of the row. The
// owner hears of changes through comboBoxChanged with the inner box, which
// carries the row's name.
class SxLabelComboBox : public SxComponent, public juce::ComboBox::Listener
{
public:
    SxLabelComboBox(const juce::String& name, const juce::String& caption, SxComboBoxCallback* listener,
                    int maximumPopupHeight);
    ~SxLabelComboBox() override;

    virtual void addItem(const juce::String& text, int id);
    // Selects with notification (the first selection stays silent).
    virtual void setSelectedId(int id);
    virtual int getSelectedId();

    void comboBoxChanged(juce::ComboBox* box) override;

    SxComboBox* comboBox = nullptr;
    SxComboBoxCallback* listener = nullptr;
};

class SxPopoverComboBox;

// The owner of a pop-over list.
class SxPopoverComboBoxCallback
{
public:
    // The row index (0-based, in adding order) was clicked.
    virtual void itemChosen(SxPopoverComboBox* popover, int index) {}
    // The call-out closed without a choice.
    virtual void popoverDismissed(SxPopoverComboBox* popover) {}

protected:
    ~SxPopoverComboBoxCallback() = default;
};

// A vertical list of text rows shown in a call-out box beside an anchor; a
// click on a row reports its index and closes the call-out. Owners create
// one for each showing and delete it after its callback has returned; it
// deletes its call-out box and its list.
class SxPopoverComboBox : public SxComponent, public juce::Button::Listener, public SxControlChangedCallback
{
public:
    SxPopoverComboBox(const juce::String& name, int popupWidth, int maximumPopupHeight, bool verticalOnly);
    ~SxPopoverComboBox() override;

    virtual void setItemHeight(int height);
    virtual void addItem(const juce::String& text);
    virtual void addItem(const juce::String& text, const juce::Image& image);
    virtual void showPopover(juce::Component* anchor);
    virtual void setItemEnabled(const juce::String& text, bool enabled);

    void buttonClicked(juce::Button* button) override;
    // The call-out box was dismissed.
    void controlChanged(juce::Component* source) override;

    struct Item
    {
        juce::String text;
        SxImageButton* button = nullptr;
    };
    std::vector<Item> items;
    SxCallOutBox* callOut = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* listHolder = nullptr;
    // Holds the scroller; the call-out box's content.
    SxComponent* listFrame = nullptr;
    int itemHeight = 32;
    SxPopoverComboBoxCallback* callback = nullptr;

    const int popupWidth;
    const int maximumPopupHeight;
    const bool verticalOnly;

protected:
    // The steps of showPopover. Builds the frame, the scroller and the list
    // on first use, visibleHeight high.
    void buildList(int visibleHeight);
    // Puts row index at y in the list, with its text on it.
    void placeRow(int index, int y);
    // Shows the frame in a modal call-out box at the anchor.
    void openCallOut(juce::Component* anchor);

private:
    void addRow(const juce::String& text, const juce::Image& image, float normalOpacity);
};
