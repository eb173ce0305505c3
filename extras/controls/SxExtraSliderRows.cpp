/*
 * Builds rows that extend one inherited slider with further sliders, captions, buttons or colour
 * chips. The constructors create the children and place them by expressions, some of which refer
 * to a sibling by its component ID, so those IDs are set first. Values flow inward through
 * update(), which reloads the controls from the bound variables. Clicks and picked colours flow
 * outward through callback pointers that stay null until the owner sets them. A picked colour is
 * stored, then reported, and then the row reloads, so the bound variable decides what is shown.
 */
#include "extras/controls/SxExtraSliderRows.h"

#include "widgets/SxLabel.h"

// Each added slider starts with the row's name, so a listener has to tell them apart by pointer
// unless the caller renames them.
SxSliderBase* sxAddRowSlider(SxSlider& row, juce::Component* popupParent)
{
    auto* added = new SxSliderBase(row.getName());
    row.addAndMakeVisible(added);
    added->setSize(row.getWidth(), row.getHeight());
    configureToolkitSlider(*added, popupParent, 0.5);
    return added;
}

namespace
{
// A caption added to the row at its top left.
juce::Label* addCaption(juce::Component& row, const juce::String& name, const juce::String& text, int y = 0)
{
    auto* caption = sxMakeRowCaption(name, text);
    row.addAndMakeVisible(caption);
    // Sets the position alone; a caption that gets no bounds expression afterwards keeps the size
    // it was made with.
    caption->setTopLeftPosition(0, y);
    return caption;
}

void addToAll(juce::Slider::Listener* owner, std::initializer_list<juce::Slider*> sliders)
{
    // Lets the rows pass on their owner's pointer without testing it themselves.
    if (owner == nullptr)
        return;
    for (auto* s : sliders)
        s->addListener(owner);
}

// A chip of a row showing the placeholder until the row's first update.
SxColorPicker* addChip(juce::Component& row, const juce::String& name, SxColorPickerCallback* callback,
                       bool dialogMode, const juce::String& bounds)
{
    // The rows pass themselves as the callback, so a pick reaches the row's colorChanged() first
    // and the owner's callback from there.
    auto* chip = sxMakeColorChip(name, callback, dialogMode);
    chip->setName(name);
    row.addAndMakeVisible(chip);
    sxSetBounds(*chip, bounds);
    chip->setColor(sxRowChipPlaceholder);
    return chip;
}

void showColour(SxColorPicker* chip, const SxRgbaPixel* colour)
{
    // Covers a row whose colour is not bound: the chip keeps the colour it last showed.
    if (chip == nullptr || colour == nullptr)
        return;
    chip->setColor(*colour);
    chip->repaint();
}
} // namespace

// ---------------------------------------------------------------------------

SxLabelThreeSliders::SxLabelThreeSliders(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& firstText, const juce::String& secondText,
                                         const juce::String& thirdText)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width, top + 44");
    firstLabel = addCaption(*this, "buttonLabel", firstText);
    secondLabel = addCaption(*this, "secondaryButtonLabel", secondText);
    thirdLabel = addCaption(*this, "thirdButtonLabel", thirdText);
    secondSlider = sxAddRowSlider(*this, popupParent);
    thirdSlider = sxAddRowSlider(*this, popupParent);
    // The caption expressions below look the sliders up by these IDs, so a renamed ID must be
    // changed there too.
    slider->setComponentID("firstSlider");
    secondSlider->setComponentID("secondSlider");
    thirdSlider->setComponentID("thirdSlider");
    // The four parts are left, top, right and bottom edges. In a row 300 wide the sliders span 5
    // to 105, 105 to 200 and 200 to 300.
    sxSetBounds(*slider, "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    sxSetBounds(*secondSlider,
                "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top + 34");
    sxSetBounds(*thirdSlider, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    // Each caption starts 5 to the left of its slider and follows it when the row is resized. It
    // covers y 0 to 23 while the slider covers 10 to 44, so the two share a strip 13 high.
    sxSetBounds(*firstLabel, "firstSlider.left-5, 0, left + 190, top + 23");
    sxSetBounds(*secondLabel, "secondSlider.left-5, 0, left + 190, top + 23");
    sxSetBounds(*thirdLabel, "thirdSlider.left-5, 0, left + 190, top + 23");
}

