/*
 * Runs the alerts drawn inside the main component: a message that fades in and out, and two modal
 * alerts that slide down from its top edge. All of them are driven by MultiTimer ids used as
 * one-shots, stopped as soon as they fire. A sliding alert is placed hidden above the edge with
 * its panel, filled by the derived constructor and slid in as that constructor's last step. A
 * click has to pass startClosing, which admits one per alert; after that the listener is told, at
 * once or by timer. Alerts can delete themselves, so they must be created with new.
 */
#include "widgets/SxAlertComponent.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::Colour textColour(250, 250, 250);
// The resting place after the slide in. Its top matches where slideIn ends (-201 + 200 - 24 =
// -25), so switching to this expression causes no jump. In a parent 1000 pixels wide the left edge
// is 500 - 300 = 200.
const juce::String anchoredExpression = "(parent.width / 2) - (width / 2), -25, left + 600, top + 200";

juce::Component* mainComponent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}

juce::Label* makeLabel(const juce::String& name, const juce::String& text, juce::Justification justification)
{
    auto* label = new juce::Label(name, text);
    label->setColour(juce::Label::textColourId, textColour);
    label->setJustificationType(justification);
    return label;
}

// A button of the dialog pictures at half their size, with its caption
// centred a little above the middle; the caption ignores the mouse.
SxImageButton* makeDialogButton(const juce::String& name, const juce::String& normalImage,
                                const juce::String& labelName, const juce::String& caption)
{
    auto* button = new SxImageButton(name);
    const auto normal = sxInterfaceImage(normalImage);
    // Black buttons get the blue picture while pressed too; at rest and under the mouse the same
    // picture is used at different opacities.
    const auto down = sxInterfaceImage("butn_blu-dialog-r-down");
    button->setImages(false, true, true, normal, 0.9f, juce::Colours::transparentBlack, normal, 1.0f,
                      juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack);
    button->setSize(97, 31);
    auto* label = makeLabel(labelName, caption, juce::Justification::centred);
    label->setFont(juce::Font(12.0f));
    label->setInterceptsMouseClicks(false, false);
    // Wider than the 97-pixel button, so the caption is centred by its middle point: y is 31 *
    // 0.45, rounded to 14.
    label->setSize(190, 23);
    button->addAndMakeVisible(label);
    label->setCentrePosition(juce::roundToInt(97 * 0.5f), juce::roundToInt(31 * 0.45f));
    return button;
}

juce::ImageComponent* makeIcon()
{
    auto* icon = new SxImageComponent();
    icon->setImage(sxApplicationIcon(), juce::RectanglePlacement::stretchToFit);
    return icon;
}

// Joins the main component above its top edge with the dialog panel behind.
void placeAlert(juce::Component& alert)
{
    // The size comes first because the bounds expression below reads the alert's own width, and
    // the parent is joined before it because the expression also reads parent.width.
    alert.setSize(600, 200);
    if (auto* main = mainComponent())
        main->addAndMakeVisible(alert);
    sxSetBounds(alert, "(parent.width / 2) - (width / 2), -201, left + 600, top + 200");
    // The panel is added before any other child, so what the derived constructors add later is
    // drawn over it.
    auto* panel = new SxDialogPanelComponent();
    alert.addAndMakeVisible(panel);
    sxSetBounds(*panel, "0, 0, left + parent.width, top + parent.height");
    panel->buildPanel();
}

void slideIn(juce::Component& alert, EaseComponentAnimator& animator)
{
    // The expression positioner is dropped for the slide; a parent resized meanwhile would
    // otherwise put the alert back at its expression's place.
    alert.setPositioner(nullptr);
    const auto b = alert.getBounds();
    animator.animateComponent(&alert, b.withY(b.getY() + b.getHeight() - 24), 1.0f, 300, false, 0.5, 0.5, 10);
}

