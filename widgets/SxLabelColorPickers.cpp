/*
 * Builds composites of captions, sliders and colour chips that edit pixels owned elsewhere. A chip
 * calls colorChanged() on its composite, which writes the colour through the bound pointer, tells
 * ownerCallback and then runs update() to show the pixels again. The pointers are kept for the
 * composite's lifetime, so the pixels must outlive it; a null pointer is allowed and leaves that
 * chip's colour alone. After changing a pixel from outside, call update() to show it. The
 * seven-button row differs: it copies its colours and only forwards clicks.
 */
#include "widgets/SxLabelColorPickers.h"

#include <array>

namespace
{
// Alpha counts too, so a change of opacity alone is a change of colour.
bool samePixel(SxRgbaPixel a, SxRgbaPixel b)
{
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Shows each bound pixel on its chip; a chip without a pixel keeps its colour.
template <size_t N>
void showBoundColours(const std::array<SxColorPicker*, N>& chips, const std::array<SxRgbaPixel*, N>& pixels)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (pixels[i] != nullptr)
            chips[i]->setColor(*pixels[i]);
        chips[i]->repaint();
    }
}

// Writes colour into the pixel bound to source's chip (a single chip's pixel
// whatever the source). False when onlyWhenChanged and the pixel already
// holds the colour: then there is nothing to report.
template <size_t N>
bool storeChipColour(const std::array<SxColorPicker*, N>& chips, const std::array<SxRgbaPixel*, N>& pixels,
                     const juce::Component* source, SxRgbaPixel colour, bool onlyWhenChanged)
{
    // A source that matches no chip, or a chip without a pixel, stores nothing but still gives
    // true, so the caller reports it.
    for (size_t i = 0; i < N; ++i)
        if ((N == 1 || source == chips[i]) && pixels[i] != nullptr)
        {
            if (onlyWhenChanged && samePixel(*pixels[i], colour))
                return false;
            *pixels[i] = colour;
        }
    return true;
}

// Tells the owner that changed changed, then reloads the composite.
void reportAndReload(SxControlChangedCallback* owner, juce::Component* changed, SxUpdateComponent& composite)
{
    // The owner is called first, so whatever it does to the pixels in its callback is shown by the
    // reload. It must not delete the composite there, because update() runs on it afterwards.
    // Without an owner the reload still happens.
    if (owner != nullptr)
        owner->controlChanged(changed);
    composite.update();
}
} // namespace

const SxRgbaPixel sxRowChipPlaceholder = SxRgbaPixel::fromArgb(255, 135, 206, 250); // light sky blue

SxColorPicker* sxMakeColorChip(const juce::String& name, SxColorPickerCallback* callback, bool dialogMode)
{
    auto* chip = new SxColorPicker(name + "Color", juce::Colours::white, juce::Colours::white, dialogMode);
    chip->callback = callback;
    return chip;
}

// The tall form is 60 high with a 50-pixel chip, the other 35 high with a 23-pixel chip. Both hang
// from the right edge, so a wider parent only adds space on the left.
SxLabelColorPicker::SxLabelColorPicker(const juce::String& name, const juce::String& labelText,
                                       SxRgbaPixel* boundColour_, bool tall, bool dialogMode)
    : SxComponent(juce::String()), boundColour(boundColour_)
{
    setName(name);
    setBounds(tall ? "0, 0, left + parent.width, top + 60" : "0, 0, left + parent.width, top + 35");
    label = sxMakeRowCaption("SxLabelColorPickerLabel", labelText);
    label->setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(label);
    // In the low form at a width of 300 the caption runs from 83 to 273 and the chip from 276 to
    // 299. In the tall form they run from 90 to 240 and from 249 to 299.
    sxSetBounds(*label, tall ? "parent.width - 50 - 10 - 150, (parent.height / 2) - 5, left + 150, top + 23"
                             : "parent.width - (23  - 1) - 5 - 190, 0, left + 190, top + 23");
    chip = sxMakeColorChip(name, this, dialogMode);
    addAndMakeVisible(chip);
    sxSetBounds(*chip, tall ? "parent.width - 50 - 1, 10, left + 50, top + 50"
                            : "parent.width - 23 - 1, 0, left + 23, top + 23");
    // Shows the pixel without waiting for a first update(); with no pixel the chip stays white.
    if (boundColour != nullptr)
        chip->setColor(*boundColour);
}

