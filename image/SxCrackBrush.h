#pragma once

#include "image/SxBrush.h"

// The brush the aged-paint cracks are stamped with: an SxBrush whose dab falls
// off quadratically from its core, ((R - d) / (R - inner))^2, rather than
// along a smoothstep, so a thin groove keeps a sharp bottom. A size below one
// pixel gives a single pixel of 0: nothing is stamped.
class SxCrackBrush : public SxBrush
{
public:
    SxCrackBrush(int size, float softness, float opacity) : SxBrush(size, softness, opacity) {}

    void buildDab() override;
};