// From the resting place the top goes to -25 - 200 - 47 = -272, so the whole alert is clear of the
// edge.
void slideOut(juce::Component& alert, EaseComponentAnimator& animator)
{
    alert.setPositioner(nullptr);
    const auto b = alert.getBounds();
    animator.animateComponent(&alert, b.withY(b.getY() - b.getHeight() - 47), 1.0f, 300, false, 0.5, 0.5, 9);
}

void showModal(juce::Component* alert)
{
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(alert, true);
}

void endModal(juce::Component* alert)
{
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(alert);
}
} // namespace

//==============================================================================
SxAlertFadeMessage::SxAlertFadeMessage(juce::String name, juce::String message, int fadeMs,
                                       juce::Component* parent)
    : SxComponent(juce::String()), fadeMs(fadeMs)
{
    setName(name);
    if (auto* target = parent != nullptr ? parent : mainComponent())
        target->addAndMakeVisible(this);
    // This already calls resized() while backdrop is still null, hence the check there and the
    // explicit resized() once the children are built.
    setBounds("0, 0, left + parent.width, top + parent.height");
    setAlpha(0.0f);

    const auto image = sxInterfaceImage("activity-window2");
    backdrop = new SxImageComponent();
    backdrop->setImage(image, juce::RectanglePlacement::stretchToFit);
    // Half the picture's size, or a fixed size when the picture can't be loaded, so the label
    // still has an area to be centred in.
    backdrop->setSize(image.isValid() ? image.getWidth() / 2 : 236, image.isValid() ? image.getHeight() / 2 : 169);
    // Clicks anywhere go to the message itself.
    backdrop->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(backdrop);

    label = makeLabel("SxAlertFadeMessageLabel", message, juce::Justification::centred);
    label->setFont(juce::Font(26.0f, juce::Font::plain));
    label->setSize(190, 40);
    label->setInterceptsMouseClicks(false, false);
    backdrop->addAndMakeVisible(label);
    label->setCentrePosition(backdrop->getWidth() / 2, backdrop->getHeight() / 2);
    resized();

    // The fade starts from the timer, after construction has finished, and not from within the
    // constructor.
    startTimer(fadeInTimer, 1);
}

// Timers and animations stop first so that neither reaches a half-destroyed message. The label is
// a child of the backdrop, not of the message, and JUCE components don't delete their children, so
// it is deleted through the backdrop.
SxAlertFadeMessage::~SxAlertFadeMessage()
{
    stopTimer(fadeInTimer);
    stopTimer(fadeOutTimer);
    stopTimer(deleteTimer);
    animator.cancelAllAnimations(false);
    if (backdrop != nullptr)
        sxDeleteChildrenLastFirst(*backdrop);
}

void SxAlertFadeMessage::resized()
{
    if (backdrop != nullptr)
        backdrop->setCentrePosition(juce::roundToInt(getWidth() * 0.5f), juce::roundToInt(getHeight() * 0.45f));
}

// Deleting here is allowed at any stage of the fade, as the destructor stops whatever timer is
// pending. Nothing may touch the message afterwards.
void SxAlertFadeMessage::mouseDown(const juce::MouseEvent&)
{
    delete this;
}

// Each stage starts the timer of the next. With fadeMs 500 the fade out begins 500 + 1500 = 2000
// ms after the fade in, and the deletion follows 500 ms later.
void SxAlertFadeMessage::timerCallback(int timerID)
{
    stopTimer(timerID);
    if (timerID == fadeInTimer)
    {
        animator.animateComponent(this, getBounds(), 1.0f, fadeMs, false, 1.0, 1.0, 0);
        startTimer(fadeOutTimer, fadeMs + shownMs);
    }
    else if (timerID == fadeOutTimer)
    {
        animator.animateComponent(this, getBounds(), 0.0f, fadeMs, false, 1.0, 1.0, 1);
        // A fade of 0 ms still waits one timer tick before the message is deleted.
        startTimer(deleteTimer, juce::jmax(1, fadeMs));
    }
    else if (timerID == deleteTimer)
    {
        delete this;
    }
}

