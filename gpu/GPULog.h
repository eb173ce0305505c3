#pragma once

#include <juce_core/juce_core.h>

// One line in the log for a GPU failure (a context that cannot be made, a
// shader that does not compile, an incomplete framebuffer, a GL error).
void logGpuFailure(const juce::String& message);

// The GL errors raised since the last check, as text ("" when none); clears them.
juce::String takeGlErrors();
