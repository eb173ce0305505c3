#pragma once

#include "tools/SxCanvasView.h"

// The image point under a whole view pixel, with the pen fields a mouse
// gives (pressure 1, no orientation or tilt): what the extra tools report.
inline SxStrokePoint canvasImagePointAt(const SxCanvasView& view, juce::Point<int> viewPixel)
{
    return view.viewToImagePoint(SxStrokePoint((float)viewPixel.x, (float)viewPixel.y, 1.0f, 0.0f, 0.0f, 0.0f));
}
