/*
 * Draws contact sheets, pictures that show generated brush sheets, textures and thumbnails side by
 * side so they can be judged by eye. One function covers the whole resource set, the other a
 * single artist brush set; both look finished entries up in the sink by group and name and leave
 * the sink unchanged. The first collects placed pictures while a running y grows, then creates an
 * image of exactly that height. The second computes its height beforehand and draws straight away,
 * so its sums must match its drawing steps. Random placement comes from the seed passed in, so the
 * same entries and seed repeat the same picture.
 */
#include "resources/generator/ContactSheet.h"

#include "resources/generator/ArtistBrushSets.h"
#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/BrushSwatchPainter.h"
#include "resources/generator/DabCompositor.h"
#include "resources/generator/EdgeMaskMaker.h"
#include "resources/generator/GenRandom.h"
#include "resources/generator/OverlayTextureMaker.h"

#include <array>
#include <functional>
#include <map>

namespace velumbra::resgen
{

namespace
{

// Fixed width in pixels; the height follows from the content. The second swatch of each brush
// sheet takes whatever width is left over.
constexpr int sheetWidth = 1800;
// Serves both as the outer border and as the gap between neighbouring pictures.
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
            // Ink runs from 0.25 to 0.6 and is then scaled most in blue and least in red, giving a
            // dark warm brown. Even the brightest bristle, 0.6 * 0.55 = 0.33 in red, stays well
            // below the paper's 0.92, so paint never blends into the checks.
            const float ink = 0.25f + 0.35f * t;
            out.a.at(x, y) = 1.0f;
            out.r.at(x, y) = lerp(paper, ink * 0.55f, a);
            out.g.at(x, y) = lerp(paper, ink * 0.42f, a);
            out.b.at(x, y) = lerp(paper, ink * 0.35f, a);
            // Alpha doubles as height, so the lighting step after the loop brings out hair ridges
            // and edges that flat ink would hide.
            relief.at(x, y) = a;
        }
    lightWithHeight(out, relief, 0.8f);
    return toImage(out);
}

// Shows a height tile as a lit surface of one even canvas colour, so all visible variation comes
// from the relief. The window may start anywhere and run past the tile, because the heights are
// read with wrapped coordinates.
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

