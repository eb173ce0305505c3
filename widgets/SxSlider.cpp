/*
 * Draws and runs the toolkit's sliders: a shared look paints track, thumb and value box, and an
 * inner slider copies its value to and from a variable of its owner. The controls wrap that inner
 * slider. The SxSlider constructor builds and configures it, then each variant's constructor
 * changes range, style or bounds and adds captions, so the inner slider exists before variant code
 * touches it. A change writes the bound variable first and reaches the listeners later; update()
 * goes the other way and reloads from the variable silently. All inner sliders hold a plain
 * pointer to the one shared look, which therefore has to outlive them.
 */
#include "widgets/SxSlider.h"

#include <cmath>
#include <memory>

#include <juce_gui_extra/juce_gui_extra.h>

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitHost.h"

// The disabled pair is a darker version of the enabled one; drawLinearSliderBackground picks the
// pair from the slider's enabled state.
const juce::Colour SxSliderLookAndFeel::filledTrack(79, 195, 212);
const juce::Colour SxSliderLookAndFeel::unfilledTrack(168, 173, 176);
const juce::Colour SxSliderLookAndFeel::filledTrackDisabled(28, 112, 131);
const juce::Colour SxSliderLookAndFeel::unfilledTrackDisabled(115, 120, 122);

namespace
{
// The static lives inside the function, so it is set up on first use, whatever the order in which
// other files' statics are built.
std::unique_ptr<SxSliderLookAndFeel>& sharedLook()
{
    static std::unique_ptr<SxSliderLookAndFeel> look;
    return look;
}

// The caller's own parent wins, then the main component of the host; null means there is neither,
// and showBubbleOn then leaves the bubble off.
juce::Component* bubbleParent(juce::Component* popupParent)
{
    if (popupParent != nullptr)
        return popupParent;
    if (auto* host = SxToolkitHost::getInstance())
        return host->getMainComponent();
    return nullptr;
}

// Value bubble on the parent; without one (no main component) no bubble,
// since a bubble of its own window would need a desktop.
void showBubbleOn(juce::Slider& slider, juce::Component* popupParent)
{
    if (auto* parent = bubbleParent(popupParent))
        slider.setPopupDisplayEnabled(true, false, parent);
}

} // namespace

// Used for inner sliders right after they are created; variants that need another range or style
// change it afterwards.
void configureToolkitSlider(juce::Slider& slider, juce::Component* popupParent, double value)
{
    // The range comes before the value because setValue clamps and snaps to the range in force:
    // 0.5 stays 0.5 here, while 1.7 would become 1.
    slider.setRange(0.0, 1.0, 0.01);
    slider.setScrollWheelEnabled(false);
    slider.setValue(value, juce::dontSendNotification);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    showBubbleOn(slider, popupParent);
    slider.setChangeNotificationOnlyOnRelease(true);
}

