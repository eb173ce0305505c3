/*
 * Provides colour chips and the picker that opens from them. A chip keeps one selector for its
 * whole life, parked in a holder; opening lends it to a call-out or a dialog panel, and closing
 * brings it back. Selector changes update the chip's own colour and, depending on the reporting
 * flags, reach the callback. The call-out variants run a nested message loop, during which the
 * chip itself may be deleted, so no member may be touched after that loop until its result has
 * been checked.
 */
#include "widgets/SxColorPicker.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxSlider.h"
#include "widgets/SxToolkitHost.h"

#include <optional>

namespace
{
juce::Colour colourOf(SxRgbaPixel pixel)
{
    return juce::Colour(pixel.red, pixel.green, pixel.blue, pixel.alpha);
}

// A channel darkened by step, lifted back when it falls below it.
juce::uint8 veiled(juce::uint8 channel, int step)
{
    // With step 40, 200 becomes 160, 60 drops to 20 and is lifted back to 60, and 10 rises to 50.
    // Dark channels thus get lighter, so the veil still shows on dark colours.
    int c = channel;
    if (c > step)
        c -= step;
    if (c < step)
        c += step;
    return (juce::uint8)juce::jlimit(0, 255, c);
}

// Paints a chip's face: fill (grey while disabled), or a checkerboard when the
// chip shows no colour; the pressed or hover veil; an inner black ring when
// wanted; then the outline.
void paintChipFace(juce::Graphics& g, const juce::Component& chip, std::optional<juce::Colour> fill, bool enabled,
                   bool isMouseOver, bool isButtonDown, bool innerRing, juce::Colour outline)
{
    const auto bounds = chip.getLocalBounds();
    if (fill.has_value())
    {
        g.setColour(enabled ? *fill : juce::Colour(105, 105, 105));
        g.fillRect(bounds);
    }
    else
    {
        g.fillCheckerBoard(
            juce::Rectangle<float>(-1.0f, -1.0f, (float)chip.getWidth() + 1.0f, (float)chip.getHeight() + 1.0f),
            2.0f, 2.0f, juce::Colours::white, juce::Colours::black);
    }
    // Pressed takes precedence over hover, so the two veils never add up.
    if (isButtonDown)
    {
        g.setColour(juce::Colour::fromFloatRGBA(0.2f, 0.2f, 0.2f, 0.35f));
        g.fillRect(bounds);
    }
    else if (isMouseOver)
    {
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.fillRect(bounds);
    }
    if (innerRing)
    {
        g.setColour(juce::Colours::black);
        g.drawRect(1, 1, chip.getWidth() - 2, chip.getHeight() - 2);
    }
    // Drawn last so that neither the fill nor the veil covers the outline.
    g.setColour(outline);
    g.drawRect(bounds);
}
} // namespace

// ---------------------------------------------------------------------------

SxColorButton::SxColorButton(const juce::String& name, juce::Colour colour_, juce::Colour outlineColour_,
                             bool drawOutline_)
    : juce::Button(name), colour(colour_), outlineColour(outlineColour_), drawOutline(drawOutline_)
{
    repaint();
}

void SxColorButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto bounds = getLocalBounds();
    if (isButtonDown || isMouseOver)
    {
        if (outlineColour.getAlpha() == 0)
            return;
        const int step = isButtonDown ? 90 : 40;
        // A fully transparent colour gets an alpha of 40 here, as otherwise the pressed or hover
        // state would be invisible.
        const auto alpha = colour.getAlpha() == 0 ? (juce::uint8)40 : colour.getAlpha();
        g.setColour(juce::Colour(veiled(colour.getRed(), step), veiled(colour.getGreen(), step),
                                 veiled(colour.getBlue(), step), alpha));
        g.fillRect(bounds);
        if (drawOutline)
        {
            g.setColour(juce::Colours::black);
            g.drawRect(bounds.reduced(1));
            g.setColour(juce::Colours::white);
            g.drawRect(bounds);
        }
        return;
    }
    g.setColour(colour);
    g.fillRect(bounds);
    if (drawOutline && outlineColour.getAlpha() != 0)
    {
        // Black gives a single black frame. Any other colour that is not fully transparent merely
        // selects the white frame with a black one inside it; that colour itself is not drawn.
        if (outlineColour == juce::Colours::black)
        {
            g.setColour(juce::Colours::black);
            g.drawRect(bounds);
        }
        else
        {
            g.setColour(juce::Colours::black);
            g.drawRect(bounds.reduced(1));
            g.setColour(juce::Colours::white);
            g.drawRect(bounds);
        }
    }
}

