#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Listener of the toolkit's custom-picture chooser (a button that opens an
// image file or takes a dropped one), asked in this order of operations.
class SxCustomImageComponentCallback
{
public:
    // Whether the listener wants the decoded picture.
    virtual bool wantsDecodedImage() { return true; }
    // A picture was chosen: the decoded image (deleted by the chooser after
    // the call) and its path.
    virtual void customImageChosen(SxImageRgbaBytes* image, const juce::String& path) {}
    virtual void customImageCancelled() {}
    // The chooser's close button.
    virtual void customImageCleared() {}

protected:
    ~SxCustomImageComponentCallback() = default;
};