// Returns a new label that the caller has to add to its row. It lets clicks through because it
// overlaps the track: in a 44-high row the caption covers y 0 to 23 and the slider starts at y 10,
// so 13 pixel rows would otherwise be dead to the mouse.
juce::Label* sxMakeRowCaption(const juce::String& name, const juce::String& text)
{
    auto* label = new juce::Label(name, text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setSize(190, 23);
    return label;
}

// ---------------------------------------------------------------------------

SxSliderLookAndFeel::SxSliderLookAndFeel()
{
    setColour(juce::ColourSelector::labelTextColourId, juce::Colours::white);
}

// Creates the look on the first call and hands out the same pointer until releaseSharedInstance().
// The caller does not own it. There is no lock, so it belongs on the message thread like the rest
// of the interface.
SxSliderLookAndFeel* SxSliderLookAndFeel::getSharedInstance()
{
    auto& look = sharedLook();
    if (look == nullptr)
        look = std::make_unique<SxSliderLookAndFeel>();
    return look.get();
}

// Sliders keep the raw pointer in their look field and use it again in setSliderEnabled(), so none
// may be alive here. A later getSharedInstance() would build a fresh look.
void SxSliderLookAndFeel::releaseSharedInstance()
{
    sharedLook().reset();
}

// Bar styles are filled directly and return early; the remaining linear styles are drawn as track
// first and thumb second, so that the thumb lies on top.
void SxSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.fillAll(slider.findColour(juce::Slider::backgroundColourId));

    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        const bool enabled = slider.isEnabled();
        auto base = slider.findColour(juce::Slider::thumbColourId);
        // The two saturation factors multiply: 0.9 when enabled, 0.5 * 0.9 = 0.45 when disabled,
        // which greys the bar out.
        base = base.withMultipliedSaturation(enabled ? 1.0f : 0.5f).withMultipliedSaturation(0.9f);
        if (enabled && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown()))
            base = base.contrasting(0.2f);
        g.setColour(base);
        g.fillRect(juce::Rectangle<float>((float)x, (float)y, sliderPos - (float)x, (float)height));
        return;
    }
    drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SxSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                     float sliderPos, float, float,
                                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The track runs r / 2 past the slider's area on the left, so its rounded end still shows when
    // the thumb stands at the minimum.
    const float r = (float)(getSliderThumbRadius(slider) - 2);
    const bool enabled = slider.isEnabled();
    const auto filled = enabled ? filledTrack : filledTrackDisabled;
    const auto unfilled = enabled ? unfilledTrack : unfilledTrackDisabled;

    if (slider.isHorizontal() || style == juce::Slider::LinearHorizontal)
    {
        const float iy = (float)y + (float)height * 0.5f - 2.0f;
        // The filled colour is laid along the whole track and the unfilled one is painted over it
        // from the right of the thumb, so this order matters. With x 0, width 100, r 7 and the
        // thumb at 50, the grey part starts at 53.5.
        g.setColour(filled);
        g.fillRoundedRectangle((float)x - r / 2, iy, (float)width + r, 2.0f, 1.0f);
        g.setColour(unfilled);
        g.fillRoundedRectangle(sliderPos + r / 2, iy, (float)width - (sliderPos - (float)x - r / 2), 2.0f,
                               1.0f);
    }
    else
    {
        // A vertical track is a single bar of width r in the filled colour; the thumb's position
        // does not divide it.
        g.setColour(filled);
        g.fillRoundedRectangle((float)x + (float)width * 0.5f - r / 2, (float)y - r / 2, r, (float)height + r,
                               2.0f);
    }
}

// Only the two plain linear styles have a thumb; two-value and three-value styles return without
// one. A missing picture also draws nothing and leaves just the track.
void SxSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float, float,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    juce::Point<float> centre;
    if (style == juce::Slider::LinearHorizontal)
        centre = {sliderPos, (float)y + (float)height * 0.5f};
    else if (style == juce::Slider::LinearVertical)
        centre = {(float)x + (float)width * 0.5f, sliderPos};
    else
        return;

    const auto thumb = sxInterfaceImage("ui_slider_thumb_phone");
    if (!thumb.isValid())
        return;
    // The picture is drawn at half its pixel size, so half of that half centres it: 40 pixels high
    // is drawn 20 high, with an offset of 10. The height serves both axes, which centres a square
    // picture.
    const float offset = (float)(thumb.getHeight() / 2) / 2.0f;
    const int left = (int)(centre.x - offset);
    const int top = (int)(centre.y - offset);
    g.setOpacity(slider.isEnabled() ? 1.0f : 0.5f);
    g.drawImage(thumb, left, top, thumb.getWidth() / 2, thumb.getHeight() / 2, 0, 0, thumb.getWidth(),
                thumb.getHeight());
    g.setOpacity(1.0f);
}

