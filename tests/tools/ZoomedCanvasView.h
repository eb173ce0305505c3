#pragma once

// What the tools' fake document view and the tool snapshots' view share: a
// component showing an image of a given size at a zoom, shifted by an offset
// (view pixels), with the tool router that keeps the current tool.
#include <juce_gui_basics/juce_gui_basics.h>

#include "tools/SxCanvasView.h"
#include "tools/SxToolRouting.h"

class ZoomedCanvasView : public juce::Component, public SxCanvasView
{
public:
    using juce::Component::Component;

    float getZoom() const override { return zoom; }
    SxStrokePoint imageToViewPoint(const SxStrokePoint& p) const override
    {
        auto v = p;
        v.x = p.x * zoom + offset.x;
        v.y = p.y * zoom + offset.y;
        return v;
    }
    SxStrokePoint viewToImagePoint(const SxStrokePoint& p) const override
    {
        auto i = p;
        i.x = (p.x - offset.x) / zoom;
        i.y = (p.y - offset.y) / zoom;
        return i;
    }
    SxFloatRect getImageBounds() const override { return SxFloatRect::ofImage(imageWidth, imageHeight); }
    int getViewWidth() const override { return getWidth(); }
    int getViewHeight() const override { return getHeight(); }
    int getImageWidth() const override { return imageWidth; }
    int getImageHeight() const override { return imageHeight; }
    SxTool* getCurrentTool() const override { return router.currentTool.getComponent(); }
    void setCurrentTool(SxTool* tool) override { router.currentTool = tool; }

    SxCanvasToolRouter router{*this};
    float zoom = 1.0f;
    juce::Point<float> offset;
    int imageWidth = 0;
    int imageHeight = 0;
};
