/*
 * Builds two dialogs that wait just above their parent's top edge, slide down, take text and slide
 * out again. The constructors place the dialog, add caption, editor and buttons, start the slide
 * and go modal through the host. Keys are turned into button clicks, so both ways of closing meet
 * in buttonClicked, which sets closing, starts the slide-out and listens to the animator; the end
 * of that slide leads to the deletion. The naming dialog delivers its text after the slide through
 * a posted message, the text dialog before the slide has finished.
 */
#include "widgets/SxNamingDialog.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxScroller.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// Escape clicks cancel and Return clicks ok; other keys are not taken.
bool clickButtonForKey(const juce::KeyPress& key, juce::Button::Listener& dialog, juce::Button* cancel,
                       juce::Button* ok)
{
    // True means the key was taken, even when buttonClicked ignores the click because the dialog
    // is sliding or closing.
    if (key == juce::KeyPress::escapeKey)
    {
        dialog.buttonClicked(cancel);
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        dialog.buttonClicked(ok);
        return true;
    }
    return false;
}

const SxRgbaPixel blueOutline = SxRgbaPixel::fromArgb(255, 79, 195, 212);
const SxRgbaPixel greyOutline = SxRgbaPixel::fromArgb(255, 75, 75, 75);
const SxRgbaPixel blueFill = SxRgbaPixel::fromArgb(255, 81, 196, 212);
const SxRgbaPixel blueFillDown = SxRgbaPixel::fromArgb(255, 61, 176, 192);
const SxRgbaPixel cancelFill = SxRgbaPixel::fromArgb(255, 79, 195, 212);
const SxRgbaPixel cancelFillDown = SxRgbaPixel::fromArgb(255, 59, 59, 59);

juce::Component* mainComponent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}

// Joins parent (when there is one) at the expression, 400 wide and height high.
void placeAboveTop(juce::Component& dialog, juce::Component* parent, int height)
{
    // The expression below reads the width, and the caption and buttons are later centred from
    // getWidth, so the size has to come first.
    dialog.setSize(400, height);
    if (parent != nullptr)
        parent->addAndMakeVisible(dialog);
    // One pixel more than the height: 150 gives a top of -151 and a bottom of -1, just out of
    // sight.
    sxSetBounds(dialog, "(parent.width / 2) - (width / 2), -" + juce::String(height + 1) + ", left+400, top+" +
                            juce::String(height));
}

juce::Label* makeCaption(juce::Component& dialog, const juce::String& text, float centreY)
{
    auto* label = new juce::Label("savePresetLabel", text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setSize(190, 23);
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    dialog.addAndMakeVisible(label);
    label->setCentrePosition(juce::roundToInt(dialog.getWidth() * 0.5f), juce::roundToInt(dialog.getHeight() * centreY));
    return label;
}

// The Ok and Cancel pair, 12 pixels below the editor.
void makeButtons(juce::Component& dialog, juce::Button::Listener* listener, const juce::String& okName,
                 const juce::String& cancelName, int top, SxRoundRectangleButton*& ok,
                 SxRoundRectangleButton*& cancel)
{
    ok = new SxRoundRectangleButton(okName, "Ok", {}, 3, blueOutline, blueOutline, blueFill, blueFillDown);
    dialog.addAndMakeVisible(ok);
    // With a width of 400, Ok covers 205 to 276 and Cancel 124 to 195, ten pixels apart around the
    // centre.
    ok->setBounds(dialog.getWidth() / 2 + 5, top, 71, 22);
    ok->addListener(listener);
    cancel = new SxRoundRectangleButton(cancelName, "Cancel", {}, 3, greyOutline, greyOutline, cancelFill,
                                        cancelFillDown);
    dialog.addAndMakeVisible(cancel);
    cancel->setBounds(dialog.getWidth() / 2 - 76, top, 71, 22);
    cancel->addListener(listener);
}

// Slides the dialog down until only its lowest 24 pixels remain above the
// parent's top edge (the top ends at -25 for both dialogs).
void slideIn(juce::Component& dialog, EaseComponentAnimator& animator)
{
    // The layout expression must not move the dialog back while the animator changes its bounds.
    dialog.setPositioner(nullptr);
    const auto b = dialog.getBounds();
    // The height cancels out: -151 + 150 - 24 and -201 + 200 - 24 both give -25, so 125 rows of
    // the smaller dialog show and 175 of the larger.
    animator.animateComponent(&dialog, b.withY(b.getY() + b.getHeight() - 24), 1.0f, 450, false, 0.0, 0.0, 10);
}

void slideOut(juce::Component& dialog, EaseComponentAnimator& animator)
{
    dialog.setPositioner(nullptr);
    const auto b = dialog.getBounds();
    // From -25 the 150-high dialog goes to -222 and the 200-high one to -272, which puts the
    // bottom of either at -72.
    animator.animateComponent(&dialog, b.withY(b.getY() - b.getHeight() - 47), 1.0f, 400, false, 0.5, 0.5, 9);
}
} // namespace