// Called by the framework when it builds a slider's value box; the slider takes ownership of the
// returned label.
juce::Label* SxSliderLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    const bool bar = slider.getSliderStyle() == juce::Slider::LinearBar ||
                     slider.getSliderStyle() == juce::Slider::LinearBarVertical;
    auto* label = new SxSliderLabelComp();
    // The parent is looked at once, when the box is built, so a slider has to sit in its colour
    // selector by then for the decimal display to be switched on.
    label->decimalForHex = dynamic_cast<juce::ColourSelector*>(slider.getParentComponent()) != nullptr;
    label->setFont(juce::Font(11.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setKeyboardType(juce::TextInputTarget::decimalKeyboard);
    label->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    // In the bar styles the box lies over the bar, so its background is transparent to let the bar
    // show, and the open editor covers it at only 70 percent.
    label->setColour(juce::Label::backgroundColourId,
                     bar ? juce::Colours::transparentBlack
                         : slider.findColour(juce::Slider::textBoxBackgroundColourId));
    label->setColour(juce::Label::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    label->setColour(juce::TextEditor::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    label->setColour(juce::TextEditor::backgroundColourId,
                     slider.findColour(juce::Slider::textBoxBackgroundColourId).withAlpha(bar ? 0.7f : 1.0f));
    label->setColour(juce::TextEditor::outlineColourId,
                     slider.findColour(juce::Slider::textBoxOutlineColourId));
    label->setColour(juce::TextEditor::highlightColourId,
                     slider.findColour(juce::Slider::textBoxHighlightColourId));
    return label;
}

// Allowing all four sides lets the bubble component choose one with enough room, for instance
// below when the slider is at the top of its parent.
int SxSliderLookAndFeel::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left |
           juce::BubbleComponent::right;
}

// ---------------------------------------------------------------------------

juce::String SxSliderLabelComp::getShownText() const
{
    // The label's own text stays hexadecimal, since the slider parses it; only the shown form is
    // converted, so "0A" reads "10".
    return decimalForHex ? juce::String(getText().getHexValue32()) : getText();
}

// The base class would print the stored hexadecimal text, so in decimal mode the background, text
// and outline are drawn here instead.
void SxSliderLabelComp::paint(juce::Graphics& g)
{
    if (!decimalForHex)
    {
        juce::Label::paint(g);
        return;
    }
    g.fillAll(findColour(backgroundColourId));
    // While the box is edited the text editor on top shows the text; drawing it here too would
    // show it twice.
    if (!isBeingEdited())
    {
        g.setColour(findColour(textColourId).withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f));
        g.setFont(getFont());
        g.drawFittedText(getShownText(), getBorderSize().subtractedFrom(getLocalBounds()),
                         getJustificationType(), 1, getMinimumHorizontalScale());
    }
    g.setColour(findColour(outlineColourId));
    g.drawRect(getLocalBounds());
}

// The editor opens with the label's stored hexadecimal text. It is replaced by the decimal form
// without a change message, so that opening the box does not count as typing.
void SxSliderLabelComp::editorShown(juce::TextEditor* editor)
{
    if (decimalForHex && editor != nullptr)
        editor->setText(getShownText(), false);
}

// Turns a typed "200" into "C8" and "10" into "0A", padded to two digits. Text that the slider
// sets itself arrives with no editor open and is already hexadecimal; the editing test keeps it
// from being converted a second time.
void SxSliderLabelComp::textWasChanged()
{
    // Typed in decimal: the slider reads the hexadecimal form.
    if (decimalForHex && isBeingEdited())
        getTextValue() = juce::String::toHexString(getText().getIntValue()).toUpperCase().paddedLeft('0', 2);
}

// ---------------------------------------------------------------------------

SxSliderBase::SxSliderBase(const juce::String& name)
    : juce::Slider(juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft)
{
    setName(name);
    look = SxSliderLookAndFeel::getSharedInstance();
    setLookAndFeel(look);
    setScrollWheelEnabled(false);
}

// Loading without a notification keeps valueChanged() from running, so the variable is not written
// back. When both kinds are bound, the byte is applied last and decides what is shown. A value
// outside the range is shown clamped while the variable keeps its own.
void SxSliderBase::readBoundValue()
{
    if (boundFloat != nullptr)
        setValue(*boundFloat, juce::dontSendNotification);
    if (boundByte != nullptr)
        setValue(*boundByte, juce::dontSendNotification);
}

// Sets the shared look again before the state changes, so a slider that was given another look in
// the meantime returns to this one.
void SxSliderBase::setSliderEnabled(bool enabled)
{
    setLookAndFeel(look);
    setEnabled(enabled);
}

// The framework calls this directly when a change is reported, ahead of the listeners, so a
// listener that reads the bound variable already finds the new value.
void SxSliderBase::valueChanged()
{
    const double value = getValue();
    if (boundFloat != nullptr)
        *boundFloat = (float)value;
    // The fraction is cut off, not rounded: 199.9 is stored as 199. Only the low eight bits are
    // kept, so 256 would wrap to 0; hence the rule that the range stays within 0 to 255.
    if (boundByte != nullptr)
        *boundByte = (unsigned char)(((long long)std::trunc(value)) & 0xff);
    juce::Slider::valueChanged();
}

// Text for the bubble and the value box; getValueFromText() is its inverse and has to use the same
// limit of 3 and factor of 100.
juce::String SxSliderBase::getTextFromValue(double value)
{
    // The width of the range decides, not its maximum: -1 to 1 is 2 wide, so -0.25 reads "-25",
    // while 0 to 255 is shown unscaled.
    if (getMaximum() - getMinimum() < 3.0)
        value *= 100.0;
    // Rounding matters because the product can fall just short of a whole number: 0.29 * 100 is
    // slightly below 29 and would be cut to 28.
    return juce::String((long long)std::nearbyint(value)) + getTextValueSuffix();
}

// Reads typed text back into a value: with the suffix "%" and a range of 0 to 1, " +50%" loses its
// space, suffix and plus sign and gives 0.5. The result is not clamped here.
double SxSliderBase::getValueFromText(const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty() && t.endsWith(suffix))
        t = t.dropLastCharacters(suffix.length());
    while (t.startsWithChar('+'))
        t = t.substring(1).trimStart();
    // Reading stops at the first other character, so "12abc" gives 12; text without a leading
    // number gives 0.
    const auto number = t.initialSectionContainingOnly("0123456789.,-");
    double value = number.getDoubleValue();
    if (getMaximum() - getMinimum() < 3.0)
        value /= 100.0;
    return value;
}

