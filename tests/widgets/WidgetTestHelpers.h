#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