// A w x h window of a grey tile from (x0, y0), repeating the tile past its edges.
juce::Image repeatedGrey(const juce::Image& grey, int x0, int y0, int w, int h)
{
    const GenRaster src = fromImage(grey);
    GenPlane window(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            window.at(x, y) = src.r.wrapped(x0 + x, y0 + y);
    return greyToImage(window);
}

// The text box is 18 pixels high, which fits the 20 pixel strip that the layouts keep above a
// picture.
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
        // May be an invalid image; such an item puts only its caption on the sheet, as the row
        // headings do.
        juce::Image image;
        int x, y;
        juce::String caption;
    };
    std::vector<Placed> placed;
    // Top of the next free block. Each block adds its caption strip, its picture height and a
    // margin, so the final value is the height of the whole sheet.
    int y = margin;

    for (const auto& style : brushSheetStyles())
    {
        const auto* entry = entries.find(style.group, style.sheetName);
        // A style without an entry takes no space, so a partly filled sink still gives a compact
        // sheet.
        if (entry == nullptr)
            continue;
        const GenRaster sheet = fromImage(entry->image);
        const int h = sheet.height();
        const auto frames = brushFrameRects(style, sheet);
        placed.push_back({ sheetAsInk(sheet), margin, y + 20, juce::String(style.group) + " / " + style.sheetName });
        const int x1 = margin + sheet.width() + margin;
        const int w1 = 620;
        // The seed is mixed with the sheet name, not with the position in the list, so adding or
        // reordering styles leaves the swatches of the others as they were.
        placed.push_back({ toImage(paintBrushSwatch(sheet, frames, w1, h, static_cast<float>(style.strokeLength),
                                                    mix64(seed ^ hashText(style.sheetName)))),
                           x1, y + 20, "dabs at full size" });
        const int x2 = x1 + w1 + margin;
        // What remains after the sheet and the first swatch. A sheet 320 wide gives x1 = 352, x2 =
        // 988 and w2 = 1800 - 988 - 16 = 796. In general w2 is 1116 minus the sheet width, so a
        // sheet has to stay narrower than that.
        const int w2 = sheetWidth - x2 - margin;
        // Dabs far smaller than their frames, to show how the marks hold up when reduced. Styles
        // with cells up to 96 long get 14 pixels, longer ones 34.
        const float small = style.strokeLength <= 96 ? 14.0f : 34.0f;
        // The added "s" changes the hash, so this swatch gets its own layout instead of repeating
        // that of the large one.
        placed.push_back({ toImage(paintBrushSwatch(sheet, frames, w2, h, small, mix64(seed ^ hashText(style.sheetName + "s")))),
                           x2, y + 20, "dabs at a render's size" });
        y += h + 20 + margin;
    }

    // Tiling textures: heights lit from the upper left, the fibres as grey.
    struct Tiled
    {
        const char* group;
        const char* name;
        bool heights;
    };
    for (const Tiled& tiled : { Tiled{ "Canvas", "Canvas_Large_t", true }, Tiled{ "Canvas", "Canvas_Medium_t", true },
                                Tiled{ "Oil_Effect_General", "Canvas", true }, Tiled{ "Paper_Textures", "Fibers", false } })
    {
        const auto* entry = entries.find(tiled.group, tiled.name);
        if (entry == nullptr)
            continue;
        // The width stands for both dimensions, so these tiles are taken to be square.
        const int size = entry->image.getWidth();
        const auto window = [&](int x0, int y0, int w) {
            return tiled.heights ? litHeightMap(entry->image, x0, y0, w, w, 1.5f) : repeatedGrey(entry->image, x0, y0, w, w);
        };
        placed.push_back({ window(0, 0, 512), margin, y + 20,
                           juce::String(tiled.group) + " / " + tiled.name + " (one corner of the tile)" });
        // The window straddles the tile's right and bottom edges: a seam would show as a cross in the middle.
        placed.push_back({ window(size - 256, size - 256, 512), margin + 512 + margin, y + 20,
                           "repeated across the tile seams (seam lines run through the middle)" });
        // Rendered at full size and reduced afterwards, so the lighting works on the real heights
        // and not on smoothed ones.
        placed.push_back({ window(0, 0, size).rescaled(512, 512, juce::Graphics::highResamplingQuality),
                           margin + 2 * (512 + margin), y + 20, "whole tile, reduced" });
        y += 512 + 20 + margin;
    }

    // Adds a heading and then the named entries as square cells, starting a new line when the next
    // cell would cross the right margin. With cells of 200 the step is 216 and eight fit on a
    // line; with 128 it is 144 and twelve fit. Names without an entry are skipped and leave no
    // gap.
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
            // The caption is cut to one character per 8 pixels of cell, 25 for a cell of 200, to
            // keep it from running into its neighbour's.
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

    // Must come after the last block is placed, since only then does y hold the full height.
    juce::Image sheet(juce::Image::RGB, sheetWidth, y, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xffd8d8d8));
    for (const auto& p : placed)
    {
        if (p.image.isValid())
            g.drawImageAt(p.image, p.x, p.y);
        // Pictures sit 20 below the top of their block, so 19 above the picture puts the caption
        // inside the strip reserved for it.
        label(g, p.caption, p.x, p.y - 19);
    }
    return sheet;
}

} // namespace velumbra::resgen

