#include "resources/generator/CanvasTextureMaker.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velumbra::resgen
{

namespace
{

constexpr float pi = 3.14159265358979f;

struct ThreadSet
{
    std::vector<float> centre;    // position across, pixels
    std::vector<float> thickness; // relative
};

ThreadSet makeThreads(int count, float spacing, float jitter, float thickness, GenRandom& rng)
{
    ThreadSet t;
    for (int i = 0; i < count; ++i)
    {
        t.centre.push_back((static_cast<float>(i) + 0.5f + jitter * rng.gauss() * 0.5f) * spacing);
        t.thickness.push_back(1.0f + thickness * rng.gauss() * 0.5f);
    }
    return t;
}

// Renderers read a canvas as grain = 1 - height and thin the paint by it, so
// the heights are centred on 0.5: the mean moves to 0.5 and the relief is
// scaled about it (never enlarged) until all but the rarest outliers fit in
// [0, 1]. One affine map over the whole tile keeps the tile seamless.
void centreHeights(GenPlane& plane)
{
    if (plane.values.empty())
        return;
    double sum = 0;
    for (float v : plane.values)
        sum += v;
    const float mean = static_cast<float>(sum / static_cast<double>(plane.values.size()));
    std::vector<float> sorted = plane.values;
    const size_t tail = sorted.size() / 1000;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(tail), sorted.end());
    const float low = sorted[tail];
    std::nth_element(sorted.begin(), sorted.end() - 1 - static_cast<std::ptrdiff_t>(tail), sorted.end());
    const float high = sorted[sorted.size() - 1 - tail];
    float scale = 1.0f;
    if (mean - low > 0.5f)
        scale = std::min(scale, 0.5f / (mean - low));
    if (high - mean > 0.5f)
        scale = std::min(scale, 0.5f / (high - mean));
    for (float& v : plane.values)
        v = clamp01(0.5f + (v - mean) * scale);
}

} // namespace

GenPlane makeCanvasWeave(const CanvasWeave& weave, std::uint64_t seed)
{
    GenRandom rng(seed);
    const int n = weave.threads;
    const float spacing = static_cast<float>(weave.size) / static_cast<float>(n);
    const ThreadSet warp = makeThreads(n, spacing, weave.jitter, weave.thickness, rng);
    const ThreadSet weft = makeThreads(n, spacing, weave.jitter, weave.thickness, rng);
    const std::uint64_t slubSeed = rng.fork(), fibreSeed = rng.fork(), primeSeed = rng.fork();
    const float size = static_cast<float>(weave.size);

    // Height of the thread of one set at a position: 'across' is the distance
    // from the thread's centre line, 'along' the position along it; it rises
    // where it passes over a crossing thread and sinks where it passes under.
    auto threadHeight = [&](const ThreadSet& set, int index, float across, float along, bool isWarp) {
        const float half = 0.5f * weave.threadWidth * spacing * set.thickness[static_cast<size_t>(index)];
        // Slubs: the thread thickens and thins along its length (periodic).
        const float slub = 1.0f + weave.slubs * (fractalNoise2(slubSeed + (isWarp ? 0u : 1u), static_cast<float>(index) * 7.0f,
                                                               along / size * 8.0f, 3, 0, 8) - 0.5f) * 2.0f;
        const float hw = half * slub;
        const float d = across / hw;
        if (d * d >= 1.0f)
            return 0.0f;
        const float profile = std::sqrt(1.0f - d * d);
        // Over/under: the crossing threads alternate, offset by one for odd threads.
        const float phase = pi * along / spacing - pi * 0.5f;
        const float sign = (index % 2 == 0) ? 1.0f : -1.0f;
        const float lift = 0.5f + 0.5f * sign * std::cos(phase) * (isWarp ? 1.0f : -1.0f);
        // Twisted fibres: fine streaks running diagonally along the thread.
        // Fibres: fine streaks along the thread with a slight twist.
        const float twist = valueNoise2(fibreSeed + (isWarp ? 0u : 9u), (along + across * 0.6f) / spacing * 3.0f,
                                        static_cast<float>(index) * 5.0f + d * 2.5f, n * 3, 0);
        return std::sqrt(profile) * (0.62f + 0.38f * lift) * (1.0f - weave.fibre + weave.fibre * 2.0f * twist);
    };

    auto nearest = [&](const ThreadSet& set, float pos, float& across) {
        int base = static_cast<int>(std::floor(pos / spacing));
        int best = 0;
        float bestDist = 1e9f;
        for (int k = base - 1; k <= base + 1; ++k)
        {
            const int idx = wrapIndex(k, n);
            // The centre of a wrapped neighbour lies one tile over.
            const float c = set.centre[static_cast<size_t>(idx)] + static_cast<float>(k - idx) / static_cast<float>(n) * size;
            const float dist = pos - c;
            if (std::fabs(dist) < std::fabs(bestDist))
            {
                bestDist = dist;
                best = idx;
            }
        }
        across = bestDist;
        return best;
    };

    GenPlane plane(weave.size, weave.size);
    for (int y = 0; y < weave.size; ++y)
        for (int x = 0; x < weave.size; ++x)
        {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float acrossWarp = 0, acrossWeft = 0;
            const int wi = nearest(warp, fx, acrossWarp);
            const int fi = nearest(weft, fy, acrossWeft);
            const float hWarp = threadHeight(warp, wi, acrossWarp, fy, true);
            const float hWeft = threadHeight(weft, fi, acrossWeft, fx, false);
            float h = std::max(hWarp, hWeft);
            const float prime = fractalNoise2(primeSeed, fx / size * 6.0f, fy / size * 6.0f, 4, 6, 6);
            h = 0.12f + 0.8f * h + weave.priming * (prime - 0.5f) * 2.0f;
            plane.at(x, y) = h;
        }
    centreHeights(plane);
    return plane;
}

} // namespace velumbra::resgen
