#pragma once

#include "foundation/SxGeometry.h"

// How the LayerManager reaches the main component.
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;

    // Render the whole stack for rect (null: the whole image) on the render
    // thread.
    virtual void renderRequested(bool showOverlay, const SxFloatRect* rect) {}
    // The same, unless the user's manual-redraw mode holds.
    virtual void renderRequestedUnlessManual(bool showOverlay, const SxFloatRect* rect) {}
    // The scale of the next render (LayerRenderParams::scale).
    virtual float getPreviewScale() { return 1.0f; }
    virtual void layerSelectionChanged() {}
};
