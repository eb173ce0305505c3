/*
 * Asks for an address in a panel that slides in from above the main component and deletes itself,
 * so it must be created with new. The constructor builds the controls, starts the slide and shows
 * the panel modally. Buttons and keys all go through buttonClicked, which starts the slide-out,
 * and changeListenerCallback waits for its end. Cancel deletes the dialog there, while Ok posts an
 * SxEmailDialogPassMessage that calls onSubmit and then deletes it.
 */
#include "panels/SxEmailSignupDialog.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const SxRgbaPixel signupBlueOutline = SxRgbaPixel::fromArgb(255, 79, 195, 212);
const SxRgbaPixel signupGreyOutline = SxRgbaPixel::fromArgb(255, 75, 75, 75);
const SxRgbaPixel signupBlueFill = SxRgbaPixel::fromArgb(255, 81, 196, 212);
const SxRgbaPixel signupBlueFillDown = SxRgbaPixel::fromArgb(255, 61, 176, 192);
const SxRgbaPixel signupCancelFill = SxRgbaPixel::fromArgb(255, 79, 195, 212);
const SxRgbaPixel signupCancelFillDown = SxRgbaPixel::fromArgb(255, 59, 59, 59);
} // namespace

SxEmailSignupDialog::SxEmailSignupDialog(SxToolkitHost& toolkitHost, std::function<void(const juce::String&)> submit)
    : toolkit(toolkitHost), onSubmit(std::move(submit))
{
    setName("EmailSignup");
    setSize(300, 200);
    if (auto* main = toolkit.getMainComponent())
        main->addAndMakeVisible(this);
    // The expression refers to the parent, so the dialog joins the main component first. A top of
    // -201 with a height of 200 puts the lower edge at -1, just out of sight.
    sxSetBounds(*this, "(parent.width / 2) - (width / 2), -201, left+300, top+200");
    setTitle("");
    buildPanel();

    auto* explanation = new juce::TextEditor("savePresetLabel");
    explanation->setMultiLine(true, true);
    explanation->setReadOnly(true);
    explanation->setScrollbarsShown(false);
    explanation->setCaretVisible(false);
    explanation->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    explanation->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    explanation->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    explanation->setIndents(0, 0);
    explanation->setColour(juce::TextEditor::textColourId, juce::Colours::white);
    explanation->setFont(juce::Font(14.0f));
    explanation->setText("Fill in email address to sign up for Dovomar Newsletters and new product announcements. "
                         "(You can opt-out at any time)",
                         false);
    explanation->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(explanation);
    // Four lines of 14-point text: the whole width of the panel's inside.
    explanation->setBounds(20, 30, 260, 66);

    // Any text: an address may hold characters a name filter would drop.
    addressBox = new juce::TextEditor("presetNameBox");
    addressBox->setMultiLine(false);
    addressBox->setSize(150, 25);
    addAndMakeVisible(addressBox);
    sxSetBounds(*addressBox, "parent.width / 2 - (width / 2), 100, left+150, top+25");
    // Lets Return and Escape pass through the text box to keyPressed, where they act as Ok and
    // Cancel.
    addressBox->setEscapeAndReturnKeysConsumed(false);
    addressBox->setWantsKeyboardFocus(true);

    // The box starts at 100 and is 25 high, so the buttons start at 137.
    const int top = addressBox->getBottom() + 12;
    okButton = new SxRoundRectangleButton("savePresetDoneButton", "Ok", {}, 3, signupBlueOutline, signupBlueOutline,
                                          signupBlueFill, signupBlueFillDown);
    addAndMakeVisible(okButton);
    // With a width of 300, Ok covers 155 to 226 and Cancel 74 to 145, which leaves a gap of 10
    // around the middle.
    okButton->setBounds(getWidth() / 2 + 5, top, 71, 22);
    okButton->addListener(this);
    cancelButton = new SxRoundRectangleButton("cancelPresetDoneButton", "Cancel", {}, 3, signupGreyOutline,
                                              signupGreyOutline, signupCancelFill, signupCancelFillDown);
    addAndMakeVisible(cancelButton);
    cancelButton->setBounds(getWidth() / 2 - 76, top, 71, 22);
    cancelButton->addListener(this);

    // Slides down until its lowest 24 pixels remain above the top edge.
    setPositioner(nullptr);
    const auto b = getBounds();
    // The target is -201 + 200 - 24 = -25, so the panel's top 24 pixels stay hidden above the
    // edge.
    animator.animateComponent(this, b.withY(b.getY() + b.getHeight() - 24), 1.0f, 450, false, 0.0, 0.0, 10);
    // A component that is not on screen cannot take the keyboard focus.
    if (isShowing())
        addressBox->grabKeyboardFocus();
    toolkit.showModal(this, true);
}

// Listener and animation are stopped while the dialog is still whole, since the animator is its
// own member and moves it.
SxEmailSignupDialog::~SxEmailSignupDialog()
{
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
}

// Keys take the same path as clicks, so the guards in buttonClicked hold for them too.
bool SxEmailSignupDialog::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        buttonClicked(cancelButton);
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        buttonClicked(okButton);
        return true;
    }
    return false;
}

void SxEmailSignupDialog::buttonClicked(juce::Button* button)
{
    // Nothing happens while the dialog slides, nor once a button was used.
    if (button == nullptr || closing || animator.isAnimating(this))
        return;
    closing = true;
    // Without a positioner no bounds expression can move the panel back during the slide.
    setPositioner(nullptr);
    const auto b = getBounds();
    // From -25 the target is -25 - 200 - 47 = -272, well above the edge.
    animator.animateComponent(this, b.withY(b.getY() - b.getHeight() - 47), 1.0f, 400, false, 0.5, 0.5, 9);
    clickedButton = button;
    // Registered only now, so the slide-in is not reported to this dialog.
    animator.addChangeListener(this);
    // The modal state ends as the slide-out begins, not when it is over.
    toolkit.endModal(this);
}

void SxEmailSignupDialog::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The animator also reports the start of the slide-out: wait for its end.
    if (!closing || clickedButton == nullptr || animator.isAnimating(this))
        return;
    animator.removeChangeListener(this);
    if (clickedButton->getName() != "savePresetDoneButton")
    {
        // No member may be used after this.
        delete this;
        return;
    }
    // The text is copied out before the children are deleted, because the address box is one of
    // them. The pointers are cleared so that none is left to a deleted control.
    auto* message = new SxEmailDialogPassMessage(this, addressBox->getText());
    addressBox = nullptr;
    okButton = cancelButton = nullptr;
    clickedButton = nullptr;
    deletePanelChildren();
    message->post();
}

SxEmailDialogPassMessage::SxEmailDialogPassMessage(SxEmailSignupDialog* d, juce::String text)
    : dialog(d), address(std::move(text))
{
}

void SxEmailDialogPassMessage::messageCallback()
{
    if (dialog == nullptr)
        return;
    dialog->toolkit.focusDocumentView();
    if (dialog->onSubmit)
        dialog->onSubmit(address);
    // The pointer is read again after onSubmit: if the callback deleted the dialog it is null, and
    // deleting null does nothing.
    delete dialog.getComponent();
}
