#pragma once

class SxTool;
class SxImageRgbaBytes;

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
    virtual void repaintDocument() {}
    // Records an undo snapshot of the current state.
    virtual void layerChanged() {}
    // Makes a tool the document's active tool, or none.
    virtual void setActiveTool(SxTool* tool) {}
};