// ---------------------------------------------------------------------------

SxSlider::SxSlider(const juce::String& name, juce::Component* popupParent) : SxComponent(juce::String())
{
    // The control and its inner slider share the name, because listeners are handed the inner
    // slider and can recognise the control by it.
    setName(name);
    slider = new SxSliderBase(name);
    addAndMakeVisible(slider);
    slider->setSize(getWidth(), getHeight());
    // These are the bounds of a plain slider; the variants replace them in their own constructors.
    sxSetBounds(*slider, "0, 0, left + parent.width - 5, top + 20");
    configureToolkitSlider(*slider, popupParent, 0.5);
    slider->addListener(this);
}

void SxSlider::addListener(juce::Slider::Listener* listener)
{
    // Registers on the inner slider, so the listener receives that one and not this control.
    slider->addListener(listener);
}

void SxSlider::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
}

void SxSlider::update()
{
    slider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxLabelSlider::SxLabelSlider(const juce::String& name, juce::Component* popupParent,
                             const juce::String& labelText, bool labelInline_)
    : SxSlider(name, popupParent), labelInline(labelInline_)
{
    setBounds(labelInline ? "0, 0, left + parent.width, top + 34" : "0, 0, left + parent.width, top + 44");
    label = new SxLabel("SxLabelSliderLabel", labelText);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    addAndMakeVisible(label);
    label->setBounds(0, labelInline ? 5 : 0, 190, 23);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    // Comes last because the inline layout asks the label for its text width, so the label has to
    // exist with its text and font.
    placeSlider();
}

// Moves the caption and the track; the row keeps the bounds it was given by the constructor.
void SxLabelSlider::setLabelInline(bool inline_)
{
    labelInline = inline_;
    label->setTopLeftPosition(0, labelInline ? 5 : 0);
    placeSlider();
}

void SxLabelSlider::placeSlider()
{
    // The track begins where the caption's text ends and reaches the row's right edge, as left
    // cancels out: with a 60-pixel text in a 200-wide row it runs from 60 to 200. The text width
    // is put in as a fixed number, so the track is placed by the text as it is now.
    if (labelInline)
        sxSetBounds(*slider,
                    juce::String(label->getTextWidth()) + ", 2, left + parent.width - left, top + 34");
    else
        sxSetBounds(*slider, "5, 10, left + parent.width - 5, top + 34");
}

// ---------------------------------------------------------------------------

SxNegativeToOneLabelSlider::SxNegativeToOneLabelSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& leftText,
                                                       const juce::String& rightText)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width - 5, top + 44");
    auto* left = sxMakeRowCaption("SxNegativeToOneLabelSliderLabel", leftText);
    addAndMakeVisible(left);
    left->setTopLeftPosition(0, 0);
    if (rightText.isNotEmpty())
    {
        auto* right = sxMakeRowCaption("SxNegativeToOneLabelSliderLabel2", rightText);
        addAndMakeVisible(right);
        // The caption starts 53 pixels before the row's right edge and is 190 wide, so only its
        // first 53 pixels lie inside the row: it suits a short word.
        sxSetBounds(*right, "parent.width - 53, 0, left + 190, top + 23");
    }
    // Replaces the 0 to 1 range and the value 0.5 set by the base constructor. The range is 2
    // wide, so the bubble reads from "-100" to "100".
    slider->setRange(-1.0, 1.0, 0.01);
    slider->setValue(0.0, juce::dontSendNotification);
    sxSetBounds(*slider, "5, 10, left + parent.width - 5, top + 34");
    slider->setComponentID("sliderControlComponent");

    // The centre tick lies behind the slider, so the thumb covers it at 0.
    auto* tick = new SxImageComponent(juce::String());
    tick->setImage(sxInterfaceImage("ui_slider_centre_tick"), juce::RectanglePlacement::stretchToFit);
    tick->setInterceptsMouseClicks(false, false);
    addChildComponent(tick);
    tick->setVisible(true);
    // The size is set first because the position below is worked out from the width. In a 200-wide
    // row the slider spans 5 to 200 with its middle at 102.5, and the tick's left edge is 100 - 1
    // + 3 = 102.
    tick->setSize(2, 20);
    sxSetBounds(*tick, "(parent.width / 2) - (width / 2) + 3, 26, left + 2, top + 18");
    // Works only between children of the same parent, so both have to be added before this call.
    tick->toBehind(slider);
}

