/*
 * Shows a document size as a clickable text row and lets the user type a new one in a call-out.
 * Setting the size rebuilds the row; a click on the text asks the client, refills the pop-over
 * content and shows a new box around it. Apply reads the fields, dismisses the box and reports the
 * numbers, but does not store them: the row changes only when setDocumentSize is called. A
 * dismissed box is deleted later from the message loop, while the content it showed is kept for
 * the next opening.
 */
#include "extras/tools/DocumentSizeAddon.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::Colour textColour(250, 250, 250);

// The parent component is the only holder of the separator, which is freed when buildRow deletes
// the container's children.
SxImageComponent* addSeparator(juce::Component& row, const juce::String& bounds)
{
    auto* separator = new SxImageComponent();
    separator->setImage(sxInterfaceImage("icon_vert_divider"), juce::RectanglePlacement::stretchToFit);
    row.addAndMakeVisible(separator);
    sxSetBounds(*separator, bounds);
    return separator;
}

SxLabel* addCaption(juce::Component& parent, const juce::String& text, const juce::String& bounds)
{
    auto* label = new SxLabel({}, {});
    label->setText(text, juce::dontSendNotification);
    label->setColour(juce::Label::textColourId, textColour);
    label->setFont(juce::Font(12.0f));
    label->setJustificationType(juce::Justification::centredLeft);
    parent.addAndMakeVisible(label);
    sxSetBounds(*label, bounds);
    return label;
}

juce::TextEditor* addSizeEditor(juce::Component& parent, const juce::String& name, const juce::String& bounds,
                                float value)
{
    auto* editor = new juce::TextEditor(name);
    editor->setMultiLine(false, true);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setSelectAllWhenFocused(true);
    editor->applyFontToAllText(juce::Font(12.0f));
    // Each editor owns its filter: four characters of digits and signs.
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(4, "0123456789+-"), true);
    parent.addAndMakeVisible(editor);
    sxSetBounds(*editor, bounds);
    editor->setText(DocumentSizeAddon::numberText(value), juce::sendNotification);
    return editor;
}
} // namespace

DocumentSizeAddon::DocumentSizeAddon(DocumentSizeAddonCallback* c) : client(c) {}

// The pending update goes first so that it cannot run on a half-destroyed object. The box is
// closed while its content still exists, and the label is still alive here because the container
// is destroyed only after this body.
DocumentSizeAddon::~DocumentSizeAddon()
{
    cancelPendingUpdate();
    deleteCallOutBox();
    if (sizeLabel != nullptr)
        sizeLabel->removeMouseListener(this);
}

juce::String DocumentSizeAddon::numberText(float value)
{
    // The finite test and the 1.0e9 bound keep the cast to int64 in range. 1920.0 gives "1920",
    // while 12.5 and values that are not finite take the general conversion below.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1.0e9f)
        return juce::String((juce::int64)value);
    return juce::String(value);
}

void DocumentSizeAddon::buildRow(juce::Component* parent)
{
    // Also covers setDocumentSize before the first buildRow or after the parent was deleted, when
    // the safe pointer yields null. The size is then stored and no row is built.
    if (parent == nullptr)
        return;
    rowParent = parent;
    if (container != nullptr)
    {
        // The label is about to be deleted with the other children, so the listener is taken off
        // while the pointer is still valid.
        if (sizeLabel != nullptr)
            sizeLabel->removeMouseListener(this);
        sxDeleteChildrenLastFirst(*container);
    }
    else
    {
        container = std::make_unique<SxComponent>("DocumentSizeAddonContainer");
        parent->addAndMakeVisible(container.get());
        container->setBounds("parent.width - 200, 0, left + 200, top + parent.height");
    }
    sizeLabel = nullptr;

    addSeparator(*container, "0, 4, left + 2, top + 23");

    sizeLabel = new SxLabel({}, {});
    sizeLabel->setText("Doc Size: " + numberText(documentSize.x) + " x " + numberText(documentSize.y),
                       juce::dontSendNotification);
    sxSetBounds(*sizeLabel, "5, 3, left + 150, top + 22");
    sizeLabel->setColour(juce::Label::textColourId, textColour);
    container->addAndMakeVisible(sizeLabel);
    sizeLabel->setFont(juce::Font(15.0f));
    sizeLabel->setJustificationType(juce::Justification::centredLeft);
    // Passing true also delivers clicks from components nested in the label, which is why mouseUp
    // tests isParentOf as well.
    sizeLabel->addMouseListener(this, true);

    // Measured after the font is set, since the text width depends on it.
    const int w = sizeLabel->getTextWidth();
    addSeparator(*container, juce::String(w + 12) + ", 4, left + 2, top + 23");

    // With a text width of 150 the second separator starts at 162 and c is 150 + 5 + 14 = 169. The
    // container then starts 189 pixels before the parent's right edge and ends 20 before it.
    const int c = w + sizeLabel->getX() + 14;
    container->setBounds("parent.width - " + juce::String(c) + " - 20, 0, left + " + juce::String(c) +
                         ", top + parent.height");
}

