#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The first component named name among root's children and their children,
// depth first; null when there is none.
inline juce::Component* findDescendantNamed(juce::Component& root, const juce::String& name)
{
    for (juce::Component* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (juce::Component* found = findDescendantNamed(*child, name))
            return found;
    }
    return nullptr;
}