void SxLabelThreeSliders::addListenerToAll(juce::Slider::Listener* owner)
{
    addToAll(owner, {slider, secondSlider, thirdSlider});
}

void SxLabelThreeSliders::setSliderEnabled(bool enabled)
{
    // The inherited slider is handled here together with the added ones; the base class's version
    // is not called.
    slider->setSliderEnabled(enabled);
    secondSlider->setSliderEnabled(enabled);
    thirdSlider->setSliderEnabled(enabled);
}

void SxLabelThreeSliders::update()
{
    // Reloads all three sliders, so the owner calls this once after changing any of the bound
    // variables.
    slider->readBoundValue();
    secondSlider->readBoundValue();
    thirdSlider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxBlackAndWhiteButtonSlider::SxBlackAndWhiteButtonSlider(const juce::String& name, juce::Component* popupParent,
                                                         const juce::String& labelText)
    : SxSlider(name, popupParent)
{
    // Leaves before any layout, so the row keeps the bounds that the base constructor gave it.
    // Code that uses the buttons must test them for null.
    if (labelText.isEmpty())
        return;
    setBounds("0, 0, left + parent.width, top + 44");
    addCaption(*this, "SxLabelSliderLabel", labelText);
    // In a row 300 wide the slider spans 5 to 201, the white button 206 to 250 and the black one
    // 255 to 299.
    sxSetBounds(*slider, "5, 10, left + parent.width - 104, top + 34");

    whiteButton = new SxColorButton(name + "white", juce::Colours::white, juce::Colours::black, true);
    addAndMakeVisible(whiteButton);
    sxSetBounds(*whiteButton, "parent.width - 94, 12, left + 44, top + 23");
    // Both buttons report to the row, whose buttonClicked() passes them on.
    whiteButton->addListener(this);

    blackButton = new SxColorButton(name + "black", juce::Colours::black, juce::Colours::white, true);
    addAndMakeVisible(blackButton);
    sxSetBounds(*blackButton, "parent.width - 45, 12, left + 44, top + 23");
    blackButton->addListener(this);
}

void SxBlackAndWhiteButtonSlider::buttonClicked(juce::Button* button)
{
    // The button is passed on unchanged, because the receiver needs it to tell white from black.
    // Without a callback the click has no effect.
    if (controlCallback != nullptr)
        controlCallback->controlChanged(button);
}

// ---------------------------------------------------------------------------

SxLabelSliderButton::SxLabelSliderButton(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& labelText, const juce::String& buttonText)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width, top + 23");
    label = new SxLabel("SxLabelSliderButton", labelText);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredRight);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    label->setBounds(0, 0, 80, 23);
    // Here the third part is a plain right edge without "left +". In a row 300 wide the caption
    // takes 0 to 80, the slider 80 to 240 and the button 245 to 295.
    sxSetBounds(*slider, "80, 2, parent.width - 60, top + 23");

    button = new SxRoundRectangleButton(name + "Button", buttonText, {}, 3, SxRgbaPixel::fromArgb(255, 69, 69, 69),
                                        SxRgbaPixel::fromArgb(255, 129, 129, 129),
                                        SxRgbaPixel::fromArgb(255, 79, 195, 212),
                                        SxRgbaPixel::fromArgb(255, 59, 59, 59));
    addAndMakeVisible(button);
    sxSetBounds(*button, "parent.width - 55, 2, left + 50, top + 21");
    button->addListener(this);
}

void SxLabelSliderButton::buttonClicked(juce::Button* clicked)
{
    // The owner may set the callback at any time after construction; until then clicks are
    // dropped.
    if (controlCallback != nullptr)
        controlCallback->controlChanged(clicked);
}

// ---------------------------------------------------------------------------

namespace
{
juce::Label* addCentredCaption(juce::Component& row, const juce::String& name, const juce::String& text, int width)
{
    auto* caption = sxMakeRowCaption(name, text);
    caption->setJustificationType(juce::Justification::centred);
    // Gives a size only; the constructor places the caption once the slider it belongs to has its
    // component ID.
    caption->setSize(width, 23);
    row.addAndMakeVisible(caption);
    return caption;
}
} // namespace

