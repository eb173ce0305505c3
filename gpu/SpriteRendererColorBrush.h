#pragma once

#include "gpu/SpriteRendererVBOTextured.h"

// Draws brush images in their own colours, tinted toward each dab's colour by
// the sepia strength (0: the brush's colours, 1: the dab colour through the
// brush's alpha), with the canvas grain when a canvas is given.
class SpriteRendererColorBrush : public SpriteRendererVBOTextured
{
public:
    SpriteRendererColorBrush(SpriteSheet* sheet, float sepiaStrength, SxImageAlphaByte* canvas, float canvasScale);

    float getSepiaStrength() const noexcept { return sepiaStrength; }

private:
    float sepiaStrength = 0.0f;
};
