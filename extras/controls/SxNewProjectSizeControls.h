#pragma once

#include "widgets/EditableNumber.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitCallbacks.h"

class SxNewProjectWizard;

// A square tile of the new-project page offering one picture size (Square,
// Tall, Wide, Custom): outlined in cyan, filled while pressed and once
// chosen. A chosen tile ignores the mouse; its owner unchooses it.
class SxNewProjectImageSizeButton : public SxComponent
{
public:
    // The owner names the tile afterwards; callback is told when the user chooses it.
    SxNewProjectImageSizeButton(const juce::String& text, SxControlChangedCallback* callback);

    virtual void setSelected(bool isSelected, bool repaintNow);
    bool isSelected() const { return selected; }
    bool isPressed() const { return pressed; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    SxControlChangedCallback* callback;

private:
    bool contains(juce::Point<float> p) const;

    bool selected = false;
    bool pressed = false;
};

// A dark box of the new-project page showing a size in pixels; a click turns
// it into an editor of at most four characters of "0123456789+-". Return
// commits (callback->controlChanged(this)); so does the focus loss, unless
// the owner's suppressSizeBoxCommit is set, which that loss clears. The
// value is the label's text. Tab never takes the focus to a sibling.
class SxNewProjectTextBoxItem : public EditableNumber, private EditableNumberCallback
{
public:
    SxNewProjectTextBoxItem(const juce::String& text, SxControlChangedCallback* callback);
    ~SxNewProjectTextBoxItem() override;

    // Gives the parts their look and name; the owner calls it once after naming the item.
    virtual void buildItem();

    void textEditorTextChanged(juce::TextEditor&) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    juce::String initialText;
    SxControlChangedCallback* callback;
    SxNewProjectWizard* owner = nullptr;

private:
    void numberEntered(juce::String, int) override;
    void numberEditingEnded(juce::String, int) override;
};
