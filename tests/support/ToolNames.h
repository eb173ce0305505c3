#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "tools/SxTool.h"

// A tool as the user tells it apart: by its name; "none" for no tool.
inline juce::String nameOf(const SxTool* tool)
{
    return tool != nullptr ? tool->getName() : juce::String("none");
}

inline juce::StringArray namesOf(const std::vector<SxTool*>& tools)
{
    juce::StringArray names;
    for (const SxTool* tool : tools)
        names.add(nameOf(tool));
    return names;
}
