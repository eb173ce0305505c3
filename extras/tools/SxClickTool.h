#pragma once

#include "tools/SxTool.h"

class SxClickTool;

// The client of the click tool.
class SxClickToolCallback
{
public:
    virtual ~SxClickToolCallback() = default;
    // At the release of a click: the image point under the pointer (also
    // outside the image) and whether Shift was held.
    virtual void toolClicked(SxClickTool* tool, const SxStrokePoint& imagePoint, bool shiftHeld) = 0;
};

// Reports every click on the canvas as an image point. Draws nothing and
// keeps the cursor; two fingers still pinch, and the finger lifts that end a
// pinch are not clicks.
class SxClickTool : public SxTool
{
public:
    SxClickTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                const juce::Image& onImage, SxClickToolCallback* callback);

    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;

private:
    SxClickToolCallback* callback;
    // A pinch ended since the last press: the remaining finger's release is
    // not a click.
    bool gestureSeen = false;
};
