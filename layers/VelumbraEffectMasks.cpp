// Alla Prima: the detail ellipses (the brush mask is BrushMaskLayer's).
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/SharedStrokeMask.h"
#include "layers/VelumbraEffect.h"

//==== Detail ellipses ===================================================================

void VelumbraEffect::deselectAllEllipses()
{
    for (auto& e : detailEllipses)
        e.selected = false;
}

void VelumbraEffect::ellipsesChanged()
{
    refreshControls();
    notifyLayerCallback();
}

SxDetailEllipse VelumbraEffect::makeDefaultEllipse()
{
    SxStrokePoint size = getWorkingSize();
    if (size.x <= 0.0f && outputImage != nullptr)
        size = {(float) outputImage->getWidth(), (float) outputImage->getHeight()};
    const int w = (int) size.x;
    const int h = (int) size.y;

    SxDetailEllipse e;
    e.center = SxStrokePoint((float) (w / 2), (float) (h / 2), 1.0f, 0.0f, 0.0f, 0.0f);
    e.radii = SxStrokePoint((float) (w / 5), (float) (h / 5), 1.0f, 0.0f, 0.0f, 0.0f);
    e.orientation = systemRandomFloat() * 0.2 - 0.1;
    e.feather = 0.4;
    e.selected = true;
    e.updateTransform();
    return e;
}