// ---------------------------------------------------------------------------

void SxTransparencyColorButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // Checks of half the width and half the height make a pattern of two by two squares, whatever
    // the size of the button.
    g.fillCheckerBoard(juce::Rectangle<float>(0.0f, 0.0f, w, h), w / 2, h / 2, juce::Colours::white,
                       juce::Colours::black);
    if (isButtonDown)
    {
        g.setColour(juce::Colour::fromFloatRGBA(0.2f, 0.2f, 0.2f, 0.35f));
        g.fillRect(getLocalBounds());
    }
    else if (isMouseOver)
    {
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.fillRect(getLocalBounds());
    }
    g.setColour(juce::Colours::black);
    g.drawRect(getLocalBounds().reduced(1));
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds());
}

// ---------------------------------------------------------------------------

SxColorSelector::SxColorSelector(int flags, int edgeGap, int gapAroundColourSpace)
    : juce::ColourSelector(flags, edgeGap, gapAroundColourSpace)
{
    setColour(backgroundColourId, juce::Colour(53, 53, 53));
    setLookAndFeel(SxSliderLookAndFeel::getSharedInstance());
    const char* names[] = {"Red", "Green", "Blue", "Alpha"};
    int index = 0;
    // Names go by child order. getComponentSliders returns at most four sliders, which keeps index
    // within the four names.
    for (auto* slider : getComponentSliders())
    {
        slider->setName(names[index++]);
        slider->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 40, 20);
        slider->setScrollWheelEnabled(false);
    }
}

juce::Array<juce::Slider*> SxColorSelector::getComponentSliders() const
{
    juce::Array<juce::Slider*> sliders;
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*>(child); slider != nullptr && sliders.size() < 4)
            sliders.add(slider);
    return sliders;
}

// ---------------------------------------------------------------------------

SxColorPicker::SxColorPicker(const juce::String& name, juce::Colour colour_, juce::Colour outlineColour_,
                             bool dialogMode_)
    : juce::Button(name), colour(colour_), outlineColour(outlineColour_), dialogMode(dialogMode_)
{
    // The chip listens to its own clicks. The Done button of the dialog uses the same listener, so
    // buttonClicked has to tell the two apart.
    juce::Button::addListener(this);
    selectorHolder = std::make_unique<SxComponent>("SxColorSelectorHolder");
    makeSelector(colour);
    repaint();
}

SxColorPicker::~SxColorPicker()
{
    // Closing the dialog also deletes its call-out and clears the pointer, so the block below acts
    // only on a call-out opened by openInCallOut. No colour is reported from here.
    if (dialogPanel != nullptr)
        closeDialog(false);
    if (callOutBox != nullptr)
    {
        if (auto* host = SxToolkitHost::getInstance())
            host->setMouseInterceptCallback(nullptr);
        // Dismissing first ends the modal state. The box must go before selectorHolder is freed,
        // because the holder is the content it shows.
        callOutBox->dismiss();
        delete callOutBox;
        callOutBox = nullptr;
    }
    selectorHolder.reset(); // with the selector
}

void SxColorPicker::makeSelector(juce::Colour current)
{
    if (selector != nullptr)
    {
        selectorHolder->removeChildComponent(selector);
        delete selector;
    }
    // The flags take in showAlpha as it is now, so a caller has to set it before calling this. The
    // current colour is carried over without a notification.
    selector = new SxColorSelector(
        SxColorSelector::chipFlags | (showAlpha ? juce::ColourSelector::showAlphaChannel : 0), 4, 7);
    selector->setName("SxColorSelector");
    selector->setCurrentColour(current, juce::dontSendNotification);
    selectorHolder->setSize(300, 300);
    selectorHolder->addAndMakeVisible(selector);
    selector->setBounds(0, 0, 300, 300);
}

void SxColorPicker::setShowAlpha(bool show)
{
    // The selector's sections are fixed when it is made: a new one replaces it.
    showAlpha = show;
    // A new selector has no listeners. If a call-out is open, the chip must register again or
    // changes in the selector would no longer reach it.
    const bool listening = callOutBox != nullptr;
    makeSelector(selector->getCurrentColour());
    if (listening)
        selector->addChangeListener(this);
}

void SxColorPicker::setColor(SxRgbaPixel pixel)
{
    if (!pickerEnabled)
        return;
    // Selector and chip colour are set together because getColor reads the selector while painting
    // uses the field. No notification is sent, so the callback does not hear of colours set by the
    // owner.
    selector->setCurrentColour(colourOf(pixel), juce::dontSendNotification);
    colour = colourOf(pixel);
    repaint();
}

