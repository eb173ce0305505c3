#pragma once

#include "widgets/SxComponent.h"

// The framed dark panel: a 27-pixel title bar with a centred title, a tiled
// body with an inset dark well, and a 27-pixel bottom bar, all drawn from
// built-in image slices. It only paints its frame; owners add their own
// controls to it after buildPanel(), and they paint above the frame.
//
// Calling order: construct; name it; add it to its parent and position it;
// setTitle; buildPanel(); add the owner's controls.
class SxPanelComponent : public SxComponent
{
public:
    // shortBody: the well stops 10 pixels higher, leaving a strip above the
    // bottom bar for the owner's controls.
    explicit SxPanelComponent(bool shortBody);
    ~SxPanelComponent() override;

    // Builds the frame pieces; once per panel.
    virtual void buildPanel();
    // Adds the title-bar strip to parent and the title label to the panel.
    virtual void buildTitleBar(juce::Component* parent);

    // Stores the title; after buildPanel also shows it.
    void setTitle(const juce::String& newTitle);
    // Deletes every child: the frame pieces in their container, the title
    // and whatever the owner added. The destructor does the same; owners
    // that empty a panel before it goes call this rather than deleting the
    // children themselves.
    void deletePanelChildren();
    const juce::String& getTitle() const { return title; }

    bool shortBody;
    juce::String title;
    juce::Label* titleLabel = nullptr;

private:
    // A plain component holding the frame pieces; the panel deletes them.
    juce::Component::SafePointer<juce::Component> mainContainer;
};

// The panel behind the dialogs that slide down from the top of the main window.
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent() : SxPanelComponent(false) {}
    ~SxDialogPanelComponent() override = default;

    // Adds a 27-pixel strip of the centre inset over the top of the panel.
    virtual void addTitleStrip();
};