namespace velumbra::resgen
{

namespace
{

// The frames of an atlas text, in order.
std::vector<juce::Rectangle<int>> framesOfAtlas(const juce::MemoryBlock& bytes)
{
    // Stays empty when the text does not parse or has no inner element, so callers get no frames
    // instead of an error.
    std::vector<juce::Rectangle<int>> frames;
    const auto xml = juce::XmlDocument::parse(bytes.toString());
    if (xml == nullptr || xml->getFirstChildElement() == nullptr)
        return frames;
    // The inner element holds a flat run of key and value elements. Each value is stored under the
    // key read just before it, and a repeated key keeps its last value.
    std::map<juce::String, int> values;
    juce::String key;
    for (auto* e : xml->getFirstChildElement()->getChildIterator())
    {
        if (e->hasTagName("key"))
            key = e->getAllSubText();
        else
            values[key] = e->getAllSubText().getIntValue();
    }
    // Frames are numbered from 1 in the text but from 0 in the result: "1_x" ends up in frames[0].
    // A missing number reads as 0, because the map creates absent entries with that value, and a
    // missing count therefore gives no frames.
    for (int i = 1; i <= values["count"]; ++i)
    {
        const juce::String p(i);
        frames.push_back({ values[p + "_x"], values[p + "_y"], values[p + "_width"], values[p + "_height"] });
    }
    return frames;
}

// The square root is left out because only the order of distances matters when looking for the
// nearest colour.
float labDistanceSquared(const float a[3], const float b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Paints target colours with the set: every dab is the frame whose average is
// nearest, tinted a quarter of the way to the wanted colour, laid upright.
juce::Image paintWithSet(const GenRaster& sheet, const std::vector<juce::Rectangle<int>>& frames, int first, int last,
                         int width, int height, float dabLength, const std::function<juce::Colour(float, float)>& wanted,
                         std::uint64_t seed)
{
    // Averages are taken once for the whole sheet, before the dab loop. Frames outside first..last
    // are included so that an index means the same in labs and in frames.
    std::vector<std::array<float, 3>> labs;
    for (const auto& f : frames)
    {
        std::array<float, 3> lab{};
        colourToLab(averageFrameColour(sheet, f), lab.data());
        labs.push_back(lab);
    }
    GenRaster out(width, height);
    out.fill(1.0f, 0.93f, 0.92f, 0.89f);
    GenRandom rng(seed);
    // Dabs are spaced at 0.3 of their length, so neighbours overlap heavily and cover the ground.
    // A length of 96 gives a step of 28.8.
    const float step = dabLength * 0.3f;
    // Rows begin above the picture and end below it, so the borders are painted as densely as the
    // middle.
    for (float cy = -dabLength * 0.3f; cy < static_cast<float>(height) + dabLength * 0.3f; cy += step)
        for (float cx = 0.0f; cx < static_cast<float>(width) + step; cx += step)
        {
            const float x = cx + rng.range(-0.5f, 0.5f) * step, y = cy + rng.range(-0.5f, 0.5f) * step;
            // Jitter and the overhanging rows can put a centre outside the picture; clamping gives
            // such a dab the colour of the nearest edge.
            const auto want = wanted(std::clamp(x / static_cast<float>(width), 0.0f, 1.0f),
                                     std::clamp(y / static_cast<float>(height), 0.0f, 1.0f));
            float lab[3];
            colourToLab(want, lab);
            int best = first;
            float bestDistance = 1.0e9f;
            // Only this range competes, cut short if the atlas lists fewer frames. The strict
            // comparison below lets the lower index win a tie.
            for (int i = first; i <= last && i < static_cast<int>(frames.size()); ++i)
            {
                const float d = labDistanceSquared(lab, labs[static_cast<size_t>(i)].data());
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = i;
                }
            }
            const auto& f = frames[static_cast<size_t>(best)];
            // The frame height sets the scale and the width follows in proportion: a frame of 80 x
            // 160 at dabLength 64 gives a scale of 0.4 and a dab of 32 x 64.
            const float scale = dabLength / static_cast<float>(f.getHeight());
            const int dw = static_cast<int>(static_cast<float>(f.getWidth()) * scale), dh = static_cast<int>(dabLength);
            const int x0 = static_cast<int>(x) - dw / 2, y0 = static_cast<int>(y) - dh / 2;
            for (int j = 0; j < dh; ++j)
                for (int i = 0; i < dw; ++i)
                {
                    // Maps the dab pixel back to the nearest lower sheet pixel. The limit keeps
                    // rounding from reaching into the neighbouring frame.
                    const int sx = f.getX() + std::min(f.getWidth() - 1, static_cast<int>(static_cast<float>(i) / scale));
                    const int sy = f.getY() + std::min(f.getHeight() - 1, static_cast<int>(static_cast<float>(j) / scale));
                    const float a = sheet.a.at(sx, sy);
                    if (a <= 0.0f)
                        continue;
                    out.blendOver(x0 + i, y0 + j, a, lerp(sheet.r.at(sx, sy), want.getFloatRed(), 0.25f),
                                  lerp(sheet.g.at(sx, sy), want.getFloatGreen(), 0.25f),
                                  lerp(sheet.b.at(sx, sy), want.getFloatBlue(), 0.25f));
                }
        }
    return toImage(out);
}

} // namespace

juce::Image makeArtistSetContactSheet(const MemoryResourceSink& entries, const std::string& setName, std::uint64_t seed)
{
    const auto* set = findArtistBrushSet(setName);
    const auto* image = entries.find(artistBrushGroup, setName);
    // The atlas name comes from the set, so an unknown set must be ruled out before it is read.
    const auto* atlas = set != nullptr ? entries.find(artistBrushGroup, set->atlasName) : nullptr;
    if (set == nullptr || image == nullptr || atlas == nullptr)
        return {};
    const GenRaster sheet = fromImage(image->image);
    const auto frames = framesOfAtlas(atlas->bytes);

    constexpr int swatch = 22;
    // Wide enough for the sheet or for two paintings of 560 with a gap, whichever is larger, so
    // never below 1136 + 32 = 1168.
    const int width = std::max(sheet.width(), 2 * 560 + margin) + 2 * margin;
    // Each range takes 3 * 26 + 24 = 102 pixels, which equals the steps of 20 and 82 that y makes
    // in the first loop. The painted part likewise takes 304 per range, as 20 and 284. Change a
    // step and its sum together, or the sheet at the bottom is cut off.
    const int rangesHeight = static_cast<int>(set->ranges.size()) * (3 * (swatch + 4) + 24);
    const int paintedHeight = static_cast<int>(set->ranges.size()) * (280 + 24);
    const int height = 24 + rangesHeight + paintedHeight + 24 + sheet.height() + margin;
    juce::Image out(juce::Image::RGB, width, height, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xffd8d8d8));
    label(g, juce::String(artistBrushGroup) + " / " + setName + " (" + juce::String(frames.size()) + " frames, "
                 + juce::String(sheet.width()) + " x " + juce::String(sheet.height()) + ")",
          margin, 4);
    int y = 24;
    for (size_t r = 0; r < set->ranges.size(); ++r)
    {
        const int first = artistRangeStart(*set, static_cast<int>(r));
        const int count = set->ranges[r].count;
        label(g, "frames " + juce::String(first) + "-" + juce::String(first + count - 1) + ": average colours", margin, y);
        y += 20;
        // The smallest width gives 1136 / 26 = 43 swatches in a row, and the three rows reserved
        // hold 129.
        const int perRow = (width - 2 * margin) / (swatch + 4);
        for (int i = 0; i < count && first + i < static_cast<int>(frames.size()); ++i)
        {
            g.setColour(averageFrameColour(sheet, frames[static_cast<size_t>(first + i)]));
            g.fillRect(margin + (i % perRow) * (swatch + 4), y + (i / perRow) * (swatch + 4), swatch, swatch);
        }
        y += 3 * (swatch + 4) + 4;
    }
    for (size_t r = 0; r < set->ranges.size(); ++r)
    {
        const int first = artistRangeStart(*set, static_cast<int>(r));
        const int last = first + set->ranges[r].count - 1;
        // Dabs are painted at 0.4 of the range's stroke length but at most 96 pixels: 160 gives
        // 64, and the limit applies from 240 on.
        const float dab = std::min(96.0f, static_cast<float>(set->ranges[r].strokeLength) * 0.4f);
        label(g, "frames " + juce::String(first) + "-" + juce::String(last) + " painting a colour wheel and a grey ramp",
              margin, y);
        y += 20;
        // Hue runs from left to right. In the upper half saturation climbs from 0.35 to 0.9 at
        // brightness 0.95; in the lower half it stays at 0.9 while brightness falls from 1.0 to
        // 0.3. Pale, full and dark colours are thus all asked of the set.
        const auto wheel = [](float u, float v) {
            return juce::Colour::fromHSV(u, v < 0.5f ? 0.35f + 1.1f * v : 0.9f, v < 0.5f ? 0.95f : 1.7f - 1.4f * v, 1.0f);
        };
        // Black to nearly white from left to right, with slightly less green and blue so the greys
        // lean warm. The unused v keeps the signature that paintWithSet expects.
        const auto ramp = [](float u, float v) {
            juce::ignoreUnused(v);
            return juce::Colour::fromFloatRGBA(u, u * 0.98f, u * 0.95f, 1.0f);
        };
        g.drawImageAt(paintWithSet(sheet, frames, first, last, 560, 280, dab, wheel, mix64(seed + r)), margin, y);
        // The extra 7 gives the ramp a different dab jitter from the wheel of the same range.
        g.drawImageAt(paintWithSet(sheet, frames, first, last, 560, 280, dab, ramp, mix64(seed + 7 + r)), 2 * margin + 560, y);
        y += 280 + 4;
    }
    label(g, "the sheet", margin, y);
    y += 20;
    // A grey checkerboard under the sheet makes its transparent parts visible, so it has to be
    // drawn first. Checks at the right and bottom can overrun the sheet by at most 15 pixels,
    // which the margin of 16 takes up.
    for (int cy = 0; cy < sheet.height(); cy += 16)
        for (int cx = 0; cx < sheet.width(); cx += 16)
        {
            g.setColour(((cx + cy) / 16) % 2 == 0 ? juce::Colour(0xff9a9a9a) : juce::Colour(0xff7a7a7a));
            g.fillRect(margin + cx, y + cy, 16, 16);
        }
    g.drawImageAt(image->image, margin, y);
    return out;
}

} // namespace velumbra::resgen
