#pragma once

#include <memory>
#include <vector>

#include "widgets/SxComponent.h"

class SxImageButton;
class SxTool;

// One entry of the tool bar with option area: a tool, the three pictures of
// its button (copied from the tool when the entry is made) and the tool's
// option controls. The entry owns its option component and deletes it with
// itself; the tool is not owned.
class SxToolLayoutComponent
{
public:
    SxToolLayoutComponent(const juce::String& name, juce::Component* optionComponent, SxTool* tool);
    virtual ~SxToolLayoutComponent();

    SxToolLayoutComponent(const SxToolLayoutComponent&) = delete;
    SxToolLayoutComponent& operator=(const SxToolLayoutComponent&) = delete;

    juce::String name;
    juce::Image normalImage, overImage, onImage;
    juce::Component* optionComponent = nullptr;
    SxTool* tool = nullptr;
    bool selected = false;
};

// A horizontal tool strip for a panel: one image button per tool, a thin
// engraved divider and, right of it, the option controls of the chosen tool,
// the whole centred in the controller. A click on a button makes its tool the
// canvas's current tool (through SxToolHost) and shows its options; a click
// on the chosen button switches its tool off or on again.
//
// The client adds every tool, then calls buildLayout once the controller has
// its height. The controller owns its entries and, through them, their option
// components: a rebuild takes the shown option component out of the old strip
// before deleting it.
class SxToolLayoutController : public SxComponent, public juce::Button::Listener
{
public:
    SxToolLayoutController();
    ~SxToolLayoutController() override;

    // Takes ownership of the entry and appends it.
    virtual void addEntry(SxToolLayoutComponent* entry);
    // Makes an entry of the tool's pictures and the option component (owned
    // from now on) and appends it.
    virtual void addTool(const juce::String& name, juce::Component* optionComponent, SxTool* tool);
    // The chosen tool's button: an active tool is switched off and its
    // options hidden, an inactive one made current and its options shown.
    virtual void toggleCurrentTool();
    // Marks the entry chosen; once the strip exists, also shows its options,
    // makes its tool current and shows its button as chosen.
    virtual void selectEntry(SxToolLayoutComponent* entry);
    // Builds the strip again; without entries it does nothing.
    virtual void buildLayout();

    void buttonClicked(juce::Button* button) override;

    std::vector<SxToolLayoutComponent*> entries;
    std::vector<SxImageButton*> buttons;
    SxToolLayoutComponent* currentEntry = nullptr;
    // "insideComponent": the strip; child of the controller.
    SxComponent* insideComponent = nullptr;
    // "currentToolComponent": the option area; child of insideComponent.
    SxComponent* currentToolComponent = nullptr;

private:
    // The button of the entry's last position in entries (the first button
    // when the entry is not there); null before the strip exists.
    SxImageButton* buttonOf(const SxToolLayoutComponent* entry) const;
    void showButtonChosen(SxToolLayoutComponent* entry, bool chosen);
    // Takes the shown option component out of the option area and deletes
    // the strip with its buttons.
    void clearStrip();
};
