#include "gpu/SpriteRendererColorBrush.h"

SpriteRendererColorBrush::SpriteRendererColorBrush(SpriteSheet* sheet, float sepiaStrength, SxImageAlphaByte* canvas,
                                                   float canvasScale)
    : SpriteRendererVBOTextured(sheet, canvas, canvasScale), sepiaStrength(sepiaStrength)
{
}