//==============================================================================
void SxAlertPaintComponent::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.setColour(textColour);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(juce::Font(17.0f, juce::Font::plain), text, 0.0f, 0.0f, (float)getWidth(),
                         (float)getHeight(), juce::Justification::left, 8, 1.0f);
    glyphs.draw(g);
}

//==============================================================================
SxSlidingAlert::SxSlidingAlert(const juce::String& name, SxControlChangedCallback* listener)
    : SxComponent(juce::String()), listener(listener)
{
    setName(name);
    placeAlert(*this);
}

SxSlidingAlert::~SxSlidingAlert()
{
    stopTimer(anchorTimer);
    stopTimer(reportTimer);
    stopTimer(deleteTimer);
    animator.cancelAllAnimations(false);
}

// Derived constructors call this last: the slide and the modal state begin here, so all children
// and button listeners must be in place.
void SxSlidingAlert::slideInModally()
{
    slideIn(*this, animator);
    // As long as the slide itself, so the alert is anchored about when it arrives.
    startTimer(anchorTimer, 300);
    showModal(this);
}

// Returns true at most once in the alert's life, since closing is never reset. Callers may
// therefore start their report and delete timers without checking for a second click.
bool SxSlidingAlert::startClosing(juce::Button* button)
{
    if (button == nullptr || closing || animator.isAnimating(this))
        return false;
    closing = true;
    // A click can land just after the slide ends but before this timer fires; anchoring then would
    // pull the leaving alert back into view.
    stopTimer(anchorTimer);
    slideOut(*this, animator);
    return true;
}

void SxSlidingAlert::timerCallback(int timerID)
{
    stopTimer(timerID);
    if (timerID == anchorTimer)
    {
        // From here on the alert stays centred when the window is resized.
        if (!closing)
            setBounds(anchoredExpression);
    }
    else if (timerID == deleteTimer)
    {
        delete this;
    }
}

//==============================================================================
SxAlertComponent::SxAlertComponent(juce::String name, juce::String title, juce::String message,
                                   SxControlChangedCallback* listener)
    : SxSlidingAlert(name, listener)
{
    auto* icon = makeIcon();
    addAndMakeVisible(icon);
    sxSetBounds(*icon, "20, 55, left + 120, top + 120");

    auto* titleLabel = makeLabel("SxAlertLabel", title, juce::Justification::centred);
    titleLabel->setSize(190, 23);
    addAndMakeVisible(titleLabel);
    sxSetBounds(*titleLabel, "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23");

    messageComponent = new SxAlertPaintComponent();
    messageComponent->text = message;
    addAndMakeVisible(messageComponent);
    // Below the top at 55 it ends at 145, 4 pixels above the OK button, whose top is 200 - 31 - 20
    // = 149.
    sxSetBounds(*messageComponent, "150, 55, left + parent.width - 150 - 15, top + 90");

    okButton = makeDialogButton("sxAlertDoneButton", "butn_blu-dialog-r", "doneLabel", "OK");
    addAndMakeVisible(okButton);
    sxSetBounds(*okButton, "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");
    okButton->addListener(this);

    slideInModally();
}

// Both delays count from the click. The first equals the slide out, so the listener is told when
// the alert is out of sight.
void SxAlertComponent::buttonClicked(juce::Button* button)
{
    if (!startClosing(button))
        return;
    startTimer(reportTimer, 300);
    startTimer(deleteTimer, 600);
}

// Other ids go to the base, which may delete the alert, so nothing may run after that call.
void SxAlertComponent::timerCallback(int timerID)
{
    if (timerID != reportTimer)
        return SxSlidingAlert::timerCallback(timerID);
    stopTimer(timerID);
    // The modal state ends before the listener is called, so a listener that opens another alert
    // does so with this one already out of the way.
    endModal(this);
    if (listener != nullptr)
        listener->controlChanged(this);
}

