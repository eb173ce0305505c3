#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "widgets/SxToolkitCallbacks.h"

class DocumentSizeAddon;
class SxCallOutBox;
class SxComponent;
class SxLabel;

// What the owner of a document-size row hears.
class DocumentSizeAddonCallback
{
public:
    virtual ~DocumentSizeAddonCallback() = default;

    // For owners that place several rows; the add-on itself never calls it.
    virtual void documentSizeAddonPlaced(DocumentSizeAddon* source) { juce::ignoreUnused(source); }
    // The size chosen in the editor: x = width, y = height, pressure 1, the
    // rest 0. The values come as typed (digits, '+' and '-', at most four
    // characters); the client checks them.
    virtual void documentSizeChosen(DocumentSizeAddon* source, const SxStrokePoint& size) = 0;
    // Whether a click on the size text may open the size editor.
    virtual bool shouldShowSizeEditor(DocumentSizeAddon* source) = 0;
};

// A right-aligned status row for a panel: "Doc Size: <width> x <height>"
// between two thin separators, ending 20 pixels from its parent's right edge.
// A click on the text opens a call-out with a width and a height field and an
// "Apply" button; Apply closes the call-out, then hands the size to the client.
//
// The editor is shown modal through the toolkit host and the click returns at
// once (no nested modal loop). Every opening makes a new call-out box, deleted
// soon after it is dismissed; the pop-over content is made once and refilled.
// The panel that owns the add-on places the row; the add-on owns the row's
// container and the pop-over. Message thread only.
class DocumentSizeAddon : public juce::MouseListener,
                          public juce::Button::Listener,
                          private SxControlChangedCallback,
                          private juce::AsyncUpdater
{
public:
    explicit DocumentSizeAddon(DocumentSizeAddonCallback* client);
    ~DocumentSizeAddon() override;

    // (Re)builds the row in parent: the container is made once, its children
    // every time.
    void buildRow(juce::Component* parent);
    // Stores the size and rebuilds the row in the last parent.
    void setDocumentSize(const SxStrokePoint& size);
    const SxStrokePoint& getDocumentSize() const noexcept { return documentSize; }

    // A click on the size text opens the editor when the client allows it.
    void mouseUp(const juce::MouseEvent& event) override;
    // "applyButton": closes the editor, then reports the typed size.
    void buttonClicked(juce::Button* button) override;

    // The parts, for the owner's layout and for tests; null before they exist.
    SxComponent* getContainer() const noexcept { return container.get(); }
    SxLabel* getSizeLabel() const noexcept { return sizeLabel; }
    SxComponent* getPopoverContent() const noexcept { return popoverContent.get(); }
    juce::TextEditor* getWidthEditor() const noexcept { return widthEditor; }
    juce::TextEditor* getHeightEditor() const noexcept { return heightEditor; }
    // The open editor's box; null once it has been dismissed and deleted.
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox.get(); }

    // A size value as the row shows it: whole numbers without decimals.
    static juce::String numberText(float value);

private:
    void openSizeEditor();
    void buildPopover();
    // The box tells its owner once it is dismissed.
    void controlChanged(juce::Component* control) override;
    void handleAsyncUpdate() override;
    void deleteCallOutBox();

    DocumentSizeAddonCallback* client = nullptr;
    SxStrokePoint documentSize{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    juce::Component::SafePointer<juce::Component> rowParent;
    std::unique_ptr<SxComponent> container;
    SxLabel* sizeLabel = nullptr;
    std::unique_ptr<SxComponent> popoverContent;
    juce::TextEditor* widthEditor = nullptr;
    juce::TextEditor* heightEditor = nullptr;
    // After popoverContent: deleted first, it hands the content back.
    std::unique_ptr<SxCallOutBox> callOutBox;
};
