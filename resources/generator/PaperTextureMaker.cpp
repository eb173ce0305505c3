/*
 * Paints a mottled ground, then scatters fibres over it in a separate ink plane and joins the two
 * at the end. Each fibre is walked in half-pixel steps into a mark plane that holds only its own
 * strongest coverage. The mark is then scaled by the fibre's strength, added to the ink and wiped,
 * so the mark plane must be all zero before the next fibre starts.
 */
#include "resources/generator/PaperTextureMaker.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>

namespace velumbra::resgen
{

GenPlane makePaperFibres(const PaperFibres& paper, std::uint64_t seed)
{
    GenRandom rng(seed);
    const std::uint64_t mottleSeed = rng.fork(), grainSeed = rng.fork();
    const int n = paper.size;
    const float size = static_cast<float>(n);

    // The ground: broad mottling and a fine grain, both periodic with the tile.
    GenPlane plane(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            const float broad = fractalNoise2(mottleSeed, u * 6.0f, v * 6.0f, 5, 6, 6) - 0.5f;
            const float fine = valueNoise2(grainSeed, static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.5f,
                                           n / 2, n / 2) - 0.5f;
            // The centred noise spans about half a unit either way, so the doubling makes mottle
            // the largest deviation from the ground.
            plane.at(x, y) = paper.ground + paper.mottle * 2.0f * broad + 0.05f * fine;
        }

    // The fibres: paths whose direction wanders, drawn as soft lines that
    // taper at both ends. Each fibre keeps the strongest mark it leaves on a
    // pixel, so its overlapping steps do not darken it further; different
    // fibres add up.
    GenPlane ink(n, n);
    GenPlane mark(n, n);
    // Listing the marked pixels saves scanning and clearing the whole plane for every fibre.
    std::vector<int> touched;
    for (int f = 0; f < paper.fibres; ++f)
    {
        float px = rng.next() * size, py = rng.next() * size;
        float angle = rng.range(0.0f, 6.2831853f);
        // The random factor runs from 0.4 to 1.6 with mean 1. At the defaults that is about 29 to
        // 115 pixels around a mean of 72.
        const float length = std::max(4.0f, paper.length * size * (0.4f + 1.2f * rng.next()));
        const float half = std::max(0.45f, paper.width * (0.6f + 0.8f * rng.next()));
        const bool lightFibre = rng.next() < paper.lightShare;
        const float strength = (lightFibre ? paper.light : -paper.dark) * (0.5f + 0.5f * rng.next());
        // The bend is drawn once per fibre and added at every step, which gives a steady arc
        // beneath the random wobble.
        const float bend = rng.gauss() * paper.curl * 0.05f;
        // Coverage ends at half + 0.5 from the path, and the extra half pixel allows for where the
        // path lies inside its own pixel.
        const int reach = static_cast<int>(std::ceil(half + 1.0f));
        touched.clear();
        for (float t = 0.0f; t < length; t += 0.5f)
        {
            const float taper = std::sin(3.1415927f * t / length);
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                {
                    const int ix = static_cast<int>(std::floor(px)) + dx, iy = static_cast<int>(std::floor(py)) + dy;
                    const float ddx = static_cast<float>(ix) + 0.5f - px, ddy = static_cast<float>(iy) + 0.5f - py;
                    const float d = std::sqrt(ddx * ddx + ddy * ddy);
                    const float w = clamp01(half + 0.5f - d) * taper;
                    // Zero weights must not get through: a mark of 0 means the pixel is not yet in
                    // the touched list.
                    if (w <= 0.0f)
                        continue;
                    const int wx = wrapIndex(ix, n), wy = wrapIndex(iy, n);
                    float& m = mark.at(wx, wy);
                    if (m == 0.0f)
                        touched.push_back(wy * n + wx);
                    m = std::max(m, w);
                }
            angle += bend + rng.gauss() * paper.curl;
            px += 0.5f * std::cos(angle);
            py += 0.5f * std::sin(angle);
        }
        for (const int i : touched)
        {
            ink.values[static_cast<size_t>(i)] += strength * mark.values[static_cast<size_t>(i)];
            mark.values[static_cast<size_t>(i)] = 0.0f;
        }
    }
    // Clamping waits until all fibres are summed, so crossings can cancel out. On a 0.8 ground,
    // two light fibres of 0.18 and a dark one of 0.3 give 0.86.
    for (size_t i = 0; i < plane.values.size(); ++i)
        plane.values[i] = clamp01(plane.values[i] + ink.values[i]);
    return plane;
}

} // namespace velumbra::resgen
