#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Listener of the custom image row (SxCustomImageComponent): a button that
// opens an image file or takes a dropped one. Listeners are called in the
// order they were registered.
class SxCustomImageComponentCallback
{
public:
    // Asked before a chosen file is loaded: whether the listener wants the
    // decoded picture (when not, it is told the file with a null image).
    virtual bool wantsImage() { return true; }
    // A picture was chosen (image and file), a file was chosen for a listener
    // that wants no picture (null image), or the picture was removed (null
    // image, empty file). The image belongs to the row and is deleted right
    // after the call: a listener copies what it keeps.
    virtual void imageChosen(SxImageRgbaBytes* image, juce::File file) {}
    virtual void imageChooserCancelled() {}
    // The row's close button was clicked.
    virtual void imageRemoved() {}

protected:
    ~SxCustomImageComponentCallback() = default;
};