// ---------------------------------------------------------------------------

SxLabelRoundSlider::SxLabelRoundSlider(const juce::String& name, juce::Component* popupParent,
                                       const juce::String& labelText)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width - 5, top + 37");
    auto* label = sxMakeRowCaption("SxLabelSliderLabel", labelText);
    addAndMakeVisible(label);
    label->setTopLeftPosition(0, 0);
    // Without its own parent the bubble of this variant goes to the desktop.
    if (popupParent == nullptr)
        slider->setPopupDisplayEnabled(false, false, nullptr);
    // The shared look overrides just the linear drawing, so a rotary slider is painted by the
    // LookAndFeel_V2 base.
    slider->setSliderStyle(juce::Slider::Rotary);
    sxSetBounds(*slider, "5, 0, left + parent.width - 5, top + 40");
}

// ---------------------------------------------------------------------------

SxLabelTwoSliders::SxLabelTwoSliders(const juce::String& name, juce::Component* popupParent,
                                     const juce::String& labelText, const juce::String& secondaryLabelText)
    : SxSlider(name, popupParent)
{
    setBounds("0, 0, left + parent.width, top + 44");
    auto* first = sxMakeRowCaption("SxLabelTwoSlidersLabel", labelText);
    addAndMakeVisible(first);
    first->setTopLeftPosition(0, 0);
    auto* second = sxMakeRowCaption("SxLabelTwoSlidersLabelSecondary", secondaryLabelText);
    addAndMakeVisible(second);
    sxSetBounds(*second, "(parent.width / 2) - 5, 0, left + 190, top + 23");

    // The base constructor has made the first slider; the second gets the same settings and the
    // same name. A listener on both has to compare the pointer with slider and secondSlider to
    // tell them apart.
    secondSlider = new SxSliderBase(name);
    addAndMakeVisible(secondSlider);
    secondSlider->setSize(getWidth(), getHeight());
    configureToolkitSlider(*secondSlider, popupParent, 0.5);
    // Each slider takes one half: in a 200-wide row the first spans 5 to 100 and the second 100 to
    // 200.
    sxSetBounds(*slider, "5, 10, left + (parent.width / 2) - 5, top + 34");
    sxSetBounds(*secondSlider, "(parent.width / 2), 10, left + (parent.width / 2), top + 34");
}

// The inherited addListener() reaches the first slider only; use this one to hear both.
void SxLabelTwoSliders::addListenerToBoth(juce::Slider::Listener* listener)
{
    slider->addListener(listener);
    secondSlider->addListener(listener);
}

void SxLabelTwoSliders::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
    secondSlider->setSliderEnabled(enabled);
}

// Reloads each slider from its own variable; a slider with nothing bound keeps its value.
void SxLabelTwoSliders::update()
{
    slider->readBoundValue();
    secondSlider->readBoundValue();
}
