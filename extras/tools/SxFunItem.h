#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxPlacement.h"
#include "widgets/SxToolkitCallbacks.h"

class SxCallOutBox;
class SxCanvasView;
class SxComponent;
class SxImageRgbaBytes;
class SxPanelComponent;
class SxPropertySet;

// The size an owner gives a new sticker: width and height in image pixels.
struct SxFunItemSize
{
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;
};

// Options of readFromState; the readers ignore them.
struct SxFunItemStateOptions
{
    juce::uint8 flags[3] = {0, 0, 0};
};

// A picture sticker placed over the painting: its placement (centre, size,
// rotation, selection), the picture, the buttons the sticker tools show on it,
// an editor panel shown in a call-out next to it, and its keyed state. The
// owner (a layer or add-on implementing SxFunStuffPlacementToolCallback)
// creates items, gives them picture, size and centre, draws and saves them.
//
// Editors are shown through SxToolkitHost::showModal and the call returns at
// once; the box's dismissal deletes it and then calls editorClosed.
class SxFunItem : public SxPlacement, public SxControlChangedCallback
{
public:
    SxFunItem();
    ~SxFunItem() override;

    // Copies the placement and every member; the copy shares no editor, gets
    // a clone of an owned picture, and builds its own editor.
    virtual void copyFrom(const SxFunItem& other);
    virtual SxFunItem* createInstance() const;
    virtual void loadState(const SxPropertySet& set);
    virtual void buildEditor();
    virtual juce::Point<int> getEditorSize() const;
    virtual void addEditorControls(SxComponent* content);
    // 150 x the view's image scale high, in the picture's proportions.
    virtual SxFunItemSize getDefaultSize();
    virtual void buttonClicked(juce::Button* button);
    virtual void showInlineEditor(const juce::MouseEvent& e);
    virtual void editorShownHook() {}
    // Shows the built editor in a call-out beside the item; returns at once.
    virtual void showEditor();
    virtual bool toggleLocked();
    virtual bool hasRoomForEditor();
    virtual void editorClosed() {}
    virtual void refreshControls();
    virtual void stateHook() {}
    virtual void readFromState(const SxPropertySet& set, const SxFunItemStateOptions& options);
    virtual void writeToState(SxPropertySet& set) const;
    virtual juce::String getTypeName() const;
    virtual SxImageRgbaBytes* getDisplayImage() const;

    static juce::String getStaticTypeName();

    // The dismissed call-out: deleted, then editorClosed.
    void controlChanged(juce::Component* control) override;
    bool isEditorShown() const { return callOut != nullptr; }
    SxCallOutBox* getCallOutBox() const { return callOut; }
    SxPanelComponent* getEditorPanel() const { return editorPanel; }

    SxCanvasView* view = nullptr;
    juce::String imageFileName;
    SxImageRgbaBytes* image = nullptr;
    bool ownsImage = true;
    bool editorBuilt = false;
    bool editButton = false;
    bool lockButton = false;
    bool closeButton = true;
    bool cloneButton = false;
    bool resetButton = false;
    bool isCurrentlyLocked = false;
    bool panelHasTitleBar = true;
    bool isFreeFormAspect = false;
    std::vector<SxComponent*> refreshedControls;

protected:
    // The placement's bounds in view pixels (the call-out's target).
    juce::Rectangle<int> viewRectangle() const;
    // Shows the editor panel in a modal call-out over the document view.
    void showCallOut();
    void deleteCallOut();
    // Deletes the editor panel; the controls of keptControls are taken out
    // of it first (the item owns them itself).
    void deleteEditorPanel();

    std::vector<juce::Component*> keptControls;

    SxPanelComponent* editorPanel = nullptr;
    SxCallOutBox* callOut = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE(SxFunItem)
};
