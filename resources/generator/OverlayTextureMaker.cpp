/*
 * Paints square colour textures around mid-grey from seeded noise, one recipe per index. The index
 * is a position in the name list, so the order of the names and of the switch cases must stay in
 * step. Each pixel gets a grey level and a warm shift, which are turned into red, green and blue
 * only at the end of the pixel loop. Scratches are planned before that loop but drawn after it,
 * because they add to ground values that must already be there.
 */
#include "resources/generator/OverlayTextureMaker.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velumbra::resgen
{

namespace
{

// Distance to the nearest and second nearest feature point of a jittered grid.
void cellDistances(std::uint64_t seed, float x, float y, float& f1, float& f2)
{
    // The search covers the cell of the point and its eight neighbours, since a jittered point
    // next door can be nearer than the cell's own.
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    f1 = f2 = 1e9f;
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i)
        {
            const float px = static_cast<float>(i) + latticeValue(seed, i, j, 1);
            const float py = static_cast<float>(j) + latticeValue(seed, i, j, 2);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // The old nearest moves down to second place before it is replaced; otherwise f2 would
            // miss it and the cell borders would shift.
            if (d < f1) { f2 = f1; f1 = d; }
            else if (d < f2) f2 = d;
        }
}

} // namespace

const std::vector<std::string>& artisticOverlayNames()
{
    // Seven names have a case of their own and the eighth takes the default, so a ninth name would
    // come out as another glow.
    static const std::vector<std::string> names = {
        "Artistic_01", "Artistic_02", "Artistic_03", "Artistic_04",
        "Artistic_05", "Artistic_06", "Artistic_07", "Artistic_08",
    };
    return names;
}