SxRgbaPixel SxColorPicker::getColor() const
{
    const auto c = selector->getCurrentColour();
    return SxRgbaPixel::fromArgb(c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
}

void SxColorPicker::setPickerEnabled(bool enabled)
{
    pickerEnabled = enabled;
    repaint();
}

void SxColorPicker::report(juce::Colour reported)
{
    // Without the alpha channel the reported colour is forced opaque: a colour with alpha 128 goes
    // out with 255.
    if (callback != nullptr)
        callback->colorChanged(this, SxRgbaPixel::fromArgb(showAlpha ? reported.getAlpha() : (juce::uint8)255,
                                                           reported.getRed(), reported.getGreen(),
                                                           reported.getBlue()));
}

void SxColorPicker::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // Only a chip that shows alpha can have no fill and get the checkerboard; otherwise a colour
    // with alpha 0 is painted opaque.
    const bool hasFill = colour.getAlpha() != 0 || !showAlpha;
    paintChipFace(g, *this,
                  hasFill ? std::optional<juce::Colour>(showAlpha ? colour : colour.withAlpha((juce::uint8)255))
                          : std::nullopt,
                  pickerEnabled, isMouseOver, isButtonDown, outlineColour != juce::Colours::black, outlineColour);
}

void SxColorPicker::buttonClicked(juce::Button* button)
{
    if (!pickerEnabled)
        return;
    // A Done button exists exactly as long as the dialog does. Until it closes, clicks on the chip
    // are swallowed here, so a second dialog cannot open over the first.
    if (doneButton != nullptr)
    {
        if (button != nullptr && button->getName() == "sxAlertDoneButton")
            closeDialog(true);
        return;
    }
    // The nested loop still delivers events, so a click can arrive while the call-out is open;
    // opening another would overwrite the pointer to the first.
    if (callOutBox != nullptr)
        return;
    if (dialogMode)
        openDialog();
    else
        openInCallOut();
}

// Blocks the caller while still dispatching messages in slices of 20 ms, until the box is
// dismissed or the application quits. Returns false if the chip was deleted meanwhile; the caller
// must then return without touching any member.
bool SxColorPicker::runCallOutLoop()
{
    juce::Component::SafePointer<juce::Component> self(this);
    // The order of the tests matters: callOutBox is a member and may be read only after self has
    // shown that the chip still exists.
    while (self != nullptr && callOutBox != nullptr && !callOutBox->isDismissed())
        if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(20))
            break;
    return self != nullptr;
}

