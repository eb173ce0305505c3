#pragma once

#include <vector>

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

// Where a component stands, as a user of the window could tell it: the names
// (or, for unnamed ones, the component IDs) from the top-level component down
// to it, and its bounds in the top-level component. "(none)" for no component.
// Two places compare equal when the components can't be told apart on screen.
inline juce::String describePlace(const juce::Component* component)
{
    if (component == nullptr)
        return "(none)";
    juce::String path;
    const juce::Component* top = component;
    for (const juce::Component* c = component; c != nullptr; c = c->getParentComponent())
    {
        const juce::String label = c->getName().isNotEmpty() ? c->getName()
                                   : c->getComponentID().isNotEmpty() ? "#" + c->getComponentID()
                                                                      : juce::String("?");
        path = path.isEmpty() ? label : label + "/" + path;
        top = c;
    }
    const juce::Component* parent = component->getParentComponent();
    const auto bounds =
        parent == nullptr ? component->getBounds() : top->getLocalArea(parent, component->getBounds());
    return path + " " + bounds.toString();
}

inline juce::StringArray describePlaces(const std::vector<juce::Component*>& components)
{
    juce::StringArray places;
    for (const juce::Component* component : components)
        places.add(describePlace(component));
    return places;
}
