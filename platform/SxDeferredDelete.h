#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// Deletes a component on the message thread once the event or callback that
// is running has returned: for a box, panel or dialog closed from one of its
// own handlers. Whoever goes first is safe: when something else (a parent
// deleting its children) deletes the component before then, nothing more
// happens. Without a message manager the component is deleted at once; a
// message manager that shuts down first deletes it with its pending messages.
void sxDeleteWhenIdle(std::unique_ptr<juce::Component> component);

// The same for a component that owns itself.
inline void sxDeleteWhenIdle(juce::Component* component)
{
    sxDeleteWhenIdle(std::unique_ptr<juce::Component>(component));
}