void SxColorPicker::openDialog()
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    int w = main->getWidth(), h = main->getHeight();
    // A main component 321 or more wide gets a 320 x 405 panel in a call-out, unless
    // dialogCoversMain says otherwise. At 320 or less the panel covers the main component.
    dialogInCallOut = w > 320 && !dialogCoversMain();
    if (dialogInCallOut)
    {
        w = 320;
        h = 405;
    }
    selector->addChangeListener(this);

    dialogPanel = new SxDialogPanelComponent();
    dialogPanel->setName("SxColorPickerDialog");
    if (!dialogInCallOut)
        main->addAndMakeVisible(dialogPanel);
    dialogPanel->setBounds(0, 0, w, h);
    dialogPanel->setTitle("Select Color");
    dialogPanel->buildPanel();
    selectorHolder->removeChildComponent(selector);
    dialogPanel->addAndMakeVisible(selector);
    // In the 320 x 405 panel the selector spans x 15 to 305 and y 45 to 365. The covering panel
    // leaves 55 more at the bottom, where the Done button is visible.
    sxSetBounds(*selector, dialogInCallOut ? "15, 45, left + parent.width - 30, top + parent.height - 85"
                                           : "15, 45, left + parent.width - 30, top + parent.height - 140");

    doneButton = new SxImageButton("sxAlertDoneButton");
    const auto normal = sxInterfaceImage("butn_blu-dialog-r");
    const auto down = sxInterfaceImage("butn_blu-dialog-r-down");
    doneButton->setImages(false, true, true, normal, 0.9f, juce::Colours::transparentBlack, normal, 1.0f,
                          juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack);
    // Half the image size, but at least 1, so a missing image does not give a button of zero size.
    const int bw = juce::jmax(1, normal.getWidth() / 2), bh = juce::jmax(1, normal.getHeight() / 2);
    doneButton->setSize(bw, bh);
    dialogPanel->addAndMakeVisible(doneButton);
    sxSetBounds(*doneButton, "(parent.width / 2) - (width / 2), parent.height - " + juce::String(bh) +
                                 " - 36, left + " + juce::String(bw) + ", top + " + juce::String(bh));
    doneButton->addListener(this);
    auto* doneLabel = new juce::Label("doneLabel", "Done");
    doneLabel->setFont(juce::Font(12.0f));
    doneLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    doneLabel->setJustificationType(juce::Justification::centred);
    doneLabel->setInterceptsMouseClicks(false, false);
    doneButton->addAndMakeVisible(doneLabel);
    doneLabel->setSize(190, 23);
    doneLabel->setCentrePosition(juce::roundToInt(bw * 0.5), juce::roundToInt(bh * 0.47));
    // Called once everything has its default place, so that a subclass can override the positions
    // and the text.
    layoutDialog(*dialogPanel, *doneButton, *doneLabel);

    if (dialogInCallOut)
    {
        // In a call-out, dismissal takes the place of Done. The button still exists, though
        // hidden, because buttonClicked reads it as the sign of an open dialog.
        doneLabel->setVisible(false);
        doneButton->setVisible(false);
        // getBounds is relative to the chip's parent, so the conversion starts there; a chip
        // without a parent converts its own local bounds.
        const auto target = getParentComponent() != nullptr
                                ? main->getLocalArea(getParentComponent(), getBounds())
                                : main->getLocalArea(this, getLocalBounds());
        callOutBox = new SxCallOutBox(dialogPanel, target, main, false);
        callOutBox->owner = this;
        host->showModal(callOutBox, false);
        if (!runCallOutLoop())
            return;
        // Dismissed (Escape, or the call-out hidden): the call-out told the
        // chip; it is taken down here, once its own dismissal has returned.
        closeDialog(reportOnClose);
        return;
    }
    // The covering panel has no nested loop: this method returns with the dialog open, and Done or
    // Escape closes it later. The panel needs keyboard focus for Escape to arrive.
    dialogPanel->addKeyListener(this);
    dialogPanel->setWantsKeyboardFocus(true);
    if (dialogPanel->isShowing())
        dialogPanel->grabKeyboardFocus();
}

// Takes the dialog down in a fixed order: call-out, selector, panel. Does nothing when no dialog
// is open, so a repeated call is harmless.
void SxColorPicker::closeDialog(bool reportColour)
{
    if (dialogPanel == nullptr)
        return;
    auto* host = SxToolkitHost::getInstance();
    if (host != nullptr)
        host->setMouseInterceptCallback(nullptr);
    if (callOutBox != nullptr)
    {
        if (host != nullptr && dialogInCallOut)
            host->endModal(callOutBox);
        // The box goes before the panel it shows; deleting the box leaves its content alive, so
        // the panel is deleted separately below.
        delete callOutBox;
        callOutBox = nullptr;
    }
    // The positioner goes first: its expression names the panel, which the
    // framework would evaluate again on removal.
    selector->setPositioner(nullptr);
    dialogPanel->removeChildComponent(selector);
    // The selector returns to its holder before the panel is deleted, since it has to outlive the
    // dialog and serve the next opening.
    selectorHolder->addAndMakeVisible(selector);
    selector->setBounds(0, 0, 300, 300);
    dialogPanel->removeKeyListener(this);
    delete dialogPanel; // with the Done button
    dialogPanel = nullptr;
    doneButton = nullptr;
    // Reporting comes last, when the dialog's pointers are already null, so the callback finds the
    // dialog fully closed.
    if (reportColour)
        report(selector->getCurrentColour());
}

void SxColorPicker::openInCallOut()
{
    auto* host = SxToolkitHost::getInstance();
    auto* window = host != nullptr ? host->getMainWindow() : nullptr;
    if (window == nullptr)
        return;
    selector->setBounds(0, 0, 300, 300);
    selectorHolder->setSize(300, 300);
    selector->addChangeListener(this);

    const auto target = getParentComponent() != nullptr
                            ? window->getLocalArea(getParentComponent(), getBounds())
                            : window->getLocalArea(this, getLocalBounds());
    callOutBox = new SxCallOutBox(selectorHolder.get(), target, window, false);
    callOutBox->allowCanvasEvents = true;
    // Together with allowCanvasEvents this lets the user pick a colour from the canvas while the
    // box is modal; the clicks arrive in canvasMouseUp.
    host->setMouseInterceptCallback(this);
    host->showModal(callOutBox, false);

    // The chip itself may be deleted in the call-out's loop (an effect
    // rebuilding its controls): then its destructor has closed the call-out
    // and nothing here is touched.
    if (!runCallOutLoop())
        return;

    // The host is fetched again because the loop has run arbitrary messages since it was first
    // looked up.
    if (auto* stillHost = SxToolkitHost::getInstance())
        stillHost->setMouseInterceptCallback(nullptr);
    // The loop also ends when the application quits, and the box may then not be dismissed yet.
    if (callOutBox != nullptr && !callOutBox->isDismissed())
        callOutBox->dismiss();
    delete callOutBox; // the selector's holder stays with the chip
    callOutBox = nullptr;
    if (reportOnClose)
        report(colour);
}

