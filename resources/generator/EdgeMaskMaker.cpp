/*
 * Computes grey masks pixel by pixel from the position in the picture and seeded noise. Most
 * styles measure how far a pixel lies inside the border, disturb that distance or its threshold
 * with noise, and pass it through smoothstep to get a narrow or broad ramp from black to white.
 * The same name, size and seed give the same mask.
 */
#include "resources/generator/EdgeMaskMaker.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>

namespace velumbra::resgen
{

const std::vector<std::string>& edgeMaskNames()
{
    static const std::vector<std::string> names = {
        "aNone", "Edge_Brushed", "Edge_Deckle", "Edge_DryBrush", "Edge_Oval", "Edge_Rounded", "Edge_Soft",
    };
    return names;
}

GenPlane makeEdgeMask(const std::string& name, int width, int height, std::uint64_t seed)
{
    // Starts all white, which is already the finished result for "aNone".
    GenPlane mask(width, height, 1.0f);
    if (name == "aNone")
        return mask;
    GenRandom rng(seed);
    // The order of these forks fixes which noise each style gets, so reordering them changes every
    // mask that uses noise.
    const std::uint64_t s1 = rng.fork(), s2 = rng.fork(), s3 = rng.fork();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / w, v = (static_cast<float>(y) + 0.5f) / h;
            // Distance inside the nearest border, in units of the shorter side.
            const float border = std::min(std::min(u, 1.0f - u) * w, std::min(v, 1.0f - v) * h) / std::min(w, h);
            // True where the left or right border is nearest; the noise then runs along v instead
            // of u.
            const bool horizontalSide = std::min(u, 1.0f - u) * w < std::min(v, 1.0f - v) * h;
            const float alongEdge = horizontalSide ? v : u;
            float value = 1.0f;
            if (name == "Edge_Brushed")
            {
                // Brush marks across the border: streaks whose reach varies stroke by stroke.
                const float reach = 0.07f + 0.05f * fractalNoise2(s1, alongEdge * 14.0f, horizontalSide ? 0.0f : 5.0f, 3)
                                    + 0.025f * (valueNoise1(s2, alongEdge * 160.0f) - 0.5f);
                // Many cells along the edge but few across it stretch the noise into streaks at
                // right angles to the border.
                const float streak = valueNoise2(s3, alongEdge * 260.0f, border * 6.0f);
                value = smoothstep(reach - 0.02f, reach + 0.01f, border + 0.02f * (streak - 0.5f));
            }
            else if (name == "Edge_Deckle")
            {
                // Finer noise and a ramp only 0.012 wide make a crisp, torn outline.
                const float reach = 0.05f + 0.02f * fractalNoise2(s1, alongEdge * 40.0f, horizontalSide ? 0.0f : 9.0f, 4);
                const float fibre = fractalNoise2(s2, u * 300.0f, v * 300.0f, 2);
                value = smoothstep(reach - 0.006f, reach + 0.006f, border + 0.01f * (fibre - 0.5f));
            }
            else if (name == "Edge_DryBrush")
            {
                // Horizontal strokes that end raggedly at the left and right sides.
                const float side = std::min(u, 1.0f - u);
                // Depends on v alone, so a whole pixel row shares one reach and reads as a stroke.
                const float row = valueNoise1(s1, v * 90.0f) * 0.7f + valueNoise1(s2, v * 400.0f) * 0.3f;
                const float reach = 0.06f + 0.1f * row;
                const float topBottom = std::min(v, 1.0f - v);
                const float tb = 0.05f + 0.03f * fractalNoise2(s3, u * 20.0f, 0.0f, 3);
                // The product lets either pair of borders cut the paint away, which also settles
                // the corners.
                value = smoothstep(reach - 0.015f, reach + 0.01f, side) * smoothstep(tb - 0.01f, tb + 0.01f, topBottom);
            }
            else if (name == "Edge_Oval")
            {
                const float dx = (u - 0.5f) / 0.44f, dy = (v - 0.5f) / 0.42f;
                const float angle = std::atan2(dy, dx);
                const float r = std::sqrt(dx * dx + dy * dy);
                // Noise is read around a circle, so the outline closes without a seam where atan2
                // jumps from pi to -pi.
                const float rough = 0.05f * (fractalNoise2(s1, std::cos(angle) * 6.0f + 10.0f, std::sin(angle) * 6.0f + 10.0f, 4) - 0.5f);
                value = 1.0f - smoothstep(0.93f + rough, 1.0f + rough, r);
            }
            else if (name == "Edge_Rounded")
            {
                const float m = 0.07f, rad = 0.12f;
                const float qx = std::max(0.0f, std::fabs(u - 0.5f) - (0.5f - m - rad));
                const float qy = std::max(0.0f, std::fabs(v - 0.5f) - (0.5f - m - rad));
                // Signed distance to a rounded box, negative inside. On the middle row, |u - 0.5|
                // = 0.43 gives qx = 0.12 and d = 0, which puts the edge 0.07 of the width from the
                // border.
                const float d = std::sqrt(qx * qx + qy * qy) - rad;
                const float rough = 0.008f * (fractalNoise2(s1, u * 30.0f, v * 30.0f, 3) - 0.5f);
                value = 1.0f - smoothstep(-0.004f, 0.004f, d + rough);
            }
            else // "Edge_Soft": a broad feathered edge with a little mottling
            {
                // Shifts the ramp by at most 0.02, so the mask is fully white from a border
                // distance of 0.18. Names not matched above also end up here.
                const float mottle = 0.04f * (fractalNoise2(s1, u * 12.0f, v * 12.0f, 4) - 0.5f);
                value = smoothstep(0.02f, 0.16f, border + mottle);
            }
            mask.at(x, y) = clamp01(value);
        }
    return mask;
}

} // namespace velumbra::resgen
