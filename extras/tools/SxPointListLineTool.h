#pragma once

#include <vector>

#include "tools/SxTool.h"

// The client of the line tool.
class SxPointListLineToolCallback
{
public:
    virtual ~SxPointListLineToolCallback() = default;
    // A release without movement since the press, at the release point.
    virtual void pointClicked(const SxStrokePoint& imagePoint, bool clientFlag) = 0;
    // Any other release: the line resampled to points about 10 image pixels
    // apart, from the press point to the release point.
    virtual void lineDrawn(const std::vector<SxStrokePoint>& points, bool clientFlag) = 0;
};

// Records a freehand line as image points one pixel apart and hands it to
// the client at the release (a click as a single point). While drawing it
// shows the line, white with a grey rim and rings at both ends, or with
// liveRender renders each touched region at once instead. Two fingers pinch;
// a line during which a pinch began is dropped.
class SxPointListLineTool : public SxTool
{
public:
    SxPointListLineTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                        const juce::Image& onImage, bool clientFlag);

    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;

    bool isDrawing() const noexcept { return drawing; }
    const std::vector<SxStrokePoint>& getPoints() const noexcept { return points; }
    const SxFloatRect& getStrokeBounds() const noexcept { return strokeBounds; }

    // Set by the owner before the tool is used; not owned.
    SxPointListLineToolCallback* client = nullptr;
    bool liveRender = false;

private:
    SxStrokePoint imagePointOf(const juce::MouseEvent& e) const;
    void renderNow(const SxFloatRect& rect);

    const bool clientFlag;
    bool drawing = false;
    bool pinchActive = false;
    SxStrokePoint lastPoint;
    std::vector<SxStrokePoint> points;
    SxFloatRect strokeBounds;
    // The stroked outlines of the rim and the line so far, view pixels; each
    // paint strokes only the points added since the previous one.
    juce::Path outlinePath;
    juce::Path linePath;
    int nextPointIndex = 0;
};
