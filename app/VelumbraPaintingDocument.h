#pragma once

#include "app/PaintingDocument.h"

// The product's document: photos are worked on at up to 1751 pixels on the
// longer side, averaged down; a new photo first gets its brush-direction
// field, and its stack starts with the canvas layer and Alla Prima.
class VelumbraPaintingDocument : public PaintingDocument
{
  public:
    VelumbraPaintingDocument() = default;

    // (0, 0, 1750, 1750).
    SxFloatRect getMaxWorkingSize() const override;
    bool usesAreaAverageScaling() const override { return true; }
    // Registers CanvasEffect, CanvasEffectV2 and VelumbraEffect with the
    // layer registry (once per process: classes already there are not added
    // again) and VelumbraEffect, the group's effect 0, with this document.
    void registerEffects() override;
    // Computes the brush-direction field of the source image, then sets up
    // the working image and the stack.
    void setUpNewImage(bool resetFlag) override;
    // A CanvasEffectV2 layer, then the group's first effect (Alla Prima), both
    // with randomised settings; every layer dirty; a render requested.
    void addDefaultLayer() override;

    // The field of the photo's diffusion tensors that the painting effects
    // orient their dabs by, computed again: what opening a project needs.
    void prepareOriginalImage();
};
