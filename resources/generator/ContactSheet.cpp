#include "resources/generator/ContactSheet.h"

#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/BrushSwatchPainter.h"
#include "resources/generator/DabCompositor.h"
#include "resources/generator/EdgeMaskMaker.h"
#include "resources/generator/GenRandom.h"
#include "resources/generator/OverlayTextureMaker.h"

namespace velumbra::resgen
{

namespace
{

constexpr int sheetWidth = 1800;
constexpr int margin = 16;

// The sheet as ink on paper: alpha is how much paint, red its bristle texture.
juce::Image sheetAsInk(const GenRaster& sheet)
{
    GenRaster out(sheet.width(), sheet.height());
    GenPlane relief(sheet.width(), sheet.height());
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
        {
            const float a = sheet.a.at(x, y), t = sheet.r.at(x, y);
            const float paper = ((x / 8 + y / 8) % 2 == 0) ? 0.97f : 0.92f; // checks show the transparency
            const float ink = 0.25f + 0.35f * t;
            out.a.at(x, y) = 1.0f;
            out.r.at(x, y) = lerp(paper, ink * 0.55f, a);
            out.g.at(x, y) = lerp(paper, ink * 0.42f, a);
            out.b.at(x, y) = lerp(paper, ink * 0.35f, a);
            relief.at(x, y) = a;
        }
    lightWithHeight(out, relief, 0.8f);
    return toImage(out);
}

juce::Image litHeightMap(const juce::Image& grey, int x0, int y0, int w, int h, float strength)
{
    const GenRaster src = fromImage(grey);
    GenRaster out(w, h);
    GenPlane height(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float v = src.r.wrapped(x0 + x, y0 + y);
            height.at(x, y) = v;
            out.a.at(x, y) = 1.0f;
            out.r.at(x, y) = 0.86f;
            out.g.at(x, y) = 0.83f;
            out.b.at(x, y) = 0.77f;
        }
    lightWithHeight(out, height, strength);
    return toImage(out);
}

void label(juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour(juce::Colours::black);
    g.setFont(15.0f);
    g.drawText(text, x, y, 1200, 18, juce::Justification::centredLeft);
}

} // namespace

juce::Image makeContactSheet(const MemoryResourceSink& entries, std::uint64_t seed)
{
    // Lay everything out on a list of placed pictures first, then size the sheet.
    struct Placed
    {
        juce::Image image;
        int x, y;
        juce::String caption;
    };
    std::vector<Placed> placed;
    int y = margin;

    for (const auto& style : brushSheetStyles())
    {
        const auto* entry = entries.find(style.group, style.sheetName);
        if (entry == nullptr)
            continue;
        const GenRaster sheet = fromImage(entry->image);
        const int h = sheet.height();
        const auto frames = brushFrameRects(style, sheet);
        placed.push_back({ sheetAsInk(sheet), margin, y + 20, juce::String(style.group) + " / " + style.sheetName });
        const int x1 = margin + sheet.width() + margin;
        const int w1 = 620;
        placed.push_back({ toImage(paintBrushSwatch(sheet, frames, w1, h, static_cast<float>(style.strokeLength),
                                                    mix64(seed ^ hashText(style.sheetName)))),
                           x1, y + 20, "dabs at full size" });
        const int x2 = x1 + w1 + margin;
        const int w2 = sheetWidth - x2 - margin;
        const float small = style.strokeLength <= 96 ? 14.0f : 34.0f;
        placed.push_back({ toImage(paintBrushSwatch(sheet, frames, w2, h, small, mix64(seed ^ hashText(style.sheetName + "s")))),
                           x2, y + 20, "dabs at a render's size" });
        y += h + 20 + margin;
    }

    for (const char* name : { "Canvas_Large_t", "Canvas_Medium_t" })
    {
        const auto* entry = entries.find("Canvas", name);
        if (entry == nullptr)
            continue;
        const int size = entry->image.getWidth();
        placed.push_back({ litHeightMap(entry->image, 0, 0, 512, 512, 1.5f), margin, y + 20,
                           juce::String("Canvas / ") + name + " (one corner of the tile)" });
        // The window straddles the tile's right and bottom edges: a seam would show as a cross in the middle.
        placed.push_back({ litHeightMap(entry->image, size - 256, size - 256, 512, 512, 1.5f), margin + 512 + margin, y + 20,
                           "repeated across the tile seams (seam lines run through the middle)" });
        placed.push_back({ litHeightMap(entry->image, 0, 0, size, size, 1.5f)
                               .rescaled(512, 512, juce::Graphics::highResamplingQuality),
                           margin + 2 * (512 + margin), y + 20, "whole tile, reduced" });
        y += 512 + 20 + margin;
    }

    auto row = [&](const char* group, const std::vector<std::string>& names, int cell) {
        placed.push_back({ juce::Image(), margin, y + 20, juce::String(group) + ":" });
        y += 20;
        int x = margin;
        for (const auto& name : names)
        {
            const auto* entry = entries.find(group, name);
            if (entry == nullptr)
                continue;
            if (x + cell > sheetWidth - margin)
            {
                x = margin;
                y += cell + 20 + margin;
            }
            placed.push_back({ entry->image.rescaled(cell, cell, juce::Graphics::highResamplingQuality), x, y + 20,
                               juce::String(name).substring(0, cell / 8) });
            x += cell + margin;
        }
        y += cell + 20 + margin;
    };
    row("Artistic_Overlay", artisticOverlayNames(), 200);
    row("Edges", edgeMaskNames(), 200);
    row("Thumbnail_BrushStrokes", brushStyleSheetNames(), 128);
    row("Thumbnail_Edges", edgeMaskNames(), 128);
    row("Thumbnail_Artistic_Overlay", artisticOverlayNames(), 128);

    juce::Image sheet(juce::Image::RGB, sheetWidth, y, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xffd8d8d8));
    for (const auto& p : placed)
    {
        if (p.image.isValid())
            g.drawImageAt(p.image, p.x, p.y);
        label(g, p.caption, p.x, p.y - 19);
    }
    return sheet;
}

} // namespace velumbra::resgen
