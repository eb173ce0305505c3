/*
 * Renders a round dab as an alpha image that holds the full opacity up to an inner radius and
 * falls to zero at the outer one along a squared ramp.
 */
#include "image/SxCrackBrush.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageAlphaByte.h"

void SxCrackBrush::buildDab()
{
    delete dab;
    dab = nullptr;

    const int n = std::max((int) (size + 0.99f), 1);
    int rows = n;
    if (shape != nullptr && shape->getWidth() > 0)
        rows = std::max(n * shape->getHeight() / shape->getWidth(), 1);

    auto* image = new SxImageAlphaByte(n, rows);
    const float cx = (float) n * 0.5f;
    const float cy = (float) rows * 0.5f;
    const float outer = size * 0.5f;
    const float inner = outer - outer * softness;
    // Softness 0 makes inner equal outer, and then no distance reaches the branch that uses k.
    const float k = 1.0f / (outer - inner);
    for (int j = 0; j < rows; ++j)
    {
        std::uint8_t* row = image->getRowPointer(j);
        const float dy = (float) j - cy;
        for (int i = 0; i < n; ++i)
        {
            const float dx = (float) i - cx;
            const float d = std::sqrt(dx * dx + dy * dy);
            float v = 0.0f;
            if (d < inner)
                v = opacity;
            else if (d < outer)
            {
                // Size 10, softness 0.5 and opacity 1 give inner 2.5 and k 0.4, so d = 3.75 yields
                // t = 0.5 and a byte of 63.
                const float t = (outer - d) * k;
                v = opacity * t * t;
            }
            row[i] = (std::uint8_t) std::clamp((int) (255.0f * v), 0, 255);
        }
    }
    dab = image;
}
