#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