void SxLabelColorPicker::update()
{
    // The size is spelled out because the compiler cannot deduce N from braced lists.
    showBoundColours<1>({chip}, {boundColour});
}

// Choosing the colour the pixel already holds ends here: nothing is written, reported or reloaded.
// The source is not needed, as there is only one chip.
void SxLabelColorPicker::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    if (storeChipColour<1>({chip}, {boundColour}, nullptr, colour, true))
        reportAndReload(ownerCallback, this, *this);
}

// ---------------------------------------------------------------------------

template <size_t N>
SxLabelColorChipRow<N>::SxLabelColorChipRow(const juce::String& name, const juce::String& labelText,
                                            const std::array<SxRgbaPixel*, N>& colours, bool dialogMode,
                                            int widthInset)
    : SxComponent(juce::String()), boundColours(colours)
{
    this->setBounds("0, 0, left + parent.width - " + juce::String(widthInset) + ", top + 50");
    auto* label = sxMakeRowCaption("SxLabelFiveColorPickersLabel", labelText);
    this->addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    for (auto& chip : chips)
    {
        chip = sxMakeColorChip(name, this, dialogMode);
        this->addAndMakeVisible(chip);
        // The bound colours are not read here; the chips show the placeholder until the first
        // update().
        chip->setColor(sxRowChipPlaceholder);
    }
}

template <size_t N>
void SxLabelColorChipRow<N>::update()
{
    showBoundColours(chips, boundColours);
}

// The source picks the pixel to write, but the owner is told about the row as a whole, not about
// the chip.
template <size_t N>
void SxLabelColorChipRow<N>::colorChanged(juce::Component* source, SxRgbaPixel colour)
{
    if (storeChipColour(chips, boundColours, source, colour, true))
        reportAndReload(ownerCallback, this, *this);
}

// The row's member functions are defined in this source file, so each chip count in use needs its
// instantiation here.
template class SxLabelColorChipRow<5>;
template class SxLabelColorChipRow<6>;

SxLabelFiveColorPickers::SxLabelFiveColorPickers(const juce::String& name, const juce::String& labelText,
                                                 SxRgbaPixel* colour1, SxRgbaPixel* colour2,
                                                 SxRgbaPixel* colour3, SxRgbaPixel* colour4,
                                                 SxRgbaPixel* colour5, bool dialogMode)
    : SxLabelColorChipRow<5>(name, labelText, {colour1, colour2, colour3, colour4, colour5}, dialogMode, 10)
{
    // While the base class constructor sets the bounds, a virtual call cannot reach this class's
    // resized() yet, so the chips are placed here once they exist.
    resized();
}

void SxLabelFiveColorPickers::resized()
{
    // Without a width there is nothing to divide, and the spacing would come out negative.
    if (chips[0] == nullptr || getWidth() == 0)
        return;
    // At a width of 325, g is 50 and the chips start at 11, 83, 155, 227 and 299, so the last one
    // ends at 322. The division truncates, so leftover pixels stay at the right.
    const int g = (getWidth() - 125) / 4;
    for (int i = 0; i < 5; ++i)
        chips[(size_t)i]->setBounds(11 + i * (g + 22), 25, 23, 23);
}

// ---------------------------------------------------------------------------

SxColorChipSelectionSlider::SxColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText,
                                                       SxRgbaPixel* boundColour_, bool dialogMode,
                                                       bool labelInline)
    : SxSlider(name, popupParent), boundColour(boundColour_)
{
    setBounds("0, 0, left + parent.width, top + 44");
    label = sxMakeRowCaption("SxLabelSliderLabel", labelText);
    addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    // At a width of 300 the slider runs from 5 to 250 and the chip from 255 to 299, below the
    // caption.
    sxSetBounds(*slider, "5, 10, left + parent.width - 5 - 50, top + 34");
    chip = sxMakeColorChip(name, this, dialogMode);
    addAndMakeVisible(chip);
    sxSetBounds(*chip, "parent.width - 1 - 44, 16, left + 44, top + 23");
    chip->setColor(sxRowChipPlaceholder);
    if (labelInline)
    {
        label->setTopLeftPosition(0, 5);
        // Here the third term is the right edge itself, not a width added to left: at a width of
        // 300 the slider runs from 60 to 240, between the caption on its left and the chip at 255.
        sxSetBounds(*slider, "60, 0, parent.width - 5 - 55, top + 34");
        sxSetBounds(*chip, "parent.width - 1 - 44, 6, left + 44, top + 23");
    }
}

