#pragma once

// The fixed settings of Alla Prima's page in the snapshot scenes (and of the
// styles built on it), so that the pages show the same values on every run;
// the three shared settings unlinked.
#include "layers/VelumbraEffect.h"

inline void settleVelumbraEffectForSnapshot(VelumbraEffect& effect)
{
    effect.opacity = 1.0f;
    effect.brushSize = 0.35f;
    effect.brushThickness = 0.8f;
    effect.spill = 0.4f;
    effect.seed = 37.0f;
    effect.brushStyle = 3;
    effect.canvasDepth = 0.45f;
    effect.saturation = 0.2f;
    effect.strokeColorShift = 0.1f;
    effect.bristleStyle = 1;
    effect.bristleStrength = 0.6f;
    effect.bristleDepth = 0.5f;
    effect.overlayStrength = 0.3f;
    VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
        VelumbraEffect::artisticFinishLinked = false;
}
