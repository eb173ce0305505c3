#pragma once

#include <juce_graphics/juce_graphics.h>

// A built-in interface image by name ("Button_Cyan_Left", "butn_tool"),
// decoded through the framework's memory image cache, which keeps one
// decoded copy per image, so widgets may ask on every paint. A missing name
// gives the null image, which draws nothing. Interface images are shown at
// half their pixel size.
juce::Image sxInterfaceImage(const juce::String& name);