void SxColorPicker::canvasMouseUp(const juce::MouseEvent& event)
{
    auto* host = SxToolkitHost::getInstance();
    if (host == nullptr)
        return;
    const auto viewPoint = event.getPosition().toFloat();
    const auto imagePoint = host->viewToImagePoint(viewPoint);
    const auto size = host->getRenderedImageSize();
    // The left and top edges belong to the image, the right and bottom ones do not: with a width
    // of 640, x = 639.5 is inside and 640 is outside.
    if (imagePoint.x < 0.0f || imagePoint.y < 0.0f || imagePoint.x >= (float)size.x ||
        imagePoint.y >= (float)size.y)
    {
        if (callOutBox != nullptr)
            callOutBox->dismiss();
    }
    const auto pixel = host->getPixelColourAtViewPoint(viewPoint);
    // Fully transparent pixels are ignored. The notification makes a picked colour take the same
    // path as one chosen in the selector, through changeListenerCallback.
    if (pixel.alpha != 0)
        selector->setCurrentColour(colourOf(pixel), juce::sendNotification);
}

void SxColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (!pickerEnabled)
        return;
    // Copying the colour keeps the chip in step with the selector; openInCallOut reports this copy
    // when it closes.
    colour = selector->getCurrentColour();
    repaint();
    if (reportLive)
        report(colour);
}

void SxColorPicker::controlChanged(juce::Component*)
{
    // The dialog's call-out was dismissed: the loop in openDialog ends and
    // takes the dialog down after the call-out's own dismissal returned.
}

bool SxColorPicker::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isShiftDown() ||
        key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown() || doneButton == nullptr)
        return false;
    // Plain Escape counts as a click on Done, so it also closes the dialog with a report of the
    // colour. Other keys return false and are passed on.
    buttonClicked(doneButton);
    return true;
}

// ---------------------------------------------------------------------------

SxTransparentColorPicker::SxTransparentColorPicker(const juce::String& name, juce::Colour colour_,
                                                   juce::Colour outlineColour_, bool dialogMode_)
    : SxColorPicker(name, colour_, outlineColour_, dialogMode_)
{
    // The base constructor has already made a selector; this replaces it with one that has an
    // alpha slider and lets report pass alpha through.
    SxColorPicker::setShowAlpha(true);
}

void SxTransparentColorPicker::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    paintChipFace(g, *this, colour.getAlpha() != 0 ? std::optional<juce::Colour>(colour) : std::nullopt,
                  pickerEnabled, isMouseOver, isButtonDown, true, outlineColour);
}

void SxTransparentColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (!pickerEnabled)
        return;
    colour = getSelector()->getCurrentColour();
    repaint();
    // Every change is reported at once, without asking reportLive as the base class does.
    report(colour);
}

void SxTransparentColorPicker::layoutDialog(SxDialogPanelComponent& panel, SxImageButton& done,
                                            juce::Label& doneLabel)
{
    sxSetBounds(panel, "0, 0, left + parent.width, top + parent.height");
    sxSetBounds(*getSelector(), "0, 0, left + parent.width, top + parent.height - 100");
    // The expression set in openDialog is removed first; otherwise it would move the button back
    // whenever it is evaluated again.
    done.setPositioner(nullptr);
    // The centre lies at nine tenths of the height, such as 360 in a panel 400 high, within the
    // bottom 100 left free by the selector.
    done.setCentrePosition(juce::roundToInt(panel.getWidth() * 0.5),
                           juce::roundToInt(panel.getHeight() * 0.9));
    doneLabel.setText("OK", juce::dontSendNotification);
    doneLabel.setCentrePosition(juce::roundToInt(done.getWidth() * 0.5),
                                juce::roundToInt(done.getHeight() * 0.45));
}
