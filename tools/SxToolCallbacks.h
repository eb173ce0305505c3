#pragma once

#include <vector>

#include "foundation/SxDetailEllipse.h"
#include "foundation/SxPointList.h"

namespace juce
{
class Graphics;
}

class SxCanvasView;
class SxBrush;
class SxImageAlphaByte;
class SxTool;

// The client interfaces through which the canvas tools report to the layer
// that owns them. The layers implement them; the tools call them. Owners
// never delete through them.

// Client of a brush tool.
class SxBrushToolCallback
{
public:
    // Never called by a tool.
    virtual void hook() {}
    // The mask the dabs go into.
    virtual SxImageAlphaByte* getMaskImage() { return nullptr; }
    // Maps an image point into mask coordinates: an unchanged copy by default.
    virtual SxStrokePoint mapPoint(const SxStrokePoint& point) { return point; }
    // The distance between interpolated dabs: an eighth of the dab width.
    virtual float getDabSpacing(float dabWidth) { return dabWidth * 0.125f; }
    // The release of a one-pointer stroke.
    virtual void strokeFinished(SxTool* tool) {}

protected:
    ~SxBrushToolCallback() = default;
};

// Client of a brush-line tool: the brush tool's client plus the dabs and the
// finished stroke.
class SxBrushLineToolCallback : public SxBrushToolCallback
{
public:
    // The brush-line tool spaces its dabs a fifth of the dab width apart.
    float getDabSpacing(float dabWidth) override { return dabWidth / 5.0f; }
    // One dab at point (image pixels, with the pen fields of its event).
    virtual void stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                          bool eraseMode)
    {
    }
    // Extra drawing over the image while the tool is current.
    virtual void paintOverlay(SxTool* tool, juce::Graphics& g, SxCanvasView* view,
                              const SxFloatRect& imageArea)
    {
    }
    // The finished stroke.
    virtual void strokeCommitted(SxTool* tool, const SxStrokePointList& points) {}
    // Whether the tool itself asks for the area of each new dab to be rendered.
    virtual bool shouldRerenderDirtyArea() { return true; }

protected:
    ~SxBrushLineToolCallback() = default;
};

// Client of the detail-ellipse tool, which edits the client's list in place.
class SxEllipseToolCallback
{
public:
    virtual void ellipsesChanged() {}
    virtual std::vector<SxDetailEllipse>& getEllipses() = 0;

protected:
    ~SxEllipseToolCallback() = default;
};
