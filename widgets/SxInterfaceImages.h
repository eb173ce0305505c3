#pragma once

#include <juce_graphics/juce_graphics.h>

// A built-in interface image by name ("Button_Cyan_Left", "butn_tool"),
// decoded through the framework's memory image cache, which keeps one
// decoded copy per image, so widgets may ask on every paint. A missing name
// gives the null image, which draws nothing. Interface images are shown at
// half their pixel size.
juce::Image sxInterfaceImage(const juce::String& name);

// The application icon (the named resource "icon_png", 1024 x 1024), decoded
// once through the same cache; the null image when the executable carries none.
juce::Image sxApplicationIcon();
