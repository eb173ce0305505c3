#include "resources/generator/BrushStrokePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velumbra::resgen
{

namespace
{

struct Bristle
{
    float offset;      // across the stroke, -1..1
    float sigma;       // half-width, in the same units
    float height;      // relief of its ridge
    float tone;        // red texture value
    float start;       // where it touches the canvas (0..)
    float dryAt;       // where its paint runs out
    float wanderAmp;
    float wanderFreq;
    float wanderPhase;
    std::uint64_t noiseSeed;
};

constexpr float pi = 3.14159265358979f;

} // namespace

void paintBrushStroke(GenRaster& raster, int fx, int fy, int fw, int fh, const BrushStrokeShape& shape,
                      std::uint64_t seed)
{
    GenRandom rng(seed);
    const float length = shape.length * static_cast<float>(fw);
    const float halfWidth = 0.5f * shape.width * static_cast<float>(fh);
    const float x0 = static_cast<float>(fx) + 0.5f * (static_cast<float>(fw) - length);
    const float cy = static_cast<float>(fy) + 0.5f * static_cast<float>(fh);
    const int n = std::max(3, shape.bristles);
    const float spacing = 2.0f / static_cast<float>(n);

    // Clumps: hairs stick together in a few bundles whose dry ends come together.
    const int clumpCount = std::max(2, n / 7);
    std::vector<float> clumpCentre(static_cast<size_t>(clumpCount));
    std::vector<float> clumpDry(static_cast<size_t>(clumpCount));
    for (int c = 0; c < clumpCount; ++c)
    {
        clumpCentre[static_cast<size_t>(c)] = -1.0f + 2.0f * (static_cast<float>(c) + 0.5f + 0.5f * rng.gauss() * 0.4f)
                                                           / static_cast<float>(clumpCount);
        clumpDry[static_cast<size_t>(c)] = rng.next();
    }

    std::vector<Bristle> hairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        Bristle& h = hairs[static_cast<size_t>(i)];
        float u = -1.0f + spacing * (static_cast<float>(i) + 0.5f) + 0.45f * spacing * rng.gauss();
        int nearest = 0;
        for (int c = 1; c < clumpCount; ++c)
            if (std::fabs(clumpCentre[static_cast<size_t>(c)] - u) < std::fabs(clumpCentre[static_cast<size_t>(nearest)] - u))
                nearest = c;
        u = lerp(u, clumpCentre[static_cast<size_t>(nearest)], 0.3f * shape.clumping);
        h.offset = std::max(-1.05f, std::min(1.05f, u));
        h.sigma = spacing * shape.bristleSpread * rng.range(0.6f, 1.4f) * 0.5f;
        h.height = rng.range(0.35f, 1.0f);
        h.tone = rng.range(0.2f, 1.0f);
        const float edge = std::fabs(h.offset);
        h.start = rng.range(0.0f, 0.05f) + 0.05f * edge * edge;
        // The outer hairs carry less paint and run dry first.
        const float clump = clumpDry[static_cast<size_t>(nearest)];
        const float dryBase = shape.dryStart + (1.0f - shape.dryStart) * (0.55f * clump + 0.45f * rng.next());
        h.dryAt = dryBase - 0.12f * shape.dryness * edge * edge * edge + 0.03f;
        h.wanderAmp = shape.wander * spacing * rng.range(0.2f, 1.0f);
        h.wanderFreq = rng.range(0.4f, 1.8f);
        h.wanderPhase = rng.next();
        h.noiseSeed = rng.fork();
    }
    std::sort(hairs.begin(), hairs.end(), [](const Bristle& a, const Bristle& b) { return a.offset < b.offset; });

    const std::uint64_t grainSeed = rng.fork();
    const std::uint64_t edgeSeed = rng.fork();
    const float maxSigma = spacing * shape.bristleSpread * 0.7f;
    const float reach = 3.0f * maxSigma + 1.5f * shape.wander * spacing + shape.splay * 1.2f;
    const float dryLength = 0.08f + 0.3f * shape.dryness;

    // Coverage and relief are gathered first; the relief is then scaled to the
    // frame's highest point, so the body of every mark is nearly opaque and
    // the ridges and heaps reach full height.
    std::vector<float> coverBuf(static_cast<size_t>(fw) * static_cast<size_t>(fh), 0.0f);
    std::vector<float> reliefBuf(coverBuf.size(), 0.0f);
    std::vector<float> redBuf(coverBuf.size(), 0.0f);
    float highest = 0.0f;
    for (int py = fy; py < fy + fh; ++py)
        for (int px = fx; px < fx + fw; ++px)
        {
            const float x = static_cast<float>(px) + 0.5f;
            const float y = static_cast<float>(py) + 0.5f;
            const float t = (x - x0) / length;
            if (t < -0.02f || t > 1.05f)
                continue;

            // Width: a rounded or square touch-down, a slight swell, then the lift.
            float capT = t / std::max(0.01f, shape.touchDown);
            float cap = 1.0f;
            if (capT < 1.0f)
            {
                const float c = std::max(0.0f, capT);
                const float round = std::sqrt(std::max(0.0f, 1.0f - (1.0f - c) * (1.0f - c)));
                const float square = smoothstep(0.0f, 0.25f, c);
                cap = lerp(square, round, shape.roundness);
            }
            const float lift = smoothstep(1.0f - shape.liftOff, 1.0f, t);
            const float swell = 1.0f + 0.07f * std::sin(pi * clamp01(t));
            // Pressure is never quite even: the width breathes along the stroke.
            const float breathe = 1.0f + 0.12f * (valueNoise1(edgeSeed + 3, t * 2.5f) - 0.5f);
            const float hw = halfWidth * std::max(0.02f, cap) * lerp(1.0f, shape.endWidth, lift) * swell * breathe;

            const float centre = cy + halfWidth * (shape.bend * (4.0f * (t - 0.5f) * (t - 0.5f) - 0.5f)
                                                   + shape.sCurve * std::sin(2.0f * pi * (t - 0.5f)) * 0.5f);
            // Ragged outline: a little low-frequency wobble of the whole edge.
            // Ragged outline: each side wavers on its own, coarse and fine.
            const float rawV = (y - centre) / hw;
            const std::uint64_t sideSeed = edgeSeed + (rawV < 0.0f ? 11u : 17u);
            const float wobble = shape.edgeRoughness * (0.09f * (valueNoise1(sideSeed, t * 5.0f) - 0.5f)
                                                        + 0.05f * (valueNoise1(sideSeed + 1, t * 23.0f) - 0.5f));
            const float v = rawV / (1.0f + wobble);
            if (std::fabs(v) > 1.0f + reach + 0.2f)
                continue;

            const float fan = 1.0f + shape.splay * lift;
            float coverage = 0.0f, heightSum = 0.0f, toneSum = 0.0f, heapSum = 0.0f;
            // Hairs are sorted by offset: only those within reach contribute.
            const float lo = (v - reach) / fan, hi = (v + reach) / fan;
            auto first = std::lower_bound(hairs.begin(), hairs.end(), lo,
                                          [](const Bristle& b, float val) { return b.offset < val; });
            for (auto it = first; it != hairs.end() && it->offset <= hi; ++it)
            {
                const Bristle& h = *it;
                const float pos = h.offset * fan + h.wanderAmp * std::sin(2.0f * pi * (h.wanderFreq * t + h.wanderPhase));
                const float d = (v - pos) / h.sigma;
                if (d * d > 9.0f)
                    continue;
                // Soft touch-down of each hair, then its paint runs out.
                float load = smoothstep(h.start, h.start + 0.02f, t);
                if (t > h.dryAt - dryLength)
                {
                    const float dry = clamp01((t - (h.dryAt - dryLength)) / dryLength);
                    // Long broken streaks rather than specks: the hair skips over the weave.
                    const float streak = valueNoise1(h.noiseSeed, t * 13.0f) * 0.75f
                                         + valueNoise1(h.noiseSeed + 1, t * 45.0f) * 0.25f;
                    load *= smoothstep(dry - 0.12f, dry + 0.12f, streak);
                    load *= 1.0f - smoothstep(h.dryAt, h.dryAt + 0.04f, t);
                }
                if (shape.bodySkips > 0.0f)
                {
                    const float skip = valueNoise1(h.noiseSeed + 2, t * 22.0f);
                    load *= 1.0f - shape.bodySkips * smoothstep(0.62f, 0.8f, skip);
                }
                if (load <= 0.0f)
                    continue;
                const float w = load * std::exp(-0.5f * d * d);
                coverage += w;
                heightSum += w * h.height;
                // Each hair drops a little heap of paint just after it lands.
                const float sinceLanding = (t - h.start - 0.6f * shape.touchDown) / (0.05f + 0.3f * shape.touchDown);
                heapSum += w * std::exp(-sinceLanding * sinceLanding);
                toneSum += w * h.tone;
            }
            if (coverage <= 0.0005f)
                continue;

            const float hairHeight = heightSum / coverage;
            const float hairTone = toneSum / coverage;
            const float cov = 1.0f - std::exp(-2.4f * coverage);
            // Pressure: full soon after landing, easing off during the lift.
            const float pressure = (0.75f + 0.25f * smoothstep(0.0f, shape.touchDown * 1.5f, t)) * (1.0f - 0.45f * lift);
            const float deposit = 1.0f + shape.startDeposit * heapSum / coverage;
            const float av = std::fabs(v);
            const float ridge = 1.0f + shape.edgeRidge * std::exp(-std::pow((av - 0.82f) / 0.14f, 2.0f));
            const float endHeap = 1.0f + shape.endRidge * std::exp(-std::pow((t - 0.93f) / 0.05f, 2.0f));
            const float fine = valueNoise2(grainSeed, x * 0.9f, y * 0.9f);
            float relief = (1.0f - shape.hairRelief + shape.hairRelief * hairHeight) * pressure * deposit * ridge * endHeap;
            relief *= 1.0f - 0.12f * shape.grain * (fine - 0.5f) * 2.0f;

            const float along = valueNoise2(grainSeed + 5, t * 60.0f, v * 4.0f);
            const float red = clamp01((0.25f + 0.75f * hairTone) * (1.0f - shape.grain * along) * (0.8f + 0.2f * cov));
            const size_t k = static_cast<size_t>(py - fy) * static_cast<size_t>(fw) + static_cast<size_t>(px - fx);
            // Thin paint at the lift covers less.
            coverBuf[k] = cov * (1.0f - 0.25f * lift);
            reliefBuf[k] = relief;
            redBuf[k] = red;
            highest = std::max(highest, relief);
        }

    if (highest <= 0.0f)
        return;
    for (int py = fy; py < fy + fh; ++py)
        for (int px = fx; px < fx + fw; ++px)
        {
            const size_t k = static_cast<size_t>(py - fy) * static_cast<size_t>(fw) + static_cast<size_t>(px - fx);
            if (coverBuf[k] <= 0.0f)
                continue;
            // Paint covers: the relief shades the alpha only a little, so that
            // the body of a mark hides the canvas even where it is thin.
            const float alpha = clamp01(coverBuf[k] * (0.75f + 0.25f * reliefBuf[k] / highest));
            if (alpha > raster.a.at(px, py))
            {
                raster.a.at(px, py) = alpha;
                raster.r.at(px, py) = redBuf[k];
                raster.g.at(px, py) = redBuf[k];
                raster.b.at(px, py) = redBuf[k];
            }
        }
}

} // namespace velumbra::resgen
