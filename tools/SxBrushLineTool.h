#pragma once

#include "foundation/SxPointList.h"
#include "tools/SxBrushTool.h"

class SxBrushLineToolCallback;

// The brush the painting effects give the user: it stamps nothing itself but
// turns the pointer's path into evenly spaced image points with the pen's
// pressure, orientation and tilt, hands each new point to its client as a dab
// to draw, and hands over the whole list when the stroke ends. Settings,
// brush and cursor are SxBrushTool's.
class SxBrushLineTool : public SxBrushTool
{
public:
    SxBrushLineTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                    const juce::Image& onImage, bool eraseMode);

    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void beginStrokeAt(int viewX, int viewY) override;
    void continueStrokeTo(int viewX, int viewY) override;
    void endStrokeAt(int viewX, int viewY) override;

    // Set by the owning effect; not owned.
    SxBrushLineToolCallback* client = nullptr;
    // The points of the current stroke, image pixels.
    SxStrokePointList stroke;

private:
    // The event's position in image pixels, pressure 1 and no other pen data.
    SxStrokePoint imagePointOf(float viewX, float viewY) const;
    SxFloatRect pointRect(const SxStrokePoint& p) const;
    float spacing() const;
    bool rerenders() const;
    void render(const SxFloatRect& rect) const;
    void stamp(const SxStrokePoint& point, const SxStrokePoint& previous);
    // Hands over the points a full spacing apart from the anchor towards q
    // (pen fields from pen); with a spacing of 0, q itself. Grows segment.
    void advanceTo(const SxStrokePoint& q, const SxStrokePoint& pen, SxFloatRect& segment);
};
