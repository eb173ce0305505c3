#pragma once

#include "foundation/SxGeometry.h"

class SxTool;
class SxImageRgbaBytes;

// The product's limits: 10 effect layers, a working size of 1750 x 1750.
inline constexpr int defaultMaxLayerCount = 10;
inline constexpr SxFloatRect defaultMaxWorkingSize{0.0f, 0.0f, 1750.0f, 1750.0f};

// How a layer reaches the main component. Every operation has a harmless
// default, so a stack also works with no application around it.
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;

    // The image the document is edited at (preview size).
    virtual SxImageRgbaBytes* getWorkingImage() { return nullptr; }
    // The photo as opened, at full size.
    virtual SxImageRgbaBytes* getSourceImage() { return nullptr; }
    // The box the document's working image is fitted into, (0, 0, width, height).
    virtual SxFloatRect getMaxWorkingSize() const { return defaultMaxWorkingSize; }
    virtual void repaintDocument() {}
    // Records an undo snapshot of the current state.
    virtual void layerChanged() {}
    // Makes a tool the document's active tool, or none.
    virtual void setActiveTool(SxTool* tool) {}
};