// The slider and the chip have separate bound values, so both are read again.
void SxColorChipSelectionSlider::update()
{
    slider->readBoundValue();
    showBoundColours<1>({chip}, {boundColour});
}

void SxColorChipSelectionSlider::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    // With false as the last argument even an unchanged colour is written and reported, unlike in
    // the plain picker and the chip rows, so the result is not needed.
    storeChipColour<1>({chip}, {boundColour}, nullptr, colour, false);
    reportAndReload(ownerCallback, this, *this);
}

// ---------------------------------------------------------------------------

SxColorPickerStandAlone::SxColorPickerStandAlone(const juce::String& name, const juce::String&,
                                                 SxRgbaPixel* boundColour_, bool dialogMode)
    : SxComponent(juce::String()), boundColour(boundColour_)
{
    // The composite fills its parent and the chip fills the composite, so the parent alone decides
    // the size. The label text is ignored.
    setBounds("0, 0, left + parent.width, top + parent.height");
    chip = sxMakeColorChip(name, this, dialogMode);
    addAndMakeVisible(chip);
    sxSetBounds(*chip, "0, 0, left + parent.width, top + parent.height");
    if (boundColour != nullptr)
        chip->setColor(*boundColour);
}

void SxColorPickerStandAlone::update()
{
    showBoundColours<1>({chip}, {boundColour});
}

void SxColorPickerStandAlone::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    if (storeChipColour<1>({chip}, {boundColour}, nullptr, colour, true))
        reportAndReload(ownerCallback, this, *this);
}

// ---------------------------------------------------------------------------

SxLabelSixColorPickers::SxLabelSixColorPickers(const juce::String& name, const juce::String& labelText,
                                               std::array<SxRgbaPixel*, 6> colours, bool dialogMode)
    : SxLabelColorChipRow<6>(name, labelText, colours, dialogMode, 6)
{
    // Placed here for the same reason as the five chips: the base class constructor cannot reach
    // this resized().
    resized();
}

void SxLabelSixColorPickers::resized()
{
    if (chips[0] == nullptr || getWidth() == 0)
        return;
    const int g = (getWidth() - 148) / 5;
    // At a width of 298, g is 30 and the chips start at 11, 64, 117, 170, 223 and 274. The first
    // four steps are 53 pixels and the last one 51, so a single factor would not give these
    // positions.
    const int xs[] = {11, g + 34, 2 * g + 57, 3 * g + 80, 4 * g + 103, 5 * g + 124};
    for (size_t i = 0; i < chips.size(); ++i)
        chips[i]->setBounds(xs[i], 25, 23, 23);
}

void SxLabelSixColorPickers::setTooltip(const juce::String& text)
{
    for (auto* chip : chips)
        chip->setTooltip(text);
}

// ---------------------------------------------------------------------------

SxLabelSevenColorButton::SxLabelSevenColorButton(const juce::String& name, const juce::String& labelText,
                                                 const std::array<SxRgbaPixel, 7>& colours)
    : SxComponent(juce::String())
{
    setName(name);
    setBounds("0, 0, left + parent.width - 10, top + 50");
    auto* label = sxMakeRowCaption("SxLabelSevenColorButtonsLabel", labelText);
    addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& c = colours[i];
        // The colour is copied into the button, so later changes to the array do not show. The
        // index ends the name: "Fill" gives "Fill0" to "Fill6".
        buttons[i] =
            new SxColorButton(name + juce::String((int)i), juce::Colour(c.red, c.green, c.blue, c.alpha),
                              juce::Colours::black, true);
        addAndMakeVisible(buttons[i]);
        buttons[i]->addListener(this);
    }
    resized();
}

void SxLabelSevenColorButton::resized()
{
    if (buttons[0] == nullptr || getWidth() == 0)
        return;
    // Here g is the clear space between two buttons: at a width of 291 it is 20, and the buttons
    // start every 43 pixels, from 11 to 269.
    const int g = (getWidth() - 171) / 6;
    for (int i = 0; i < 7; ++i)
        buttons[(size_t)i]->setBounds(11 + i * (g + 23), 25, 23, 23);
}

// The owner receives the clicked button itself, not this row, and can tell the seven apart by
// their names. No pixel is written.
void SxLabelSevenColorButton::buttonClicked(juce::Button* button)
{
    if (ownerCallback != nullptr)
        ownerCallback->controlChanged(button);
}

void SxLabelSevenColorButton::setTooltip(const juce::String& text)
{
    buttons[0]->setTooltip(text);
}