// The inherited slider serves as the red one. The popup parent and the caption text are accepted
// but unused, hence the unnamed parameters.
SxRGBSlider::SxRGBSlider(const juce::String& name, juce::Component*, const juce::String&, bool compact)
    : SxSlider(name, nullptr)
{
    const int captionWidth = compact ? 23 : 190;
    auto* red = addCentredCaption(*this, "SxRGBSliderRedLabel", compact ? "R" : "Red", captionWidth);
    auto* green = addCentredCaption(*this, "SxRGBSliderGreenLabel", compact ? "G" : "Green", captionWidth);
    auto* blue = addCentredCaption(*this, "SxRGBSliderBlueLabel", compact ? "B" : "Blue", captionWidth);
    // Every bubble over the main component, whatever parent was given.
    blueSlider = sxAddRowSlider(*this, nullptr);
    // Both added sliders start out with the row's name, so the suffixes let a listener tell them
    // apart by name.
    blueSlider->setName(name + "Blue");
    greenSlider = sxAddRowSlider(*this, nullptr);
    greenSlider->setName(name + "Green");

    slider->setTooltip("Red Filter Strength.");
    greenSlider->setTooltip("Green Filter Strength.");
    blueSlider->setTooltip("Blue Filter Strength.");
    // Needed before the layout: the expressions below find the sliders by these IDs, both to chain
    // one slider to the next and to place the captions.
    slider->setComponentID("SxRGBSliderRedSlider");
    greenSlider->setComponentID("SxRGBSliderGreenSlider");
    blueSlider->setComponentID("SxRGBSliderBlueSlider");

    if (compact)
    {
        // Each slider is a third of the row less 25, and the next starts 30 after it. In a row 300
        // wide they span 15 to 90, 120 to 195 and 225 to 300, which ends exactly at the right
        // edge.
        sxSetBounds(*slider, "15, 0, left + (parent.width / 3 - 25), top + 34");
        sxSetBounds(*greenSlider, "SxRGBSliderRedSlider.right + 30, 0, left + (parent.width / 3) - 25, top + 34");
        sxSetBounds(*blueSlider, "SxRGBSliderGreenSlider.right + 30, 0, left + (parent.width / 3) - 25, top + 34");
        // The letter starts 15 before its slider, so the red one sits at the row's left edge, in
        // the 15 left free there.
        sxSetBounds(*red, "SxRGBSliderRedSlider.left - 15, 5, left + 20, top + 23");
        sxSetBounds(*green, "SxRGBSliderGreenSlider.left - 15, 5, left + 20, top + 23");
        sxSetBounds(*blue, "SxRGBSliderBlueSlider.left - 15, 5, left + 20, top + 23");
        // Without this return the wide layout below would replace the compact one.
        return;
    }
    sxSetBounds(*slider, "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    sxSetBounds(*greenSlider,
                "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top + 34");
    sxSetBounds(*blueSlider, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    // Half the slider's width plus its left edge is its centre, and 95 is half the caption's
    // width. A slider from 5 to 105 gives a caption from -40 to 150; both are centred at 55, so
    // the centred text stays over the slider.
    sxSetBounds(*red, "(SxRGBSliderRedSlider.width / 2) + SxRGBSliderRedSlider.left - 95, 0, left + 190, top + 23");
    sxSetBounds(*green,
                "(SxRGBSliderGreenSlider.width / 2) + SxRGBSliderGreenSlider.left - 95, 0, left + 190, top + 23");
    sxSetBounds(*blue, "(SxRGBSliderBlueSlider.width / 2) + SxRGBSliderBlueSlider.left - 95, 0, left + 190, top + 23");
}

void SxRGBSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToAll(owner, {slider, blueSlider, greenSlider});
}

void SxRGBSlider::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
    greenSlider->setSliderEnabled(enabled);
    blueSlider->setSliderEnabled(enabled);
}