const juce::String SxNamingDialog::allowedCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

SxNamingDialog::SxNamingDialog(juce::String name, SxNamingDialogCallback* callback, juce::String caption,
                               juce::Component* parent)
    : callback(callback)
{
    setName(name);
    placeAboveTop(*this, parent != nullptr ? parent : mainComponent(), 150);
    setTitle("");
    buildPanel();
    makeCaption(*this, caption, 0.3f);

    textEditor = new juce::TextEditor("presetNameBox");
    textEditor->setMultiLine(false);
    textEditor->setSize(150, 25);
    addAndMakeVisible(textEditor);
    sxSetBounds(*textEditor, "parent.width / 2 - (width / 2), 60, left+150, top+25");
    // Return and Escape reach the dialog's keyPressed.
    textEditor->setEscapeAndReturnKeysConsumed(false);
    textEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxLength, allowedCharacters),
                               true);
    textEditor->setWantsKeyboardFocus(true);
    makeButtons(*this, this, "savePresetDoneButton", "cancelPresetDoneButton",
                textEditor->getY() + textEditor->getHeight() + 12, okButton, cancelButton);

    slideIn(*this, animator);
    // JUCE expects a component to be on screen before it grabs the focus, which is not so when
    // there is no parent.
    if (isShowing())
        textEditor->grabKeyboardFocus();
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(this, true);
}

SxNamingDialog::~SxNamingDialog()
{
    // The listener leaves before the animations are cancelled: a change reported by the cancelling
    // would otherwise enter changeListenerCallback, find closing set and nothing animating, and
    // delete a dialog that is already being destroyed.
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
}

bool SxNamingDialog::keyPressed(const juce::KeyPress& key)
{
    return clickButtonForKey(key, *this, cancelButton, okButton);
}

void SxNamingDialog::buttonClicked(juce::Button* button)
{
    // Nothing happens while the dialog slides, nor once a button was used.
    if (button == nullptr || closing || animator.isAnimating(this))
        return;
    closing = true;
    slideOut(*this, animator);
    juce::Component::unfocusAllComponents();
    clickedButton = button;
    // The button's name decides, so it must match the one passed to makeButtons; another button
    // counts as Cancel.
    confirmed = button->getName() == "savePresetDoneButton";
    animator.addChangeListener(this);
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
}

void SxNamingDialog::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The animator also reports the start of the slide-out: wait for its end.
    if (!closing || animator.isAnimating(this))
        return;
    animator.removeChangeListener(this);
    if (!confirmed)
    {
        delete this;
        return;
    }
    // The text is copied out first, because the editor goes with the panel's children; the member
    // pointers are cleared so that none is left pointing at a deleted child.
    auto* message = new SxNameDialogPassMessage(this, textEditor->getText());
    textEditor = nullptr;
    okButton = cancelButton = nullptr;
    clickedButton = nullptr;
    deletePanelChildren();
    message->post();
}