// ---------------------------------------------------------------------------

SxLabelSliderColorPickerRoundSlider::SxLabelSliderColorPickerRoundSlider(const juce::String& name,
                                                                         juce::Component* popupParent,
                                                                         const juce::String& labelText,
                                                                         SxRgbaPixel* boundColour_,
                                                                         bool dialogMode)
    : SxSlider(name, popupParent), boundColour(boundColour_)
{
    setBounds("0, 0, left + parent.width - 5, top + 51");
    label = sxMakeRowCaption("SxLabelSliderLabel", labelText);
    addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    offsetControl = new SxOffsetControl(name + "Blue");
    offsetControl->setSize(getWidth(), getHeight());
    offsetControl->showPopup = true;
    offsetControl->popupParent = popupParent;
    addAndMakeVisible(offsetControl);
    // At a width of 300 the slider ends at 190, this control runs from 191 to 245 and the chip
    // from 250 to 294.
    sxSetBounds(*offsetControl, "parent.width - 54 - 55, 0, left + 54, top + 54");
    sxSetBounds(*slider, "5, 21, left + parent.width - 10 - 50 - 55, top + 20");
    chip = sxMakeColorChip(name, this, dialogMode);
    addAndMakeVisible(chip);
    sxSetBounds(*chip, "parent.width - 50, 17, left + 44, top + 23");
    chip->setColor(sxRowChipPlaceholder);
}

// Reloads all three parts, since a change reported by one of them may have led the owner to alter
// the values behind the others.
void SxLabelSliderColorPickerRoundSlider::update()
{
    slider->readBoundValue();
    showBoundColours<1>({chip}, {boundColour});
    offsetControl->update();
}

void SxLabelSliderColorPickerRoundSlider::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    storeChipColour<1>({chip}, {boundColour}, nullptr, colour, false);
    reportAndReload(ownerCallback, this, *this);
}

// ---------------------------------------------------------------------------

SxLabelSliderDualColorPickerRoundSlider::SxLabelSliderDualColorPickerRoundSlider(
    const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
    SxRgbaPixel* boundColour1, SxRgbaPixel* boundColour2, bool dialogMode)
    : SxSlider(name, popupParent), boundColours{boundColour1, boundColour2}
{
    setBounds("0, 0, left + parent.width - 5, top + 51");
    label = sxMakeRowCaption("SxLabelSliderLabel", labelText);
    addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    // The parts are placed after one another by their component IDs.
    slider->setComponentID("slider");
    // The expressions look up siblings by ID, so each ID must be set before a later part refers to
    // it, and renaming one breaks the chain. At a width of 300 the slider ends at 142, the offset
    // control runs from 147 to 201 and the chips from 206 to 250 and 255 to 299.
    sxSetBounds(*slider, "5, 21, left + parent.width - 163, top + 20");
    offsetControl = new SxOffsetControl(name + "Blue");
    offsetControl->setComponentID("rotarySlider");
    offsetControl->showPopup = true;
    offsetControl->popupParent = popupParent;
    addAndMakeVisible(offsetControl);
    sxSetBounds(*offsetControl, "slider.right + 5, 0, left + 54, top + 54");
    chips[0] = sxMakeColorChip(name, this, dialogMode);
    chips[0]->setComponentID("colorPicker");
    addAndMakeVisible(chips[0]);
    sxSetBounds(*chips[0], "rotarySlider.right + 5, 17, left + 44, top + 23");
    // Made without the helper because the helper's fixed suffix would give both chips the same
    // name.
    chips[1] = new SxColorPicker(name + "Color2", juce::Colours::white, juce::Colours::white, dialogMode);
    chips[1]->callback = this;
    addAndMakeVisible(chips[1]);
    sxSetBounds(*chips[1], "colorPicker.right + 5, 17, left + 44, top + 23");
    for (auto* chip : chips)
        chip->setColor(sxRowChipPlaceholder);
}

void SxLabelSliderDualColorPickerRoundSlider::update()
{
    slider->readBoundValue();
    showBoundColours(chips, boundColours);
    offsetControl->update();
}

void SxLabelSliderDualColorPickerRoundSlider::colorChanged(juce::Component* source, SxRgbaPixel colour)
{
    storeChipColour(chips, boundColours, source, colour, false);
    // Passes on the chip instead of the composite, so the owner can tell which of the two colours
    // was chosen.
    reportAndReload(ownerCallback, source, *this);
}