void SxRGBSlider::update()
{
    slider->readBoundValue();
    blueSlider->readBoundValue();
    greenSlider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxColorChipDualSelectionSlider::SxColorChipDualSelectionSlider(const juce::String& name,
                                                               juce::Component* popupParent,
                                                               const juce::String& firstText,
                                                               const juce::String& secondText, SxRgbaPixel* colour,
                                                               bool dialogMode)
    : SxSlider(name, popupParent), colorPointer(colour)
{
    setBounds("0, 0, left + parent.width, top + 44");
    addCaption(*this, "SxLabelSliderLabel", firstText);
    secondLabel = addCaption(*this, "SxLabelTwoSlidersLabelSecondary", secondText);
    // Starts 5 before the second slider, matching the first caption at 0 and the first slider at
    // 5.
    sxSetBounds(*secondLabel, "((parent.width - 5 - 45) / 2), 0, left + 190, top + 23");
    secondSlider = sxAddRowSlider(*this, popupParent);
    // The 5 + 45 at the right are kept for the chip and the rest is halved. In a row 300 wide the
    // half is 125: the sliders span 5 to 125 and 130 to 245, and the chip 250 to 294.
    sxSetBounds(*slider, "5, 10, left + ((parent.width - 5 - 45) / 2) - 5, top + 34");
    sxSetBounds(*secondSlider,
                "((parent.width - 5 - 45) / 2) + 5, 10, left + ((parent.width - 5 - 45) / 2) - 10, top + 34");
    colorPicker = addChip(*this, name + "Color", this, dialogMode, "parent.width - 5 - 45, 16, left + 44, top + 23");
}

void SxColorChipDualSelectionSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToAll(owner, {slider, secondSlider});
}

void SxColorChipDualSelectionSlider::setSliderEnabled(bool enabled)
{
    // Reaches the two sliders; the colour chip is left as it is.
    slider->setSliderEnabled(enabled);
    secondSlider->setSliderEnabled(enabled);
}

void SxColorChipDualSelectionSlider::update()
{
    slider->readBoundValue();
    secondSlider->readBoundValue();
    // Also runs at the end of colorChanged(), so the chip shows the bound colour and not merely
    // the last pick.
    showColour(colorPicker, colorPointer);
}

void SxColorChipDualSelectionSlider::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    // Stored before the callback, so a handler that reads the bound variable already finds the new
    // colour. The source is ignored because the row has a single chip.
    if (colorPointer != nullptr)
        *colorPointer = colour;
    if (colorCallback != nullptr)
        colorCallback->colorChanged(this, colour);
    // Comes last so that changes the callback made to the bound variables show up as well.
    update();
}

// ---------------------------------------------------------------------------

SxTwoColorChipSelectionSlider::SxTwoColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                                             const juce::String& labelText, SxRgbaPixel* colour,
                                                             SxRgbaPixel* secondColour, bool dialogMode)
    : SxSlider(name, popupParent), colorPointer(colour), secondColorPointer(secondColour)
{
    setBounds("0, 0, left + parent.width - 5, top + 44");
    addCaption(*this, "SxLabelSliderLabel", labelText);
    // The children measure against the row, which is itself 5 narrower than its parent. In a row
    // 300 wide the slider spans 5 to 190 and the chips 197 to 241 and 251 to 295.
    sxSetBounds(*slider, "5, 10, left + parent.width - 5 - 110, top + 34");
    colorPicker = addChip(*this, name + "Color", this, dialogMode, "parent.width - 5 - 98, 12, left + 44, top + 23");
    secondColorPicker =
        addChip(*this, name + "Color2", this, dialogMode, "parent.width - 5 - 44, 12, left + 44, top + 23");
}

void SxTwoColorChipSelectionSlider::update()
{
    slider->readBoundValue();
    showColour(colorPicker, colorPointer);
    showColour(secondColorPicker, secondColorPointer);
}

void SxTwoColorChipSelectionSlider::colorChanged(juce::Component* source, SxRgbaPixel colour)
{
    // The source pointer decides which colour is written. It stays null for an unbound colour or
    // an unknown source; nothing is stored then, yet the pick is still reported.
    SxRgbaPixel* target = nullptr;
    if (source == colorPicker)
        target = colorPointer;
    else if (source == secondColorPicker)
        target = secondColorPointer;
    if (target != nullptr)
        *target = colour;
    if (colorCallback != nullptr)
        colorCallback->colorChanged(this, colour);
    update();
}
