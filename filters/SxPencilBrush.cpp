/*
 * Builds the pencil's round dab by weighing each pixel by its distance from the centre; a brush
 * with a shape image hands the work to the base class.
 */
#include "filters/SxPencilBrush.h"

#include <cmath>

#include "image/SxImageAlphaByte.h"

SxPencilBrush::SxPencilBrush(float sizeInPixels, float softnessAmount, float opacityAmount)
    : SxBrush(0, softnessAmount, opacityAmount)
{
    size = sizeInPixels;
}

void SxPencilBrush::buildDab()
{
    // The shaped dab is the base brush's.
    if (shape != nullptr && shape->getWidth() > 0)
    {
        SxBrush::buildDab();
        return;
    }
    delete dab;
    dab = nullptr;

    const int w = std::max(static_cast<int>(size + 0.99f), 1);
    auto* image = new SxImageAlphaByte(w, w);
    const float centre = static_cast<float>(w) * 0.5f;
    const float outer = size * 0.5f;
    const float inner = outer - outer * softness;
    // With softness 0, inner equals outer and k is infinite, but no distance can then reach the
    // branch that uses it.
    const float k = 1.0f / (outer - inner);
    for (int j = 0; j < w; ++j)
    {
        std::uint8_t* row = image->getRowPointer(j);
        const float dy = static_cast<float>(j) - centre;
        for (int i = 0; i < w; ++i)
        {
            const float dx = static_cast<float>(i) - centre;
            const float dist = std::sqrt(dx * dx + dy * dy);
            float weight = 0.0f;
            if (dist < inner)
                weight = opacity;
            else if (dist < outer)
            {
                // For size 10, softness 1 and opacity 1, a pixel at distance 2.5 has u = 0.5 and
                // weight 0.0625, stored as 15.
                const float u = (outer - dist) * k;
                weight = u * u * u * u * opacity;
            }
            row[i] = static_cast<std::uint8_t>(static_cast<int>(weight * 255.0f));
        }
    }
    dab = image;
}
