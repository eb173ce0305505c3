/*
 * Shows a caption beside a two-image button and keeps the on/off state in that button, not in a
 * flag. A click arrives through the listener, setChecked swaps the images, and only then does the
 * callback run. The label lets clicks through to the button that spans the component, so the
 * caption toggles the box too.
 */
#include "widgets/SxCheckbox.h"

#include "widgets/SxInterfaceImages.h"

juce::Rectangle<int> SxCheckboxImageButton::proportionalPlacement(int imageW, int imageH, int w, int h) const
{
    // Only x changes; the size and the vertical place stay as the base class worked them out.
    const auto fitted = SxImageButton::proportionalPlacement(imageW, imageH, w, h);
    return fitted.withX(0);
}

SxCheckbox::SxCheckbox(const juce::String& name, const juce::String& caption, SxControlChangedCallback* callback)
    : SxComponent(juce::String()), callback(callback)
{
    setName(name);
    setBounds(0, 0, 190, 31);
    uncheckedImage = sxInterfaceImage("check_box_square_inactive");
    checkedImage = sxInterfaceImage("check_box_square_active");

    button = new SxCheckboxImageButton(name);
    addAndMakeVisible(button);
    sxSetBounds(*button, "0,0, parent.width, parent.height");
    setChecked(false);
    button->addListener(this);

    label = new juce::Label("SxPanelComponentTitleLabel", caption);
    label->setColour(juce::Label::textColourId, juce::Colour(240, 240, 240));
    addAndMakeVisible(label);
    const float fontHeight = 11.0f;
    label->setFont(juce::Font(fontHeight, juce::Font::plain));
    label->setSize(getWidth(), 23);
    sxSetBounds(*label, "parent.height +1, (parent.height/2-1) - (parent.height - " + juce::String((int)(fontHeight / 2)) +
                            ")/2 , parent.width - " + juce::String(uncheckedImage.getWidth()) + ", parent.height");
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);

    // The whole check box takes the clicks.
    button->toFront(false);
}

SxCheckbox::~SxCheckbox()
{
    button->removeListener(this);
}

bool SxCheckbox::isChecked() const
{
    // juce::Image compares the shared pixel data by identity, so after checkedImage is replaced
    // this answers correctly only once setChecked has run again.
    return button->getNormalImage() == checkedImage;
}

void SxCheckbox::setChecked(bool checked)
{
    const auto& shown = checked ? checkedImage : uncheckedImage;
    const auto& other = checked ? uncheckedImage : checkedImage;
    const juce::Colour none(0x00000000);
    // Pressing previews the change.
    button->setImages(false, true, true, shown, 1.0f, none, shown, 1.0f, none, other, 1.0f, none, 0.0f);
}

void SxCheckbox::fitWidthToCaption()
{
    const int h = getHeight();
    const juce::Font font(juce::jmin(0.6f * (float)h, 15.0f), juce::Font::plain);
    const int textWidth = (int)font.getStringWidthFloat(label->getText());
    // At the default height of 31 the text is measured at min(18.6, 15) = 15 and 32 is added; at
    // height 20 it is measured at 12 and 28 is added.
    setSize(textWidth + (h < 24 ? h + 8 : 32), h);
}

void SxCheckbox::buttonClicked(juce::Button*)
{
    setChecked(!isChecked());
    if (callback != nullptr)
        callback->controlChanged(this);
}
