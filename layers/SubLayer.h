#pragma once

#include "layers/Layer.h"

// A layer kind that lives only inside another layer's sub-layer list (the
// registry's sub-layer prototypes). The layers panel shows each as a sub-row
// under its parent's row.
class SubLayer : public Layer
{
public:
    // The sub-layer's visibility or place changed through the layers panel;
    // nothing here.
    virtual void subLayerChanged() {}

protected:
    SubLayer() = default;
};
