/*
 * Builds a tool bar entry from its tool's pictures, if it has a tool, and frees the entry's option
 * component with it.
 */
#include "extras/tools/SxToolLayoutController.h"

#include "tools/SxTool.h"

SxToolLayoutComponent::SxToolLayoutComponent(const juce::String& entryName, juce::Component* options, SxTool* entryTool)
    : name(entryName), optionComponent(options), tool(entryTool)
{
    // An entry without a tool keeps its three pictures as empty images.
    if (tool != nullptr)
    {
        normalImage = tool->images[0];
        overImage = tool->images[1];
        onImage = tool->images[2];
    }
}

SxToolLayoutComponent::~SxToolLayoutComponent()
{
    delete optionComponent;
}
