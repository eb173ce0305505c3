#include "resources/generator/BrushSwatchPainter.h"

#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/DabCompositor.h"
#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>

namespace velumbra::resgen
{

GenRaster paintBrushSwatch(const GenRaster& sheet, const std::vector<juce::Rectangle<int>>& frames, int width, int height,
                           float dabLength, std::uint64_t seed)
{
    GenRaster picture(width, height);
    picture.fill(1.0f, 0.93f, 0.91f, 0.86f); // primed canvas
    GenPlane relief(width, height, 0.0f);
    GenRandom rng(seed);
    const float cell = dabLength * 0.42f;
    const int cols = std::max(1, static_cast<int>(static_cast<float>(width) / cell));
    const int rows = std::max(1, static_cast<int>(static_cast<float>(height) / cell));
    std::vector<DabPlacement> dabs;
    for (int row = 0; row <= rows + 1; ++row)
        for (int col = 0; col <= cols + 1; ++col)
        {
            DabPlacement d;
            d.frame = frames[static_cast<size_t>(rng.below(static_cast<int>(frames.size())))];
            const float fw = static_cast<float>(d.frame.getWidth()), fh = static_cast<float>(d.frame.getHeight());
            d.centreX = (static_cast<float>(col) + rng.next() - 0.5f) * static_cast<float>(width) / static_cast<float>(cols);
            d.centreY = (static_cast<float>(row) + rng.next() - 0.5f) * static_cast<float>(height) / static_cast<float>(rows);
            const float k = 1.0f + 0.2f * rng.next();
            // The dab's long side is its length, whichever way the frame stands.
            d.width = dabLength * k * fw / std::max(fw, fh);
            d.height = dabLength * k * fh / std::max(fw, fh);
            const float u = d.centreX / static_cast<float>(width), v = d.centreY / static_cast<float>(height);
            d.angle = 0.5f * std::sin(u * 3.0f + v * 2.0f) + 0.35f * (v - 0.5f) + 0.12f * rng.gauss();
            // Marks that run down their frames are turned a quarter turn, as the effects turn them.
            if (fh > fw)
                d.angle += 1.5707963f;
            // Sky above, a warm field below, a dark band between.
            const float sky = smoothstep(0.55f, 0.35f, v);
            const float band = std::exp(-std::pow((v - 0.55f) / 0.08f, 2.0f));
            float r = lerp(0.85f, 0.35f, sky), g = lerp(0.62f, 0.55f, sky), b = lerp(0.25f, 0.8f, sky);
            r = lerp(r, 0.2f, band * 0.8f);
            g = lerp(g, 0.3f, band * 0.8f);
            b = lerp(b, 0.22f, band * 0.8f);
            const float jitter = 0.08f * rng.gauss();
            d.red = clamp01(r + jitter);
            d.green = clamp01(g + jitter);
            d.blue = clamp01(b + jitter * 0.5f);
            d.textureStrength = 0.15f + 0.75f * rng.next();
            dabs.push_back(d);
        }
    // Shuffled like the effect's dab list, so no row lies on top of the next.
    for (size_t i = 0; i < dabs.size(); ++i)
        std::swap(dabs[i], dabs[static_cast<size_t>(rng.below(static_cast<int>(dabs.size())))]);
    for (const auto& d : dabs)
        stampDab(picture, relief, sheet, d);
    lightWithHeight(picture, relief, 1.1f);
    return picture;
}

} // namespace velumbra::resgen
