#pragma once

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

class SxCheckbox;
class SxLayoutController;
class SxScroller;
class SxThreeImageButton;
class SxGenericSlideLayoutComponent;

// The sliding panel of SxGenericSlideLayoutComponent: a dismiss request
// closes it through its owner (none once the owner has let it go). It
// deletes its children with itself, whoever deletes it.
class SxGenericSlideLayoutComponentModalContainer : public juce::Component, public SxDismissable
{
public:
    explicit SxGenericSlideLayoutComponentModalContainer(SxGenericSlideLayoutComponent* owner);
    ~SxGenericSlideLayoutComponentModalContainer() override;

    void dismiss() override;

    SxGenericSlideLayoutComponent* owner;
};

// A wide three-slice button in a column of controls that slides a content
// panel in from the right edge of the main component: a scrolling list of the
// owner's rows, a title, "Close" and "Check to Auto-Close". Choosing content
// closes the panel unless auto-close is off. While out, the panel is the main
// component's modal component; it reaches down to one pixel below the main
// component's "presetControlComponent".
//
// The owner fills layoutController, then calls buildSlidePanel. The panel is
// no child of this component, but is ended, removed and deleted with it; a
// panel deleted first by its parent is let go.
class SxGenericSlideLayoutComponent : public SxComponent,
                                      public juce::Button::Listener,
                                      public juce::MultiTimer,
                                      public juce::ChangeListener,
                                      public juce::AsyncUpdater,
                                      public SxControlChangedCallback
{
public:
    SxGenericSlideLayoutComponent(const juce::String& name, const juce::String& buttonText);
    ~SxGenericSlideLayoutComponent() override;

    // Builds the handle and the panel once; every call leaves the panel out
    // of the effect control panel.
    void buildSlidePanel();
    bool isOpen() const { return panelOpen; }
    // Opens a closed panel, closes an open one (after buildSlidePanel).
    void togglePanel();
    // Slides the panel out; ignored while it moves.
    void closePanel();

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override {}
    // Announces nothing in this class.
    void handleAsyncUpdate() override {}
    // The auto-close box stores its state ("shouldCloseImageList").
    void controlChanged(juce::Component* component) override;

    juce::String buttonText;
    juce::String titleText = "null";
    bool fillsView = false;
    SxLayoutController* layoutController = nullptr;
    SxScroller* scroller = nullptr;
    juce::Component* insideComponent = nullptr;
    juce::Component::SafePointer<SxGenericSlideLayoutComponentModalContainer> slidePanel;
    SxThreeImageButton* handleButton = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;
    bool panelOpen = false;
    juce::Point<int> savedViewPosition;
    EaseComponentAnimator animator;

private:
    void openPanel();
    void takePanelOffItsParent();
    bool listeningToAnimator = false;
};
