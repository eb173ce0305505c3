// Alla Prima: the detail ellipses (the brush mask is BrushMaskLayer's).
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/DetailEllipseParts.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/SharedStrokeMask.h"
#include "layers/VelumbraEffect.h"

//==== Detail ellipses ===================================================================

void VelumbraEffect::deselectAllEllipses()
{
    // Only the flags change here, with no control refresh and no callback.
    for (auto& e : detailEllipses)
        e.selected = false;
}

// Refreshes the controls first and then notifies the layer callback.
void VelumbraEffect::ellipsesChanged()
{
    refreshControls();
    notifyLayerCallback();
}

SxDetailEllipse VelumbraEffect::makeDefaultEllipse()
{
    SxStrokePoint size = getWorkingSize();
    // When the working size has no width yet, the output image's size stands in; with neither, the
    // size is passed on as it is.
    if (size.x <= 0.0f && outputImage != nullptr)
        size = {(float) outputImage->getWidth(), (float) outputImage->getHeight()};
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no arguments.
    return ::makeDefaultEllipse(size, false);
}
