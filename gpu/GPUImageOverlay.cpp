/*
 * Supplies the overlay blend's shader texts; the inherited set-up does the rest.
 */
#include "gpu/GPUImageOverlay.h"

#include "generated/ShaderTexts.h"

void GPUImageOverlay::init()
{
    initWithShaders(compositeVertexText, overlayFragmentText);
}
