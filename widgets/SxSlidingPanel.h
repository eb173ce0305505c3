#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EaseComponentAnimator;
class SxCheckbox;
class SxControlChangedCallback;

// What the panels that slide in from the right edge of the main component
// share (the image list's panel, the slide-in content panel): the auto-close
// setting, its check box and the two movements.

// The setting "shouldCloseImageList": true (also when missing) closes the
// panel after a choice.
bool sxShouldAutoClosePanel();
// Stores the setting and saves the settings store at once.
void sxStoreAutoClosePanel(bool autoClose);

// The "Check to Auto-Close" box under the panel's Close button, ticked from
// the setting; callback hears its clicks.
SxCheckbox* sxMakeAutoCloseCheckbox(juce::Component& parent, SxControlChangedCallback* callback);

// Slides the panel (positioner dropped) left by distance pixels in
// milliseconds, overshooting a little at the end.
void sxSlidePanelIn(EaseComponentAnimator& animator, juce::Component& panel, int distance, int milliseconds);
// Slides it right by distance pixels, drawing back a little first.
void sxSlidePanelOut(EaseComponentAnimator& animator, juce::Component& panel, int distance, int milliseconds);
