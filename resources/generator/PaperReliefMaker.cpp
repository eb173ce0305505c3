/*
 * Builds height planes for two kinds of paper from noise and jittered cells. Each maker forks its
 * noise seeds first, sums weighted layers into every pixel and finally hands the plane to
 * normalise. Because of that last step only the proportions between the layers matter, and the
 * contrast setting alone fixes the final range. Noise periods are passed along with the
 * coordinates and have to change together with them, or the tile's edges no longer meet.
 */
#include "resources/generator/PaperReliefMaker.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velumbra::resgen
{
namespace
{
// Stretches the plane's values over contrast around mid-grey: the emboss
// reads slopes, so a lower contrast gives a gentler relief.
void normalise(GenPlane& plane, float contrast)
{
    // The plane must hold at least one value, as both iterators are read at once.
    const auto [lo, hi] = std::minmax_element(plane.values.begin(), plane.values.end());
    // The lower limit on span avoids a division by zero on a flat plane. With contrast 0.42 the
    // result runs from 0.29 to 0.71.
    const float low = *lo, span = std::max(*hi - *lo, 1e-6f);
    for (float& v : plane.values)
        v = 0.5f + contrast * ((v - low) / span - 0.5f);
}
} // namespace

GenPlane makeGouacheRidges(const GouacheRidges& paper, std::uint64_t seed)
{
    GenRandom rng(seed);
    const std::uint64_t bodySeed = rng.fork(), ridgeSeed = rng.fork(), warpSeed = rng.fork(), toothSeed = rng.fork();
    const int n = paper.size;
    const float size = static_cast<float>(n);
    // Six streaks across become 24 noise cells, while one along becomes only 2, and this imbalance
    // stretches the noise into streaks.
    const int across = paper.streaksAcross * 4, along = paper.streaksAlong;
    GenPlane plane(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Swapping the coordinates turns the streaks; everything computed from u and v
            // follows.
            if (paper.vertical)
                std::swap(u, v);
            // The streaks wander a little across their direction.
            const float warp = (fractalNoise2(warpSeed, u * 3.0f, v * 3.0f, 3, 3, 3) - 0.5f) * 0.6f / static_cast<float>(across);
            // The warp was divided by across, so here it shifts the streaks by at most about 0.3
            // of a cell, however many there are.
            const float a = (v + warp) * static_cast<float>(across);
            const float b = u * static_cast<float>(along * 2);
            const float body = fractalNoise2(bodySeed, b, a, 4, along * 2, across);
            // Sharp crests where the bristle tracks pile the paint up.
            const float r = fractalNoise2(ridgeSeed, b * 2.0f, a * 2.0f, 3, along * 4, across * 2);
            // Folding the noise puts a crest of 1 where r is 0.5 and falls to 0 at both ends.
            // Squaring it below narrows the crest: 0.5 becomes 0.25.
            const float crest = 1.0f - std::fabs(2.0f * r - 1.0f);
            // The grain reads pixel positions rather than u and v, so it neither turns nor wanders
            // with the streaks.
            const float tooth = valueNoise2(toothSeed, static_cast<float>(x) * 0.7f, static_cast<float>(y) * 0.7f,
                                            static_cast<int>(size * 0.7f), static_cast<int>(size * 0.7f));
            plane.at(x, y) = (1.0f - paper.ridge) * body + paper.ridge * crest * crest + paper.tooth * tooth;
        }
    normalise(plane, paper.contrast);
    return plane;
}

GenPlane makeColdPressTooth(const ColdPressTooth& paper, std::uint64_t seed)
{
    GenRandom rng(seed);
    const std::uint64_t mottleSeed = rng.fork(), fineSeed = rng.fork();
    const int n = paper.size, cells = std::max(2, paper.cells);
    const float cellSize = static_cast<float>(n) / static_cast<float>(cells);
    // One jittered point a cell; the grid wraps, so the tooth tiles.
    std::vector<float> px(static_cast<size_t>(cells * cells)), py(px.size()), height(px.size());
    for (size_t i = 0; i < px.size(); ++i)
    {
        // Keeping points 0.1 away from their cell's sides leaves at least 0.2 of a cell between
        // neighbours.
        px[i] = rng.range(0.1f, 0.9f);
        py[i] = rng.range(0.1f, 0.9f);
        height[i] = rng.range(0.6f, 1.0f);
    }
    GenPlane plane(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float cx = static_cast<float>(x) / cellSize, cy = static_cast<float>(y) / cellSize;
            const int gx = static_cast<int>(std::floor(cx)), gy = static_cast<int>(std::floor(cy));
            float nearest = 1e9f, second = 1e9f, top = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int wx = wrapIndex(gx + dx, cells), wy = wrapIndex(gy + dy, cells);
                    const size_t k = static_cast<size_t>(wy * cells + wx);
                    // The lookup uses the wrapped cell but the position uses the unwrapped one. At
                    // gx = 0 and dx = -1 with 200 cells, the point comes from column 199 yet lies
                    // just left of the tile.
                    const float ox = static_cast<float>(gx + dx) + px[k] - cx, oy = static_cast<float>(gy + dy) + py[k] - cy;
                    const float d = std::sqrt(ox * ox + oy * oy);
                    if (d < nearest)
                    {
                        second = nearest;
                        nearest = d;
                        top = height[k];
                    }
                    else if (d < second)
                        second = d;
                }
            // Rounded domes over the cells, narrow valleys where they meet.
            const float valley = smoothstep(0.0f, 0.35f, second - nearest);
            // The clamp keeps the base from going negative beyond a distance of about 0.845, where
            // a fractional power has no real result. Roundness 0.8 gives exponent 0.52, lifting
            // 0.65 at distance 0.5 to about 0.8.
            const float dome = std::pow(clamp01(1.0f - nearest * nearest * 1.4f), 1.0f - 0.6f * paper.roundness);
            const float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(y) / static_cast<float>(n);
            const float mottle = fractalNoise2(mottleSeed, u * 5.0f, v * 5.0f, 4, 5, 5) - 0.5f;
            const float fine = valueNoise2(fineSeed, static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.5f, n / 2, n / 2) - 0.5f;
            plane.at(x, y) = (0.55f * dome + 0.45f * valley) * top + paper.mottle * mottle + paper.fine * fine;
        }
    normalise(plane, paper.contrast);
    return plane;
}

} // namespace velumbra::resgen