//==============================================================================
SxPluginAlertComponent::SxPluginAlertComponent(juce::String name, juce::String title, juce::String message,
                                               SxControlChangedCallback* listener)
    : SxSlidingAlert(name, listener)
{
    auto* icon = makeIcon();
    addAndMakeVisible(icon);
    // The last two numbers are the right and bottom edges, not a size: the icon is 130 x 130.
    sxSetBounds(*icon, "40, 40, 170, 170");

    auto* titleLabel = makeLabel("SxAlertLabel", title, juce::Justification::centredLeft);
    titleLabel->setSize(190, 23);
    addAndMakeVisible(titleLabel);
    sxSetBounds(*titleLabel, "220, 35, left + 190, top + 23");

    auto* messageLabel = makeLabel("SxAlertLabel", message, juce::Justification::centredLeft);
    addAndMakeVisible(messageLabel);
    // The right edge is 600, the alert's own width, which gives a label 380 pixels wide.
    sxSetBounds(*messageLabel, "220, 55, 600, top + 70");

    const auto blue = sxInterfaceImage("butn_blu-dialog-r");
    const auto black = sxInterfaceImage("butn_blk-dialog-r");
    // Buttons are half a picture wide, so a full picture width leaves room for two of them. With
    // pictures 194 wide, Apply spans 473 to 570 and Quit starts at 600 - 194 - 40 = 366 and ends
    // at 463, 10 pixels before it.
    const juce::String halfBlueWidth(blue.getWidth() / 2), blackWidth(black.getWidth());
    // The shared top is the message's top plus its height plus a gap of 10, which is 135.
    const juce::String size = ", " + juce::String(55 + 70 + 10) + ", left + " + halfBlueWidth + ", top + " +
                              juce::String(blue.getHeight() / 2);

    applyButton = makeDialogButton("pluginQuitAlertApplyButton", "butn_blu-dialog-r", "doneLabel", "Apply");
    addAndMakeVisible(applyButton);
    sxSetBounds(*applyButton, "parent.width - " + halfBlueWidth + " - 30" + size);
    quitButton = makeDialogButton("pluginQuitAlertQuitButton", "butn_blk-dialog-r", "quitLabel", "Quit");
    addAndMakeVisible(quitButton);
    sxSetBounds(*quitButton, "parent.width - " + blackWidth + " - 40" + size);
    cancelButton = makeDialogButton("pluginQuitAlertCancelButton", "butn_blk-dialog-r", "cancelLabel", "Cancel");
    addAndMakeVisible(cancelButton);
    sxSetBounds(*cancelButton, "0 + " + blackWidth + size);
    for (auto* button : {applyButton, quitButton, cancelButton})
        button->addListener(this);

    slideInModally();
}

// The base destructor stops its own three ids; the ids added by this class are stopped here.
SxPluginAlertComponent::~SxPluginAlertComponent()
{
    for (int id : {applyTimer, quitTimer})
        stopTimer(id);
}

// The listener tells the choices apart by the component it receives: the Apply button, the Quit
// button, or the alert itself for Cancel.
void SxPluginAlertComponent::buttonClicked(juce::Button* button)
{
    if (!startClosing(button))
        return;
    // Unlike the OK alert, the modal state ends right at the click, before Apply's listener runs
    // inside this call.
    endModal(this);
    if (button == applyButton)
    {
        if (listener != nullptr)
            listener->controlChanged(applyButton);
    }
    else if (button == cancelButton)
    {
        startTimer(reportTimer, 300);
        startTimer(deleteTimer, 600);
    }
    else if (button == quitButton)
    {
        // No delete timer is started for Quit or Apply, so the buttons passed to the listener stay
        // valid after the call.
        startTimer(quitTimer, 300);
    }
}

void SxPluginAlertComponent::timerCallback(int timerID)
{
    if (timerID != reportTimer && timerID != applyTimer && timerID != quitTimer)
        return SxSlidingAlert::timerCallback(timerID);
    stopTimer(timerID);
    juce::Component* reported = timerID == reportTimer  ? static_cast<juce::Component*>(this)
                                : timerID == applyTimer ? applyButton
                                                        : quitButton;
    if (listener != nullptr)
        listener->controlChanged(reported);
}