GenRaster makeArtisticOverlay(int index, int size, std::uint64_t seed)
{
    GenRaster out(size, size);
    GenRandom rng(seed);
    // The three forks are taken for every index, before any scratch is drawn, so the noise seeds
    // do not depend on the recipe.
    const std::uint64_t s1 = rng.fork(), s2 = rng.fork(), s3 = rng.fork();
    std::vector<std::array<float, 4>> scratches; // x0, y0, angle, length
    // About half the scratches get a quarter turn (1.5708), giving two crossing families that each
    // stray up to half a radian. For other indices the list stays empty and the last loop does
    // nothing.
    if (index == 6)
        for (int k = 0; k < 140; ++k)
            scratches.push_back({ rng.next(), rng.next(), rng.range(-0.5f, 0.5f) + (rng.next() < 0.5f ? 0.0f : 1.5708f),
                                  rng.range(0.05f, 0.35f) });
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) * inv, v = (static_cast<float>(y) + 0.5f) * inv;
            float grey = 0.5f, warm = 0.0f;
            switch (index)
            {
                case 0: // mottled: soft blotches of light and shade
                    grey = 0.5f + 0.36f * (fractalNoise2(s1, u * 7.0f, v * 7.0f, 5) - 0.5f);
                    warm = 0.03f;
                    break;
                case 1: // warm and cool glazes
                    grey = 0.5f + 0.16f * (fractalNoise2(s1, u * 5.0f, v * 5.0f, 4) - 0.5f);
                    warm = 0.22f * (fractalNoise2(s2, u * 2.5f, v * 2.5f, 3) - 0.5f);
                    break;
                case 2: // crackle: dark lines between cells
                {
                    float f1, f2;
                    cellDistances(s1, u * 18.0f, v * 18.0f, f1, f2);
                    // On a border both distances are equal, so f2 - f1 is 0 and crack is 1. At a
                    // difference of 0.03 crack is 0.5 and takes 0.15 off the grey; from 0.06 on it
                    // is gone.
                    const float crack = 1.0f - smoothstep(0.0f, 0.06f, f2 - f1);
                    grey = 0.54f - 0.3f * crack + 0.1f * (fractalNoise2(s2, u * 9.0f, v * 9.0f, 3) - 0.5f);
                    warm = 0.02f;
                    break;
                }
                case 3: // watercolour blooms with darker rims
                {
                    const float n = fractalNoise2(s1, u * 4.0f, v * 4.0f, 5);
                    const float rim = std::exp(-std::pow((n - 0.55f) / 0.025f, 2.0f));
                    // A noise value above 0.55 counts as inside a bloom (+0.14), the rest as
                    // outside (-0.042). The rim peaks at the threshold itself: at n = 0.56 it is
                    // about 0.85, so the grey is near 0.45.
                    grey = 0.5f + 0.14f * (n > 0.55f ? 1.0f : -0.3f) - 0.22f * rim;
                    warm = 0.05f * (fractalNoise2(s2, u * 3.0f, v * 3.0f, 2) - 0.5f);
                    break;
                }
                case 4: // paper fibres: long streaks across
                    grey = 0.5f + 0.25f * (fractalNoise2(s1, u * 3.0f, v * 90.0f, 3) - 0.5f)
                           + 0.12f * (fractalNoise2(s2, u * 40.0f, v * 40.0f, 2) - 0.5f);
                    break;
                case 5: // sponge: dense specks
                {
                    const float n = fractalNoise2(s1, u * 60.0f, v * 60.0f, 2);
                    grey = 0.5f + (n > 0.62f ? 0.2f : 0.0f) - (n < 0.3f ? 0.2f : 0.0f)
                           + 0.08f * (fractalNoise2(s2, u * 6.0f, v * 6.0f, 3) - 0.5f);
                    break;
                }
                case 6: // scratches on a quiet ground (the lines are drawn below)
                    grey = 0.5f + 0.08f * (fractalNoise2(s1, u * 8.0f, v * 8.0f, 3) - 0.5f);
                    break;
                default: // glow: a lighter middle, darker corners
                {
                    // The factor 1.414 makes r about 1 in the corners, where the grey falls to
                    // 0.32 before noise, against 0.62 in the middle.
                    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 1.414f;
                    grey = 0.62f - 0.3f * r * r + 0.1f * (fractalNoise2(s1, u * 6.0f, v * 6.0f, 4) - 0.5f);
                    warm = 0.06f;
                    break;
                }
            }
            grey = clamp01(grey);
            out.a.at(x, y) = 1.0f;
            // Warmth raises red and lowers blue equally: grey 0.5 with warm 0.1 gives 0.6, 0.52
            // and 0.4. A negative value cools.
            out.r.at(x, y) = clamp01(grey + warm);
            out.g.at(x, y) = clamp01(grey + warm * 0.2f);
            out.b.at(x, y) = clamp01(grey - warm);
        }
    for (const auto& sc : scratches)
    {
        const float sign = latticeValue(s3, static_cast<std::int64_t>(sc[0] * 1e6f)) < 0.5f ? 0.22f : -0.22f;
        const float len = sc[3] * static_cast<float>(size);
        const float ca = std::cos(sc[2]), sa = std::sin(sc[2]);
        for (float t = 0; t < len; t += 0.5f)
            for (int k = -2; k <= 2; ++k)
            {
                // The point moves t along the scratch and k across it, using (-sa, ca) as the
                // normal.
                const float px = sc[0] * static_cast<float>(size) + ca * t - sa * static_cast<float>(k);
                const float py = sc[1] * static_cast<float>(size) + sa * t + ca * static_cast<float>(k);
                const int ix = static_cast<int>(px), iy = static_cast<int>(py);
                if (ix < 0 || iy < 0 || ix >= size || iy >= size)
                    continue;
                // Half-pixel steps visit a pixel about twice; the fading end keeps the line thin.
                const float w = 0.5f * std::exp(-static_cast<float>(k * k) / 0.8f) * (1.0f - 0.6f * t / len);
                // The same amount goes to all three channels, so a scratch changes lightness. At
                // its start the centre line moves by 0.055 a visit.
                for (GenPlane* p : { &out.r, &out.g, &out.b })
                    p->at(ix, iy) = clamp01(p->at(ix, iy) + sign * w * 0.5f);
            }
    }
    return out;
}

} // namespace velumbra::resgen
