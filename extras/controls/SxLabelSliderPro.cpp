/*
 * Builds a slider row whose number box and slider mirror each other, in plain units or in percent.
 * Slider changes reach refreshNumber, which rewrites the box; a number committed in the box goes
 * through commitNumber, which moves the slider and then refreshes the box from it. The owner's
 * listener is kept apart from these updates and is called on drag end and on commit.
 * setRangeAndScale fixes the display scale that both directions rely on, so it has to agree with
 * the range in use.
 */
#include "extras/controls/SxLabelSliderPro.h"

#include <cmath>

#include "widgets/ColorComponent.h"

const juce::Colour SxLabelSliderPro::captionColour(250, 250, 250);
const juce::Colour SxLabelSliderPro::hoverCaptionColour(87, 195, 211);

namespace
{
constexpr int captionWidth = 80;
}

SxLabelSliderPro::SxLabelSliderPro(const juce::String& name, juce::Component* popupParent,
                                   const juce::String& caption, bool)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width, top + 34");

    captionLabel = new SxLabel("SxLabelSliderProLabel", caption);
    captionLabel->setFont(juce::Font(12.0f, juce::Font::plain));
    captionLabel->setColour(juce::Label::textColourId, captionColour);
    addAndMakeVisible(captionLabel);
    captionLabel->setBounds(0, 0, captionWidth, 23);
    captionLabel->setJustificationType(juce::Justification::right);
    captionLabel->setInterceptsMouseClicks(false, false);
    captionLabel->addMouseListener(this, true);

    sxSetBounds(*slider, juce::String(captionWidth) + ", -4, parent.width - 41, top + 34");

    numberBox = new EditableNumber("+0", this);
    addAndMakeVisible(numberBox);
    numberBox->setBounds("parent.width - 1 - 36, 2, left + 36, top + 18");
    numberBox->background->setVisible(false);

    // The row listens to its children's mouse events as well, so the hover look also follows the
    // pointer over the slider and the number box.
    numberBox->editor->addMouseListener(this, true);
    numberBox->label->addMouseListener(this, true);
    slider->addMouseListener(this, true);

    slider->setChangeNotificationOnlyOnRelease(false);
    slider->setPopupDisplayEnabled(false, false, nullptr);
}

SxLabelSliderPro::~SxLabelSliderPro()
{
    captionLabel->removeMouseListener(this);
    numberBox->editor->removeMouseListener(this);
    numberBox->label->removeMouseListener(this);
    slider->removeMouseListener(this);
}

void SxLabelSliderPro::setValue(double value, juce::NotificationType notification)
{
    slider->setValue(value, notification);
    refreshNumber();
}

void SxLabelSliderPro::setRange(double minimum, double maximum, double interval)
{
    slider->setRange(minimum, maximum, interval);
    // This call sets the slider's range again with interval 0.0, so the interval passed in does
    // not last. A maximum of 1.0 gives percent display, a maximum of 2.0 plain numbers.
    setRangeAndScale(minimum, maximum, maximum <= 1.0);
    refreshNumber();
}

void SxLabelSliderPro::setRangeAndScale(double minimum, double maximum, bool percent)
{
    showsPercent = percent;
    // Scaled before rounding, so fractional bounds keep their place in the
    // box (0 to 0.5 gives 0 to 50).
    rangeMinimum = percent ? (int)std::lround(minimum * 100.0) : (int)minimum;
    rangeMaximum = percent ? (int)std::lround(maximum * 100.0) : (int)maximum;
    slider->setRange(minimum, maximum, 0.0);
    numberBox->setRange(rangeMinimum, rangeMaximum);
}

void SxLabelSliderPro::refreshNumber()
{
    if (slider == nullptr)
        return;
    double value = slider->getValue();
    // Rounding comes before the cast to int, which cuts off: 0.29 * 100.0 is 28.999999999999996 in
    // double and would show as 28 instead of 29.
    if (showsPercent)
        value = std::round(value * 100.0);
    const auto text = juce::String::formatted("%d", (int)value);
    numberBox->label->setText(text, juce::dontSendNotification);
    // The false keeps the editor from sending a text change for a value that came from the slider.
    numberBox->editor->setText(text, false);
}

void SxLabelSliderPro::update()
{
    SxSlider::update();
    refreshNumber();
}

// Moving from one child to another can bring a mouseExit first; the next move then turns the
// highlight on again.
void SxLabelSliderPro::mouseMove(const juce::MouseEvent&)
{
    hovered = true;
    captionLabel->setColour(juce::Label::textColourId, hoverCaptionColour);
    numberBox->background->setVisible(true);
}

void SxLabelSliderPro::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    numberBox->background->setVisible(false);
    captionLabel->setColour(juce::Label::textColourId, captionColour);
}

void SxLabelSliderPro::sliderDragEnded(juce::Slider*)
{
    // The listener receives the inner slider, not the row, so an owner that compares pointers must
    // compare with the slider member.
    if (outsideListener != nullptr)
        outsideListener->sliderValueChanged(slider);
}

void SxLabelSliderPro::commitNumber(int value)
{
    // Undoes the scaling of refreshNumber: in percent display a typed 50 sets the slider to 0.5.
    // The update that follows reads the slider back, so the box shows the value the slider
    // accepted.
    slider->setValue(showsPercent ? value / 100.0 : (double)value, juce::sendNotificationAsync);
    update();
    if (outsideListener != nullptr)
        outsideListener->sliderValueChanged(slider);
}

void SxLabelSliderPro::numberEntered(juce::String, int value)
{
    commitNumber(value);
}

void SxLabelSliderPro::numberEditingEnded(juce::String, int value)
{
    commitNumber(value);
}

// ---------------------------------------------------------------------------

SxProBrushSizeSlider::SxProBrushSizeSlider(const juce::String& name, juce::Component* popupParent,
                                           const juce::String& caption, bool flag)
    : SxLabelSliderPro(name, popupParent, caption, flag)
{
}

SxProBrushSizeSlider::~SxProBrushSizeSlider()
{
    // The preview call-out must not outlive the row it stands beside.
    closeBrushPreview();
}

void SxProBrushSizeSlider::sliderValueChanged(juce::Slider*)
{
    // This override replaces the base handler, so it has to refresh the number itself after
    // showing the preview.
    showBrushPreview(*this, (int)slider->getValue());
    refreshNumber();
}