SxNameDialogPassMessage::SxNameDialogPassMessage(SxNamingDialog* dialog, juce::String text)
    : dialog(dialog), text(std::move(text))
{
}

void SxNameDialogPassMessage::messageCallback()
{
    if (dialog == nullptr)
        return;
    if (auto* host = SxToolkitHost::getInstance())
        host->focusDocumentView();
    if (auto* receiver = dialog->callback)
        receiver->nameEntered(text, dialog.getComponent());
    // If the callback has deleted the dialog itself, the SafePointer is null by now and the delete
    // does nothing.
    delete dialog.getComponent();
}

//==============================================================================
SxTextEditSimpleDialog::SxTextEditSimpleDialog(juce::String name, SxTextEditSimpleDialogCallback* callback,
                                               juce::String text, juce::Font font, bool multiLine)
    : callback(callback)
{
    setName(name);
    placeAboveTop(*this, mainComponent(), 200);
    setTitle("");
    buildPanel();
    makeCaption(*this, "Edit Text", 0.212f);

    textEditor = new juce::TextEditor("SxJorvTextItemTextEditor");
    textEditor->setSize(370, 86);
    addAndMakeVisible(textEditor);
    sxSetBounds(*textEditor, "parent.width / 2 - (370 / 2), 50, left+370, top+86");
    // The look goes on first: the text takes its colours from it.
    editorLook = std::make_unique<SxScrollerLookAndFeel>();
    textEditor->setLookAndFeel(editorLook.get());
    textEditor->setScrollBarThickness(10);
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour(105, 105, 105));
    textEditor->setMultiLine(multiLine, true);
    textEditor->setText(text, false);
    // Return goes into the text while the editor has the focus, so here it acts as Ok only when
    // the focus is elsewhere.
    textEditor->setReturnKeyStartsNewLine(true);
    textEditor->setTooltip("Type text here.");
    textEditor->setWantsKeyboardFocus(true);
    textEditor->setFont(font);
    // setFont covers only text added from now on; the text set above needs this call.
    textEditor->applyFontToAllText(font);
    textEditor->moveCaretToEnd();
    makeButtons(*this, this, "SxTextEditSimpleDialogDoneButton", "cancelSxTextEditSimpleDialogDoneButton",
                50 + 86 + 12, okButton, cancelButton);

    slideIn(*this, animator);
    if (isShowing())
        textEditor->grabKeyboardFocus();
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(this, true);
}

SxTextEditSimpleDialog::~SxTextEditSimpleDialog()
{
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
    // The editor uses the look until it is gone.
    textEditor = nullptr;
    // Done by hand because members are destroyed before the base class: an editor left to the base
    // would outlive editorLook.
    deletePanelChildren();
    editorLook.reset();
}

bool SxTextEditSimpleDialog::keyPressed(const juce::KeyPress& key)
{
    return clickButtonForKey(key, *this, cancelButton, okButton);
}

void SxTextEditSimpleDialog::buttonClicked(juce::Button* button)
{
    if (button == nullptr || closing || animator.isAnimating(this))
        return;
    closing = true;
    slideOut(*this, animator);
    animator.addChangeListener(this);
    if (callback != nullptr && button->getName() == "SxTextEditSimpleDialogDoneButton")
    {
        juce::Component::unfocusAllComponents();
        // The receiver gets a dialog that still has its children and is still modal; endModal and
        // the deletion wait for changeListenerCallback.
        callback->textEdited(textEditor->getText(), this);
    }
    else if (button == cancelButton)
        juce::Component::unfocusAllComponents();
}

void SxTextEditSimpleDialog::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (!closing || animator.isAnimating(this))
        return;
    animator.removeChangeListener(this);
    // The host has to let go of the dialog while it still exists; after the delete no member may
    // be touched.
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
    delete this;
}
