#pragma once

// Small pieces the effects' control pages are built from.
#include <juce_gui_basics/juce_gui_basics.h>

class SxLabelSlider;

// A slider row with its caption above, bound to a float of the effect, with
// its tooltip, reporting to listener.
SxLabelSlider* makeEffectSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                float* bound, const juce::String& tooltip, juce::Slider::Listener* listener);
