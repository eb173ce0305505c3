#pragma once

#include "image/SxBrush.h"

// The pencil's brush: a round dab whose rim fades with a fourth-power
// fall-off, so its core is harder and its rim thinner than the base brush's
// smoothstep. With a shape image the base brush's smoothstep fall-off weighs
// the shape. The size may be fractional; the dab is
// max(trunc(size + 0.99), 1) pixels square, its centre at (w / 2, h / 2).
class SxPencilBrush : public SxBrush
{
public:
    SxPencilBrush(float size, float softness, float opacity);

    void buildDab() override;
};