void DocumentSizeAddon::setDocumentSize(const SxStrokePoint& size)
{
    documentSize = size;
    buildRow(rowParent.getComponent());
}

void DocumentSizeAddon::mouseUp(const juce::MouseEvent& event)
{
    auto* source = event.eventComponent;
    if (sizeLabel != nullptr && source != nullptr && (source == sizeLabel || sizeLabel->isParentOf(source)))
        openSizeEditor();
}

void DocumentSizeAddon::buildPopover()
{
    // Deletes the old editors too, so widthEditor and heightEditor dangle until they are assigned
    // again below.
    if (popoverContent != nullptr)
        sxDeleteChildrenLastFirst(*popoverContent);
    else
    {
        popoverContent = std::make_unique<SxComponent>("DocumentSizeAddonPopOverComp");
        popoverContent->setBounds("0, 0, left + 230, top + 80");
    }
    auto& content = *popoverContent;
    addCaption(content, "Width : ", "5, 5, left + 150, top + 22");
    addCaption(content, "Height : ", "115, 5, left + 150, top + 22");
    widthEditor = addSizeEditor(content, "DocumentSizeAddonWidthTextEditor", "55, 5, left + 50, top + 23",
                                documentSize.x);
    heightEditor = addSizeEditor(content, "DocumentSizeAddonHeightTextEditor", "168, 5, left + 50, top + 23",
                                 documentSize.y);

    auto* apply = new SxThreeImageButton("applyButton", "Apply", false);
    content.addAndMakeVisible(apply);
    sxSetBounds(*apply, "parent.width - 102, parent.height - 23 - 10, left + 92, top + 23");
    apply->addListener(this);
}

void DocumentSizeAddon::openSizeEditor()
{
    // Without a client there is nobody to receive a size, so the editor does not open.
    if (client == nullptr || !client->shouldShowSizeEditor(this))
        return;
    // A box still open (or dismissed but not yet deleted) goes first: its
    // content is about to be refilled.
    deleteCallOutBox();
    buildPopover();

    auto* host = SxToolkitHost::getInstance();
    auto* window = host != nullptr ? host->getMainWindow() : nullptr;
    if (window == nullptr)
        return;
    // The row's area is converted to the main window's coordinates, because the box is placed in
    // that window.
    const auto target = window->getLocalArea(container.get(), container->getLocalBounds());
    callOutBox = std::make_unique<SxCallOutBox>(popoverContent.get(), target, window, false);
    // Set before the box is shown, so that its dismissal reaches controlChanged.
    callOutBox->owner = this;
    host->showModal(callOutBox.get(), false);
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (widthEditor->isShowing())
        widthEditor->grabKeyboardFocus();
}

void DocumentSizeAddon::buttonClicked(juce::Button* button)
{
    if (button == nullptr || button->getName() != "applyButton" || widthEditor == nullptr || heightEditor == nullptr)
        return;
    // Text without a leading number reads as 0, so an empty field reports 0; "-5" reports -5.
    const SxStrokePoint size{(float)widthEditor->getText().getIntValue(), (float)heightEditor->getText().getIntValue(),
                             1.0f, 0.0f, 0.0f, 0.0f};
    if (callOutBox != nullptr && !callOutBox->isDismissed())
        callOutBox->dismiss();
    // Called last, from local values, so the client may call setDocumentSize and rebuild the row
    // from inside this call.
    if (client != nullptr)
        client->documentSizeChosen(this, size);
}

void DocumentSizeAddon::controlChanged(juce::Component* control)
{
    // The box is inside its own dismiss(): it is deleted from the message loop.
    if (control != nullptr && control == callOutBox.get())
        triggerAsyncUpdate();
}

void DocumentSizeAddon::handleAsyncUpdate()
{
    // A new editor may have been opened between the trigger and this call. The test leaves such a
    // box alone, as it has not been dismissed.
    if (callOutBox != nullptr && callOutBox->isDismissed())
        deleteCallOutBox();
}

void DocumentSizeAddon::deleteCallOutBox()
{
    if (callOutBox == nullptr)
        return;
    if (!callOutBox->isDismissed())
    {
        // With the owner cleared first, this dismissal does not come back through controlChanged
        // and no second deletion is scheduled.
        callOutBox->owner = nullptr;
        callOutBox->dismiss();
    }
    callOutBox.reset();
}
