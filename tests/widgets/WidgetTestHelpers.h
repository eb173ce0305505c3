#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"

// What a component paints, at its own size, without a window.
inline juce::Image paintedImage(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// A mouse event of the main mouse source at a position of the component.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, position, now, 1, false);
}

// The call-out boxes shown on a component (the main component) and not yet
// dismissed.
inline int openCallOuts(juce::Component& main)
{
    int count = 0;
    for (auto* child : main.getChildren())
        if (auto* box = dynamic_cast<SxCallOutBox*>(child); box != nullptr && !box->isDismissed())
            ++count;
    return count;
}

// A child that writes its name into a shared log when it is deleted.
class LoggingChild : public juce::Component
{
public:
    LoggingChild(const juce::String& name, juce::StringArray& log) : juce::Component(name), log(log) {}
    ~LoggingChild() override { log.add(getName()); }

private:
    juce::StringArray& log;
};

// Collects the names of the components it is told were dismissed.
class CountingCallback : public SxModelInputCallback
{
public:
    void componentDismissed(SxComponent* component) override { names.add(component->getName()); }
    juce::StringArray names;
};
